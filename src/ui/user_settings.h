#pragma once
// The window's settings file, kept between runs in the per-user configuration
// ($XDG_CONFIG_HOME/cartkit/cartkit.ini, %LOCALAPPDATA%\cartkit\cartkit.ini):
// the panel's choices and the folders the file dialogs remember.

#include <QSettings>
#include <memory>

std::unique_ptr<QSettings> user_settings();

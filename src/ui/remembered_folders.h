#pragma once
// The folders the window's file dialogs start in: for each kind of file
// ("rom", "save", "emulator": an emulator's saves), the one the user chose a file in last, kept between runs
// in the window's settings file (user_settings.h).

#include <QString>

// The working directory until a folder has been remembered, or when it is gone.
QString remembered_folder(const QString &kind);
void remember_folder(const QString &kind, const QString &chosenFile);

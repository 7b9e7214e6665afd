#include "user_settings.h"

#include "user_folders.h"

std::unique_ptr<QSettings> user_settings()
{
    return std::make_unique<QSettings>(cartkit_config_folder() + QStringLiteral("/cartkit.ini"), QSettings::IniFormat);
}

#include "ui/user_settings.h"

#include "dat/user_folders.h"

std::unique_ptr<QSettings> user_settings()
{
    // With no folder at all (no home), an unnamed file: the choices last for this run only.
    const QString folder = cartkit_config_folder();
    return std::make_unique<QSettings>(folder.isEmpty() ? QString() : folder + QStringLiteral("/cartkit.ini"),
                                       QSettings::IniFormat);
}

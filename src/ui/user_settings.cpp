#include "user_settings.h"

#include <QStandardPaths>

std::unique_ptr<QSettings> user_settings()
{
    return std::make_unique<QSettings>(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                           + QStringLiteral("/cartkit/cartkit.ini"),
                                       QSettings::IniFormat);
}

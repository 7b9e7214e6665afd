#include "dat/user_folders.h"

#include <QDir>
#include <QFile>

#include "platform/platform.h"

namespace {

// The platform's name as Qt keeps paths: UTF-8 on Windows (its wide names),
// the file system's bytes elsewhere; "/" between the parts.
QString cartkit_folder_in(const std::string &base)
{
    if (base.empty())
        return QString();
#ifdef Q_OS_WIN
    const QString folder = QString::fromStdString(base);
#else
    const QString folder = QFile::decodeName(QByteArray::fromStdString(base));
#endif
    return QDir::fromNativeSeparators(folder) + QStringLiteral("/cartkit");
}

}  // namespace

QString cartkit_data_folder()
{
    return cartkit_folder_in(platform::user_data_folder());
}

QString cartkit_config_folder()
{
    return cartkit_folder_in(platform::user_config_folder());
}

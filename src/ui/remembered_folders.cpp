#include "ui/remembered_folders.h"

#include <QFileInfo>

#include "ui/user_settings.h"

namespace {

QString key_for(const QString &kind)
{
    return QStringLiteral("folders/") + kind;
}

}  // namespace

QString remembered_folder(const QString &kind)
{
    const QString folder = user_settings()->value(key_for(kind)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QStringLiteral(".");
}

void remember_folder(const QString &kind, const QString &chosenFile)
{
    user_settings()->setValue(key_for(kind), QFileInfo(chosenFile).absolutePath());
}

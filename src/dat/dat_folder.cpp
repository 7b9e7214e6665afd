#include "dat/dat_folder.h"

#include <QDir>

#include "dat/dat_index.h"
#include "dat/user_folders.h"

namespace {

const QStringList &dat_name_filters()
{
    static const QStringList filters = {QStringLiteral("*.dat"), QStringLiteral("*.xml")};
    return filters;
}

}  // namespace

QString dat_folder()
{
    const QString own = cartkit_data_folder();
    return own.isEmpty() ? QString() : own + QStringLiteral("/dats");
}

QStringList installed_dat_paths()
{
    QStringList paths;
    if (dat_folder().isEmpty())
        return paths;  // no folder at all: never the working directory's files
    const QDir folder(dat_folder());
    // QDir matches the filters without regard to case unless told otherwise.
    for (const QString &name : folder.entryList(dat_name_filters(), QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

bool is_dat_file_name(const QString &fileName)
{
    return QDir::match(dat_name_filters(), fileName);
}

void load_installed_dats(DatIndex &index, QStringList &errors)
{
    index.load(installed_dat_paths(), errors);
}

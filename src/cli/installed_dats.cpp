#include "cli/installed_dats.h"

#include "dat/dat_folder.h"
#include "dat/dat_match_text.h"

void load_dats_for_judging(DatIndex &index, TerminalConsole &console)
{
    QStringList errors;
    load_installed_dats(index, errors);
    for (const QString &error : errors)
        console.note(dat_skipped_line(error));
}

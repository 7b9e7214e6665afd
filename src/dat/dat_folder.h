#pragma once
// Where the user's DATs live: every *.dat and *.xml file in
// $XDG_DATA_HOME/cartkit/dats (the per-user data folder), read when a result
// is to be judged, so that a file added or removed counts at once. Both
// front ends load them through here.

#include <QString>
#include <QStringList>

class DatIndex;

// The folder, whether or not it exists yet.
QString dat_folder();

// The DAT files in the folder, sorted by name; none when it does not exist.
QStringList installed_dat_paths();

// True for a name the folder's DATs may have (*.dat or *.xml, in any case).
bool is_dat_file_name(const QString &fileName);

// Adds every installed DAT to index; those that cannot be read are skipped,
// their errors ("<path>:<line>: <what>") added to errors.
void load_installed_dats(DatIndex &index, QStringList &errors);

#pragma once
// The lines that tell the user what a dump or an image is by the installed
// DATs, the same in the window and the command-line tool. Translated in the
// context "DatMatch" (untranslated where no translator is installed, as in
// the command-line tool).

#include <QString>

#include "dat/dat_index.h"

// "<name> (<version>)", or the name alone; the file name when the DAT has no name.
QString dat_title(const DatFile &dat);

// One line for a lookup in loaded DATs: the matching game and its DAT, with
// its status ("BAD DUMP" for a known bad dump) and "CRC32 only" when the
// entry gives no hash to confirm it; a hash that contradicts a size and
// CRC32 match as a MISMATCH naming it (and the entry that agrees on a
// weaker hash, when one does); or that no entry matches. Text from
// the DAT has its control characters escaped, so the line stays one line.
QString dat_match_line(const DatMatch &match);

// "SHA-256", "SHA-1", "MD5" or "CRC32".
QString dat_hash_name(DatHash hash);

// The note for an installed DAT that was skipped; error as the reader gives it.
QString dat_skipped_line(const QString &error);

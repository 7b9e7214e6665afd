#include "app/information_request.h"

#include <cstdio>
#include <cstring>

namespace {

const char kHelp[] = R"(Usage: cartkit [Qt options]

The cartkit workbench: shows what is in the slot of the WonderSwan cartridge
reader/writer, dumps game ROMs, reads and writes saves and erases and programs
flash cartridges. For scripts and machines without a desktop, use cartkit-cli.

Options:
  --help                  Show this help and exit.
  --version               Show the version and exit.
Every other argument goes to the Qt toolkit, for example -style NAME,
-platform NAME or -display DISPLAY; the program gives none a meaning of its own.

Environment:
  CARTKIT_DEVICE          Use the device mounted at this directory instead of
                          looking for a removable volume labelled WSC.

Files:
  cartkit_chs.qm, cartkit_jpn.qm
                          A translation in the directory of the executable
                          shows the window in Simplified Chinese or Japanese;
                          Chinese wins when both are there.
  $XDG_STATE_HOME/cartkit/logs/cartkit-YYYY-MM-DD.log
                          The console's lines, with their times, one file a
                          day (default ~/.local/state); seven days are kept.
)";

}  // namespace

bool answer_information_request(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("cartkit %s\n", CARTKIT_VERSION);
            return true;
        }
    }
    return false;
}

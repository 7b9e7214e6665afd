#include "command_gate.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace emu {
namespace {

// The count in the file; false when there is no file.
bool read_count(const std::string &path, long &count)
{
    std::ifstream in(path);
    if (!in)
        return false;
    count = 0;
    in >> count;
    return true;
}

}  // namespace

void CommandGate::pass(EventLog &log)
{
    long count = 0;
    if (path_.empty() || !read_count(path_, count))
        return;
    if (count > 0) {
        std::ofstream(path_, std::ios::trunc) << count - 1 << '\n';
        return;
    }
    log.line("HELD until %s is removed", path_.c_str());
    while (read_count(path_, count))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace emu

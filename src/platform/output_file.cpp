#include "platform/output_file.h"

#include "platform/platform.h"

#include <cstdint>

namespace {

#ifdef _WIN32
const char *const kSeparators = "/\\";
#else
const char *const kSeparators = "/";
#endif

// The directory part of path with its separator ("" for a bare name), and the rest.
void split_path(const std::string &path, std::string &directory, std::string &name)
{
    const size_t at = path.find_last_of(kSeparators);
    directory = at == std::string::npos ? std::string() : path.substr(0, at + 1);
    name = at == std::string::npos ? path : path.substr(at + 1);
}

// "cartkit-HHHHHHHH-": FNV-1a of the chosen name, so that a later output to
// the same name finds what a killed writer left.
std::string temporary_prefix(const std::string &name)
{
    uint32_t hash = 2166136261u;
    for (const unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    static const char kHex[] = "0123456789abcdef";
    std::string text = "cartkit-";
    for (int shift = 28; shift >= 0; shift -= 4)
        text += kHex[(hash >> shift) & 0xF];
    return text + "-";
}

// The writer's process id in "<prefix>PID-N.tmp", or -1 when entry is not
// such a name.
long long writer_of(const std::string &entry, const std::string &prefix)
{
    const std::string suffix = ".tmp";
    if (entry.size() <= prefix.size() + suffix.size() || entry.compare(0, prefix.size(), prefix) != 0
        || entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    long long id = 0;
    size_t at = prefix.size();
    for (; at < entry.size() && entry[at] >= '0' && entry[at] <= '9' && id < 1000000000000LL; ++at)
        id = id * 10 + (entry[at] - '0');
    return at > prefix.size() && entry[at] == '-' ? id : -1;
}

// Removes the temporary files of this name whose writers are no longer running.
std::vector<std::string> remove_leftovers(const std::string &directory, const std::string &prefix)
{
    std::vector<std::string> removed;
    const long long self = platform::process_id();
    for (const std::string &entry : platform::directory_entries(directory.empty() ? "." : directory.c_str())) {
        const long long writer = writer_of(entry, prefix);
        if (writer < 0 || writer == self || platform::process_running(writer))
            continue;
        const std::string path = directory + entry;
        if (platform::remove_file(path.c_str()))
            removed.push_back(path);
    }
    return removed;
}

// Tries a few names beside path that nothing else uses.
platform::File *create_temporary(const std::string &directory, const std::string &prefix, std::string &temporary)
{
    const std::string mine = prefix + std::to_string(platform::process_id()) + "-";
    for (int n = 0; n < 100; ++n) {
        temporary = directory + mine + std::to_string(n) + ".tmp";
        if (platform::File *file = platform::create_new_file(temporary.c_str()))
            return file;
    }
    temporary.clear();
    return nullptr;
}

}  // namespace

OutputFile::OutputFile(const std::string &path) : path_(path)
{
    nameTooLong_ = platform::name_too_long(path.c_str());
    if (nameTooLong_ || !platform::is_replaceable(path.c_str()))
        return;
    std::string directory, name;
    split_path(path, directory, name);
    const std::string prefix = temporary_prefix(name);
    removed_ = remove_leftovers(directory, prefix);
    file_ = create_temporary(directory, prefix, temporary_);
}

OutputFile::~OutputFile()
{
    discard();
}

bool OutputFile::write(const unsigned char *bytes, int count)
{
    if (!file_)
        return false;
    if (platform::write_file(file_, bytes, count) != count) {
        platform::truncate_file(file_, written_);  // keep whole pieces only
        return false;
    }
    written_ += count;
    return true;
}

bool OutputFile::commit()
{
    if (!file_)
        return false;
    const bool synced = platform::sync_file(file_);
    platform::close_file(file_);
    file_ = nullptr;
    if (!synced || !platform::replace_file(temporary_.c_str(), path_.c_str())) {
        discard();
        return false;
    }
    temporary_.clear();
    // An incomplete copy from an earlier run is now only misleading.
    const std::string partial = partialPath(path_);
    removedPartial_ = platform::is_replaceable(partial.c_str()) && platform::remove_file(partial.c_str());
    return true;
}

std::string OutputFile::keepAs(const std::string &kept)
{
    if (!file_ || written_ == 0) {
        discard();
        return std::string();
    }
    platform::sync_file(file_);
    platform::close_file(file_);
    file_ = nullptr;
    if (!platform::replace_file(temporary_.c_str(), kept.c_str())) {
        discard();
        return std::string();
    }
    temporary_.clear();
    return kept;
}

void OutputFile::discard()
{
    platform::close_file(file_);
    file_ = nullptr;
    if (!temporary_.empty())
        platform::remove_file(temporary_.c_str());
    temporary_.clear();
}

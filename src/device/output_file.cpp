#include "output_file.h"

#include "platform.h"

namespace {

// Tries a few names beside path that nothing else uses.
platform::File *create_temporary(const std::string &path, std::string &temporary)
{
    for (int n = 0; n < 100; ++n) {
        temporary = path + ".tmp" + std::to_string(n);
        if (platform::File *file = platform::create_new_file(temporary.c_str()))
            return file;
    }
    temporary.clear();
    return nullptr;
}

} // namespace

OutputFile::OutputFile(const std::string &path) : path_(path)
{
    if (platform::is_replaceable(path.c_str()))
        file_ = create_temporary(path, temporary_);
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

std::string OutputFile::keepPartial()
{
    if (!file_ || written_ == 0) {
        discard();
        return std::string();
    }
    platform::sync_file(file_);
    platform::close_file(file_);
    file_ = nullptr;
    const std::string partial = partialPath(path_);
    if (!platform::replace_file(temporary_.c_str(), partial.c_str())) {
        discard();
        return std::string();
    }
    temporary_.clear();
    return partial;
}

void OutputFile::discard()
{
    platform::close_file(file_);
    file_ = nullptr;
    if (!temporary_.empty())
        platform::remove_file(temporary_.c_str());
    temporary_.clear();
}

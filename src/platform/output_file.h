#pragma once
// An output file that takes the chosen name only once it is whole. The bytes
// go to a new file beside the chosen one; commit() puts them on the disk and
// then moves them onto the name in one step. Until then a file already under
// the name stays exactly as it was. Without a commit, keepPartial() keeps
// what was written under the name with ".part" appended (keepUnstable(),
// with ".unstable"); the temporary file never outlives the object.
//
// The temporary file's name is short whatever the chosen name's length, and
// says whose it is: "cartkit-HHHHHHHH-PID-N.tmp", HHHHHHHH a hash of the
// chosen name. Only a killed process (no cleanup survives SIGKILL) leaves one
// behind; the next output to the same name removes it once its writer is gone.

#include <string>
#include <vector>

namespace platform {
struct File;
}

class OutputFile
{
public:
    explicit OutputFile(const std::string &path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // False when the temporary file could not be made, or the chosen name is
    // something other than a regular file (a device, a directory).
    bool isOpen() const { return file_ != nullptr; }
    // The chosen name (or a name on its path) is longer than the file system takes.
    bool nameTooLong() const { return nameTooLong_; }
    // Temporary files that earlier writers of this name left when they were
    // killed, removed as this output was made.
    const std::vector<std::string> &removedLeftovers() const { return removed_; }
    // False when not all count bytes went out (a full disk); the file then
    // holds the earlier writes only.
    bool write(const unsigned char *bytes, int count);
    // Synced, closed and moved onto the chosen name; false when any step failed,
    // and then nothing has changed under the name. After it, an older
    // "<path>.part" (a regular file) is removed.
    bool commit();
    // True when commit() removed an older "<path>.part".
    bool removedPartial() const { return removedPartial_; }
    // Moves what was written onto "<path>.part", replacing an older one, and
    // returns that name; with nothing written, removes it and returns "".
    std::string keepPartial() { return keepAs(partialPath(path_)); }
    // The same for a whole read that a second read did not confirm: "<path>.unstable".
    std::string keepUnstable() { return keepAs(path_ + ".unstable"); }

    static std::string partialPath(const std::string &path) { return path + ".part"; }

private:
    std::string keepAs(const std::string &kept);
    void discard();

    std::string path_;
    std::string temporary_;
    std::vector<std::string> removed_;
    bool nameTooLong_ = false;
    platform::File *file_ = nullptr;
    long long written_ = 0;
    bool removedPartial_ = false;
};

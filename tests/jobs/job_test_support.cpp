/*
 * Builds reproducible test images, lists the progress expected for whole banks and counts matching
 * log lines, all from the arguments alone. The open-file check asks the system instead: by a trial
 * open on Windows, through the process's descriptor links elsewhere.
 */
#include "job_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <sstream>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "test_images.h"

QByteArray patterned(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Seed 0 starts at state 1, because a zero state would stay zero through the shifts and xors.
    quint32 state = seed * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

QByteArray with_header(QByteArray rom, uint8_t romCode, uint8_t saveCode)
{
    put_header_fields(rom, {0x01, 0x01, 0x23, 0x04, romCode, saveCode, 0x04, 0x01});
    return rom;
}

QList<QPair<int, int>> bankPairs(int total)
{
    QList<QPair<int, int>> pairs;
    // A total of 4 * kBank gives four pairs, ending in (total, total); a last partial bank gets
    // none.
    for (int done = kBank; done <= total; done += kBank)
        pairs.append({done, total});
    return pairs;
}

int countLines(const std::string &log, const char *needle)
{
    std::istringstream in(log);
    int count = 0;
    // A line holding needle twice counts once.
    for (std::string line; std::getline(in, line);)
        if (line.find(needle) != std::string::npos)
            ++count;
    return count;
}

#ifdef Q_OS_WIN
// The jobs open their files without sharing: while a handle is open, no one
// else can open the file at all.
bool processHoldsOpen(const QString &path)
{
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                    GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    // Any other failure, such as a missing file, counts as not held.
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
}
#else
bool processHoldsOpen(const QString &path)
{
    // The links under /proc name resolved paths, so symbolic links in path are resolved before
    // comparing.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    const QDir fds("/proc/self/fd");
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == wanted)
            return true;
    return false;
}
#endif

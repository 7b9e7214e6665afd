#include "device/channel.h"

#include "device/device_link.h"
#include "device/device_session.h"

#include <algorithm>
#include <cstring>

const char *const COMMAND_FILE = "CMD.CMD";
const char *const STATUS_FILE = "K-DRIVER.DMP";
const char *const DATA_FILE = "DUMP.ROM";

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

int read_reply_file(DeviceSession &session, const char *fileName, int offset, uint8_t *destination, int length)
{
    // Without a device taken there is no root: the name alone would be read
    // from wherever the program was started.
    DeviceLink *link = session.link();
    if (!link || length < 0)
        return 0;
    const std::string path = join_path(link->root, fileName);
    if (length >= REPLY_SIZE)
        return read_device_file_at(path.c_str(), destination, length, offset);
    const int delivered = read_device_file_at(path.c_str(), link->reply, REPLY_SIZE, offset);
    // Bytes the read did not deliver are left alone rather than handed on stale.
    std::memcpy(destination, link->reply, static_cast<size_t>(std::min(delivered, length)));
    return delivered;
}

}  // namespace

void set_device_root(DeviceSession &session, const std::string &root)
{
    DeviceLink *link = session.link();
    if (!link)
        return;
    link->root = root;
    link->volume = platform::volume_identity(root.c_str());
}

bool device_still_there(const DeviceSession &session)
{
    const DeviceLink *link = session.link();
    return link && link->volume.found && platform::volume_identity(link->root.c_str()) == link->volume;
}

const std::string &device_root(const DeviceSession &session)
{
    static const std::string none;
    const DeviceLink *link = session.link();
    return link ? link->root : none;
}

bool is_on_device(const DeviceSession &session, const std::string &path)
{
    const DeviceLink *link = session.link();
    return link && platform::is_on_volume(path.c_str(), link->root.c_str());
}

std::string join_path(const std::string &root, const char *fileName)
{
    std::string path = root;
    if (!path.empty() && path.back() != '/' && path.back() != kSeparator)
        path += kSeparator;
    return path + fileName;
}

std::string device_path(const DeviceSession &session, const char *fileName)
{
    return join_path(device_root(session), fileName);
}

void stamp_sectors(uint8_t *buffer, int length)
{
    for (int at = 0; at + SECTOR_SIZE <= length; at += SECTOR_SIZE) {
        uint8_t *sector = buffer + at;
        sector[0] = SECTOR_MAGIC;
        const uint16_t check = sector_crc(sector, SECTOR_SIZE);
        sector[SECTOR_SIZE - 2] = static_cast<uint8_t>(check >> 8);
        sector[SECTOR_SIZE - 1] = static_cast<uint8_t>(check & 0xFF);
    }
}

int send_sectors(DeviceSession &session, uint8_t *buffer, int length)
{
    if (length < 0 || length % SECTOR_SIZE != 0)
        return 0;
    if (!device_still_there(session))
        return 0;
    DeviceLink *link = session.link();
    stamp_sectors(buffer, length);
    if (session.seams().beforeCommandFile)
        session.seams().beforeCommandFile(buffer, length);
    // The device can still go between the check above and the create: the
    // create itself must land on the volume found, or leave nothing.
    const std::string path = device_path(session, COMMAND_FILE);
    const int written = platform::write_device_file(path.c_str(), buffer, length, &link->volume);
    // Where the system cannot tell the volumes apart by the file (wine keeps
    // one serial for a drive letter whatever directory is behind it), the root
    // tells: a command that went anywhere but the device is removed.
    if (written > 0 && !device_still_there(session)) {
        platform::remove_file(path.c_str());
        return 0;
    }
    return written;
}

int read_status(DeviceSession &session, int offset, uint8_t *destination, int length)
{
    return read_reply_file(session, STATUS_FILE, offset, destination, length);
}

int read_data(DeviceSession &session, int offset, uint8_t *destination, int length)
{
    return read_reply_file(session, DATA_FILE, offset, destination, length);
}

uint8_t *reply_buffer(DeviceSession &session)
{
    DeviceLink *link = session.link();
    return link ? link->reply : nullptr;
}

int read_device_file_at(const char *path, uint8_t *destination, int count, int offset)
{
    return platform::read_device_file(path, destination, count, offset);
}

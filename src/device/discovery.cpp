#include "device/discovery.h"
#include "platform/aligned_buffer.h"

#include "device/channel.h"
#include "device/command_sector.h"
#include "device/device_link.h"
#include "device/device_session.h"
#include "text/line_safe_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPrefixBytes = 3;

bool begins_with_prefix(const char *text, const char *prefix)
{
    return std::strncmp(text, prefix, kPrefixBytes) == 0;
}

// Reads the id into a buffer of the scan's own (the scan runs before any
// device is taken) and keeps only what the read delivered: bytes left from an
// earlier read must never pass for this drive's id.
void read_firmware_id(ScanEntry &entry, const FirmwareLineSink &firmwareLine)
{
    alignas(platform::kMemoryAlignment) uint8_t reply[REPLY_SIZE];
    const std::string path = join_path(entry.volume.root, STATUS_FILE);
    const int delivered = read_device_file_at(path.c_str(), reply, REPLY_SIZE, FIRMWARE_ID_OFFSET);
    entry.firmwareBytesRead = std::clamp(delivered, 0, FIRMWARE_ID_SIZE);
    std::memset(reply + entry.firmwareBytesRead, 0, FIRMWARE_ID_SIZE + 1 - entry.firmwareBytesRead);
    std::memcpy(entry.firmwareId, reply, FIRMWARE_ID_SIZE);
    const int textLength = static_cast<int>(strnlen(reinterpret_cast<const char *>(reply), FIRMWARE_ID_SIZE));
    entry.firmwareText = line_safe_text(reinterpret_cast<const char *>(reply), std::size_t(textLength));
    // Nothing read, nothing to show: an empty "FW:" line only puzzles.
    if (entry.firmwareBytesRead > 0 && firmwareLine)
        firmwareLine("FW:" + entry.firmwareText);
}

}  // namespace

const char *irregular_device_file(const std::string &root)
{
    for (const char *name : {STATUS_FILE, DATA_FILE, COMMAND_FILE}) {
        if (platform::path_kind(join_path(root, name).c_str()) == platform::PathKind::Special)
            return name;
    }
    return nullptr;
}

void print_firmware_line(const std::string &line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::vector<ScanEntry> scan_volumes(const std::vector<platform::Volume> &volumes, const char *prefix, bool checkVolume,
                                    const FirmwareLineSink &firmwareLine)
{
    std::vector<ScanEntry> entries;
    for (const platform::Volume &volume : volumes) {
        ScanEntry entry;
        entry.volume = volume;
        entry.volumeChecked = checkVolume;
        if (checkVolume && !volume.removable) {
            entry.verdict = ScanVerdict::NotRemovable;
        } else if (checkVolume && !begins_with_prefix(volume.label.c_str(), prefix)) {
            entry.verdict = ScanVerdict::LabelMismatch;
        } else if ((entry.irregularFile = irregular_device_file(volume.root))) {
            entry.verdict = ScanVerdict::DeviceFileSpecial;
        } else {
            read_firmware_id(entry, firmwareLine);
            if (entry.firmwareBytesRead == 0)
                entry.verdict = ScanVerdict::FirmwareUnreadable;
            else if (!begins_with_prefix(reinterpret_cast<const char *>(entry.firmwareId), prefix))
                entry.verdict = ScanVerdict::FirmwareMismatch;
            else
                entry.verdict = ScanVerdict::Taken;
        }
        entries.push_back(entry);
        if (entry.verdict == ScanVerdict::Taken)
            break;
    }
    return entries;
}

std::vector<ScanEntry> scan_devices(const char *prefix, const FirmwareLineSink &firmwareLine)
{
    const char *chosen = std::getenv(DEVICE_ENVIRONMENT);
    if (chosen && *chosen) {
        platform::Volume only;
        only.root = chosen;
        return scan_volumes({only}, prefix, false, firmwareLine);
    }
    return scan_volumes(platform::list_volumes(), prefix, true, firmwareLine);
}

ScanMiss scan_miss(const std::vector<ScanEntry> &entries)
{
    ScanMiss miss = ScanMiss::NoCandidate;
    for (const ScanEntry &entry : entries) {
        if (entry.verdict == ScanVerdict::FirmwareMismatch)
            return ScanMiss::FirmwareMismatch;
        if (entry.verdict == ScanVerdict::DeviceFileSpecial)
            return ScanMiss::DeviceFileSpecial;
        if (entry.verdict == ScanVerdict::FirmwareUnreadable)
            miss = ScanMiss::FirmwareUnreadable;
    }
    return miss;
}

bool find_device(DeviceSession &session, const char *prefix)
{
    if (!session.link())
        return false;
    const std::vector<ScanEntry> entries = scan_devices(prefix, session.firmwareLine());
    if (entries.empty() || entries.back().verdict != ScanVerdict::Taken)
        return false;
    use_device(session, entries.back());
    return true;
}

void use_device(DeviceSession &session, const ScanEntry &entry)
{
    DeviceLink *link = session.link();
    if (!link)
        return;
    set_device_root(session, entry.volume.root);
    std::memcpy(link->firmwareId, entry.firmwareId, FIRMWARE_ID_SIZE);
}

int device_init(DeviceSession &session)
{
    uint8_t sector[SECTOR_SIZE] = {};
    put_header(sector, GROUP_CARTRIDGE, OP_INITIALISE, 0, 0);
    return send_sectors(session, sector, SECTOR_SIZE);
}

const uint8_t *firmware_id(const DeviceSession &session)
{
    static const uint8_t none[FIRMWARE_ID_SIZE] = {};
    const DeviceLink *link = session.link();
    return link ? link->firmwareId : none;
}

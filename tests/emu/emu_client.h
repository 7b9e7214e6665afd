#pragma once
// Drives a mounted emulator through its files, with command sectors built
// here: the tests' own framing and check, apart from the host's device link.

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// CRC-16/XMODEM, table-driven (the emulator checks bit by bit).
uint16_t test_crc16(const uint8_t *data, size_t length);

// One 512-byte sector with magic and check in place.
Bytes make_sector(uint8_t group, uint8_t op, uint32_t address, uint16_t length, const Bytes &payload = {});
Bytes value_payload(uint16_t value);
// Recomputes a sector's check after the test changed it.
void restamp(Bytes &sector);

class EmuClient
{
public:
    explicit EmuClient(std::string root) : root_(std::move(root)) {}

    std::string path(const char *name) const { return root_ + "/" + name; }
    // Creates or truncates CMD.CMD and writes all bytes in one write.
    void send(const Bytes &sectors) const;
    // A read past the cache (O_DIRECT, aligned buffer); errno is kept for the caller.
    // Returns the bytes delivered, or -1.
    long readFile(const char *name, long offset, size_t length, Bytes &out) const;
    Bytes readData(uint32_t address, size_t length) const;
    Bytes readStatus(long offset, size_t length) const;

    void init() const;
    void writeIo(uint32_t address, uint16_t value) const;
    void writeBus(uint32_t address, uint16_t value) const;
    uint16_t readWord(uint32_t address) const;
    Bytes readBlock(uint32_t address, uint16_t length) const;
    Bytes fetchKey() const;  // all 16 reply bytes
    void selectRomBank(uint8_t bank) const { writeIo(0xC0002, bank); }
    Bytes readRomBank(uint8_t bank) const;

private:
    std::string root_;
};

// A flash program frame: the chunk's first 8 bytes enciphered under key,
// group 0x00 when the chunk is all 0xFF.
Bytes flash_frame(uint8_t op, uint32_t address, const Bytes &chunk, const Bytes &key);
// A whole bank in frames of chunk bytes.
Bytes flash_bank_frames(uint8_t op, const Bytes &bank, const Bytes &key);

// The log's lines, for matching whole lines.
std::vector<std::string> log_lines(const std::string &log);
bool has_line(const std::string &log, const std::string &line);

#include "emu_client.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "blowfish.h"

uint16_t test_crc16(const uint8_t *data, size_t length)
{
    static uint16_t table[256];
    static bool ready = false;
    if (!ready) {
        for (int i = 0; i < 256; ++i) {
            uint16_t c = uint16_t(i << 8);
            for (int b = 0; b < 8; ++b)
                c = (c & 0x8000) ? uint16_t(c << 1 ^ 0x1021) : uint16_t(c << 1);
            table[i] = c;
        }
        ready = true;
    }
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i)
        crc = uint16_t(crc << 8 ^ table[(crc >> 8 ^ data[i]) & 0xFF]);
    return crc;
}

void restamp(Bytes &sector)
{
    const uint16_t crc = test_crc16(sector.data(), 510);
    sector[510] = uint8_t(crc >> 8);
    sector[511] = uint8_t(crc);
}

Bytes make_sector(uint8_t group, uint8_t op, uint32_t address, uint16_t length, const Bytes &payload)
{
    Bytes s(512, 0);
    s[0] = 0x5A;
    s[1] = group;
    s[2] = op;
    for (int i = 0; i < 4; ++i)
        s[3 + i] = uint8_t(address >> (8 * i));
    s[7] = uint8_t(length);
    s[8] = uint8_t(length >> 8);
    std::copy(payload.begin(), payload.end(), s.begin() + 9);
    restamp(s);
    return s;
}

Bytes value_payload(uint16_t value)
{
    return {uint8_t(value), uint8_t(value >> 8)};
}

void EmuClient::send(const Bytes &sectors) const
{
    const int fd = ::open(path("CMD.CMD").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        throw std::runtime_error("cannot open CMD.CMD: " + std::string(std::strerror(errno)));
    const ssize_t n = ::write(fd, sectors.data(), sectors.size());
    const int writeErrno = errno;
    ::close(fd);
    if (n != ssize_t(sectors.size()))
        throw std::runtime_error("short write of CMD.CMD: " + std::string(std::strerror(writeErrno)));
}

long EmuClient::readFile(const char *name, long offset, size_t length, Bytes &out) const
{
    const int fd = ::open(path(name).c_str(), O_RDONLY | O_DIRECT);
    if (fd < 0)
        return -1;
    void *buffer = nullptr;
    if (::posix_memalign(&buffer, 4096, length ? length : 512) != 0) {
        ::close(fd);
        return -1;
    }
    const ssize_t n = ::pread(fd, buffer, length, offset);
    const int readErrno = errno;
    if (n > 0)
        out.assign(static_cast<uint8_t *>(buffer), static_cast<uint8_t *>(buffer) + n);
    else
        out.clear();
    std::free(buffer);
    ::close(fd);
    errno = readErrno;
    return long(n);
}

Bytes EmuClient::readData(uint32_t address, size_t length) const
{
    Bytes out;
    if (readFile("DUMP.ROM", long(address), length, out) != long(length))
        throw std::runtime_error("short read of DUMP.ROM");
    return out;
}

Bytes EmuClient::readStatus(long offset, size_t length) const
{
    Bytes out;
    if (readFile("K-DRIVER.DMP", offset, length, out) != long(length))
        throw std::runtime_error("short read of K-DRIVER.DMP");
    return out;
}

void EmuClient::init() const
{
    send(make_sector(0x0A, 0x01, 0, 0));
}

void EmuClient::writeIo(uint32_t address, uint16_t value) const
{
    send(make_sector(0x0A, 0x09, address, 2, value_payload(value)));
}

void EmuClient::writeBus(uint32_t address, uint16_t value) const
{
    send(make_sector(0x0A, 0x07, address, 2, value_payload(value)));
}

uint16_t EmuClient::readWord(uint32_t address) const
{
    send(make_sector(0x0A, 0x05, address, 2));
    const Bytes reply = readStatus(0, 1024);
    return uint16_t(reply[0] | reply[1] << 8);
}

Bytes EmuClient::readBlock(uint32_t address, uint16_t length) const
{
    send(make_sector(0x0A, 0x04, address, length));
    return readStatus(0, 8192);
}

Bytes EmuClient::fetchKey() const
{
    send(make_sector(0xF0, 0x04, 0, 0));
    const Bytes reply = readStatus(0, 1024);
    return Bytes(reply.begin(), reply.begin() + 16);
}

Bytes EmuClient::readRomBank(uint8_t bank) const
{
    selectRomBank(bank);
    return readData(0x20000, 0x10000);
}

Bytes flash_frame(uint8_t op, uint32_t address, const Bytes &chunk, const Bytes &key)
{
    bool blank = true;
    for (uint8_t b : chunk)
        blank = blank && b == 0xFF;
    Bytes payload(chunk);
    payload.resize(std::max<size_t>(chunk.size(), 8), 0);
    emu::Blowfish cipher;
    cipher.setKey(key.data(), 8);
    cipher.encipherBlockLE(payload.data());
    return make_sector(blank ? 0x00 : 0x0A, op, address, uint16_t(chunk.size()), payload);
}

Bytes flash_bank_frames(uint8_t op, const Bytes &bank, const Bytes &key)
{
    const size_t chunk = op == 0x0C ? 480 : 500;
    Bytes frames;
    for (size_t at = 0; at < bank.size(); at += chunk) {
        const size_t n = std::min(chunk, bank.size() - at);
        const Bytes frame = flash_frame(op, uint32_t(0x20000 + at),
                                        Bytes(bank.begin() + long(at), bank.begin() + long(at + n)), key);
        frames.insert(frames.end(), frame.begin(), frame.end());
    }
    return frames;
}

std::vector<std::string> log_lines(const std::string &log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

bool has_line(const std::string &log, const std::string &line)
{
    for (const std::string &l : log_lines(log))
        if (l == line)
            return true;
    return false;
}

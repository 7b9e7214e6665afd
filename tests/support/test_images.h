#pragma once
// Cartridge images for tests: the bank size, and games whose last ten bytes
// are a header with a correct checksum. Works on any byte container with
// operator[] and size() (QByteArray, std::vector<uint8_t>).

#include <cstdint>
#include <vector>

inline constexpr int kBank = 65536;

// Bytes with no period of their own, the same for the same seed.
inline std::vector<uint8_t> noise_bytes(int64_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size_t(size), 0);
    uint32_t x = 0x9E3779B9u * seed;
    for (uint8_t &b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = uint8_t(x >> 24);
    }
    return bytes;
}

// The header checksum: the sum of every byte but the checksum's own two.
template <class Bytes>
uint16_t header_sum(const Bytes &image)
{
    uint16_t sum = 0;
    for (int i = 0; i + 2 < int(image.size()); ++i)
        sum = uint16_t(sum + uint8_t(image[i]));
    return sum;
}

// The checksum the image's header states.
template <class Bytes>
uint16_t stored_sum(const Bytes &image)
{
    const int n = int(image.size());
    return uint16_t(uint8_t(image[n - 2]) | uint8_t(image[n - 1]) << 8);
}

// Writes the correct checksum into the image's last two bytes.
template <class Bytes>
void put_checksum(Bytes &image)
{
    const int n = int(image.size());
    const uint16_t sum = header_sum(image);
    image[n - 2] = static_cast<typename Bytes::value_type>(sum & 0xFF);
    image[n - 1] = static_cast<typename Bytes::value_type>(sum >> 8);
}

// Writes the header's ROM size code, then the checksum.
template <class Bytes>
void put_rom_size(Bytes &image, uint8_t romCode)
{
    image[int(image.size()) - 6] = static_cast<typename Bytes::value_type>(romCode);
    put_checksum(image);
}

// Writes the header's first eight bytes (publisher .. mapper) and leaves
// the checksum as it is.
template <class Bytes>
void put_header_fields(Bytes &image, const uint8_t (&header)[8])
{
    const int n = int(image.size());
    for (int i = 0; i < 8; ++i)
        image[n - 10 + i] = static_cast<typename Bytes::value_type>(header[i]);
}

// The same, then the checksum over everything before it.
template <class Bytes>
void put_header(Bytes &image, const uint8_t (&header)[8])
{
    put_header_fields(image, header);
    put_checksum(image);
}

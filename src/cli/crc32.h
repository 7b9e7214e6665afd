#pragma once
// CRC-32 (the zip/PNG one: reflected polynomial 0xEDB88320), computed in pieces.

#include <cstddef>
#include <cstdint>

class Crc32
{
public:
    void update(const uint8_t *data, size_t length);
    uint32_t value() const { return ~state_; }

private:
    uint32_t state_ = 0xFFFFFFFFu;
};

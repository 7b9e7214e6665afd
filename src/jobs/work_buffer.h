#pragma once
// The one work buffer of a run. Aligned to a page so that the device's
// unbuffered reads can land in it directly, without a bounce copy.

#include <cstddef>
#include <cstdint>
#include <new>

class WorkBuffer
{
public:
    explicit WorkBuffer(int size)
        : data_(static_cast<uint8_t *>(::operator new[](size_t(size), std::align_val_t(kAlignment))))
    {
    }
    ~WorkBuffer() { ::operator delete[](data_, std::align_val_t(kAlignment)); }
    WorkBuffer(const WorkBuffer &) = delete;
    WorkBuffer &operator=(const WorkBuffer &) = delete;

    uint8_t *data() { return data_; }

private:
    static constexpr size_t kAlignment = 4096;
    uint8_t *data_;
};

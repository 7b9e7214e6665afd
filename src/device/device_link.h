#pragma once
// What the device link keeps for one use of the device: where it is, the
// volume found there, its firmware id, the reply buffer and the cipher
// context. A DeviceSession owns it while it holds the device; the link's
// functions reach it only through the session given to them, so a use that
// has not taken the device can neither read nor change another use's state.

#include <cstdint>
#include <string>

#include "device/channel.h"
#include "device/cipher.h"
#include "device/discovery.h"
#include "platform/aligned_buffer.h"
#include "platform/platform.h"

struct DeviceLink {
    std::string root;
    // The volume found at the root, so that a command never lands on whatever
    // takes its place (after an unmount: the bare directory on the computer's disk).
    platform::VolumeIdentity volume;
    uint8_t firmwareId[FIRMWARE_ID_SIZE] = {};
    BlowfishContext cipher = {};
    // Aligned for unbuffered reads straight into it.
    alignas(platform::kMemoryAlignment) uint8_t reply[REPLY_SIZE] = {};
};

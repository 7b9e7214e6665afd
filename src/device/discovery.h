#pragma once
// Finding the device among the mounted volumes, and initialising it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform.h"

constexpr int FIRMWARE_ID_OFFSET = 0x8000;
constexpr int FIRMWARE_ID_SIZE = 16;

// Scans the candidate volumes; true when the device was found, and the device
// root then names it. Writes "FW:<id>\n" to standard output for every volume
// whose label matched, with control and non-ASCII bytes escaped.
bool find_device(const char *prefix);

// Sends the initialise command: 512 on success, 0 when CMD.CMD cannot be written.
int device_init();

// The 16 bytes of the firmware id of the device last found.
const uint8_t *firmware_id();

// The id as printable text: control and non-ASCII bytes as \xNN.
std::string escape_firmware_id(const uint8_t *id, int length);

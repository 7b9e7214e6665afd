#pragma once
// What the job tests share, run through the harness or through the window:
// images to transfer, the progress a run gives, what the emulator logged.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <string>

// A device node, where no output file may be made. Under wine, Linux's own is
// reached through drive Z:.
#ifdef Q_OS_WIN
const QString kDeviceNode = QStringLiteral("Z:/dev/full");
#else
const QString kDeviceNode = QStringLiteral("/dev/full");
#endif

// Deterministic bytes that differ from bank to bank and from seed to seed.
QByteArray patterned(int size, quint32 seed);
// rom with a game header (Bandai, Color, game 0x23, version 4) declaring
// these ROM size and save type codes; the checksum is left as it is.
QByteArray with_header(QByteArray rom, uint8_t romCode, uint8_t saveCode);
// Progress pairs ((i + 1) * kBank, total) for i below total / kBank.
QList<QPair<int, int>> bankPairs(int total);
// Lines of the emulator's log that contain needle.
int countLines(const std::string &log, const char *needle);
// True when this process still holds path open.
bool processHoldsOpen(const QString &path);

#pragma once
// The emulator as the device the window and the jobs find: a cartridge of
// the test's, served and, once started, pointed at through CARTKIT_DEVICE.
// start() fits START() of qtest_start.h; start it from the test's thread
// (see EmuFixture).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "emu_fixture.h"

class CartEmu : private EmuFixture
{
public:
    // A cartridge that the options describe whole (--demo, --flash ...); no
    // options: an empty slot.
    explicit CartEmu(const QStringList &options = {});
    // A mask ROM cartridge: rom is written to folder/cart.ws; options add to
    // it (--sram of a size, faults, delays).
    static CartEmu withRom(const QString &folder, const QByteArray &rom, const QStringList &options = {});
    // The same with its save memory in folder/sram.bin, which the emulator
    // writes back when it stops.
    static CartEmu withRomAndSave(const QString &folder, const QByteArray &rom, const QByteArray &sram,
                                  const QStringList &options = {});

    // Starts the emulator and points the device link at it. False with a
    // reason when an image could not be written or the emulator not started.
    bool start(std::string *why);

    // The save memory's file (withRomAndSave), to read once stopEmulator() or
    // stop() has written it back.
    const QString &saveFile() const { return saveFile_; }

    using EmuFixture::isMounted;
    using EmuFixture::mountPoint;
    using EmuFixture::pid;
    using EmuFixture::readLog;
    using EmuFixture::stop;
    using EmuFixture::stopEmulator;

private:
    CartEmu(const QString &folder, const QByteArray &rom, const QByteArray *sram, const QStringList &options);

    QString saveFile_;
    QString unwritten_;  // an image that could not be written
};

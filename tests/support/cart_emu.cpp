#include "cart_emu.h"

#include <QDir>

#include "test_files.h"

namespace {

std::vector<std::string> to_std(const QStringList &options)
{
    std::vector<std::string> out;
    for (const QString &option : options)
        out.push_back(option.toStdString());
    return out;
}

}  // namespace

CartEmu::CartEmu(const QStringList &options) : EmuFixture(to_std(options)) {}

CartEmu::CartEmu(const QString &folder, const QByteArray &rom, const QByteArray *sram, const QStringList &options)
{
    QStringList cartridge;
    const auto image = [&](const char *option, const QString &name, const QByteArray &bytes) {
        const QString path = QDir(folder).filePath(name);
        if (!write_file(path, bytes) && unwritten_.isEmpty())
            unwritten_ = path;
        cartridge << option << path;
        return path;
    };
    image("--rom", "cart.ws", rom);
    if (sram)
        saveFile_ = image("--sram", "sram.bin", *sram);
    addOptions(to_std(cartridge + options));
}

CartEmu CartEmu::withRom(const QString &folder, const QByteArray &rom, const QStringList &options)
{
    return CartEmu(folder, rom, nullptr, options);
}

CartEmu CartEmu::withRomAndSave(const QString &folder, const QByteArray &rom, const QByteArray &sram,
                                const QStringList &options)
{
    return CartEmu(folder, rom, &sram, options);
}

bool CartEmu::start(std::string *why)
{
    if (!unwritten_.isEmpty()) {
        if (why)
            *why = "could not write " + unwritten_.toStdString();
        return false;
    }
    if (!EmuFixture::start(why))
        return false;
    exportDevice();
    return true;
}

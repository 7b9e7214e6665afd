// cartkit nbdkit plugin: the cartridge device as a USB stick's block device,
// for tests that go through a real kernel's USB storage and FAT drivers.
//
//   nbdkit -U SOCKET ./cartkit-nbd.so image=VOLUME.IMG [rom=FILE | flash=M:D ...] [log=FILE]
//
// Every cartridge and fault option of cartkit-emu is a parameter of the same
// name without the dashes (demo=1 and erase-never=1 for the flags). For tests:
// command-gate=FILE (see command_gate.h) and changing-rom=1 (the first byte of
// the ROM window changes at every read, to show reads served from a cache).

#define NBDKIT_API_VERSION 2
#include <nbdkit-plugin.h>

#include <cerrno>
#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "block_device.h"
#include "cartridge.h"
#include "device.h"
#include "event_log.h"
#include "options.h"
#include "setup.h"

#define THREAD_MODEL NBDKIT_THREAD_MODEL_SERIALIZE_ALL_REQUESTS

namespace {

// Served below the file system, these have no meaning there.
const char *const kFileSystemOnly[] = {"windows-label", "commands-writable", "hold-while"};
const char *const kFlags[] = {"demo", "erase-never"};

struct Plugin {
    std::vector<std::string> arguments{"cartkit-nbd"};
    std::string imageFile;
    std::string gateFile;
    bool changingRom = false;
    emu::Options options;
    emu::Cartridge cartridge;
    emu::EventLog log;
    std::vector<uint8_t> sramAtStart;
    std::unique_ptr<emu::Device> device;
    std::unique_ptr<emu::BlockDevice> block;
};

Plugin *g_plugin = nullptr;

bool is_one_of(const std::string &key, const char *const *names, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (key == names[i])
            return true;
    return false;
}

int fail(const std::string &message)
{
    nbdkit_error("%s", message.c_str());
    return -1;
}

void plugin_load()
{
    g_plugin = new Plugin;
}

void plugin_unload()
{
    Plugin *p = g_plugin;
    g_plugin = nullptr;
    if (p && p->device) {
        p->device->logCounters();
        std::string error;
        if (!emu::write_back_sram(p->options, p->cartridge, p->sramAtStart, p->log, error))
            nbdkit_error("the save memory was not written back: %s", error.c_str());
    }
    delete p;
}

int plugin_config(const char *key, const char *value)
{
    const std::string k = key, v = value;
    if (k == "image") {
        g_plugin->imageFile = v;
    } else if (k == "command-gate") {
        g_plugin->gateFile = v;
    } else if (k == "changing-rom") {
        g_plugin->changingRom = nbdkit_parse_bool(value) == 1;
    } else if (is_one_of(k, kFileSystemOnly, std::size(kFileSystemOnly))) {
        return fail(k + " is served by cartkit-emu only");
    } else if (is_one_of(k, kFlags, std::size(kFlags))) {
        const int on = nbdkit_parse_bool(value);
        if (on < 0)
            return -1;
        if (on)
            g_plugin->arguments.push_back("--" + k);
    } else {
        g_plugin->arguments.push_back("--" + k);
        g_plugin->arguments.push_back(v);
    }
    return 0;
}

int plugin_config_complete()
{
    Plugin &p = *g_plugin;
    if (p.imageFile.empty())
        return fail("image=FILE is needed: a FAT volume holding K-DRIVER.DMP and DUMP.ROM");
    // The emulator's own parser, with a stand-in for its mount point.
    std::vector<char *> argv;
    for (std::string &a : p.arguments)
        argv.push_back(a.data());
    std::string volume = "volume";
    argv.push_back(volume.data());
    std::string error;
    if (!emu::parse_options(int(argv.size()), argv.data(), p.options, error) || p.options.help || p.options.version)
        return fail(error.empty() ? "no such parameter" : error);
    if (!emu::set_up_cartridge(p.options, p.cartridge, error))
        return fail(error);
    if (!p.options.logFile.empty() && !p.log.open(p.options.logFile))
        return fail("cannot write the log " + p.options.logFile);
    p.sramAtStart = p.cartridge.sram();
    p.device = std::make_unique<emu::Device>(p.cartridge, p.log, p.options.firmwareId, p.options.unplugAfter);
    p.block = std::make_unique<emu::BlockDevice>(*p.device);
    std::vector<uint8_t> image;
    if (!emu::read_whole_file(p.imageFile, image, error) || !p.block->load(std::move(image), error))
        return fail(p.imageFile + ": " + error);
    p.block->setChangingRom(p.changingRom);
    p.block->setGateFile(p.gateFile);
    p.block->setCommandDelay(std::chrono::milliseconds(p.options.commandDelayMs));
    return 0;
}

void *plugin_open(int)
{
    return g_plugin;
}

int64_t plugin_get_size(void *)
{
    return int64_t(g_plugin->block->size());
}

int plugin_pread(void *, void *buffer, uint32_t count, uint64_t offset, uint32_t)
{
    if (g_plugin->block->read(static_cast<uint8_t *>(buffer), count, offset))
        return 0;
    nbdkit_set_error(EIO);
    return -1;
}

int plugin_pwrite(void *, const void *buffer, uint32_t count, uint64_t offset, uint32_t)
{
    if (g_plugin->block->write(static_cast<const uint8_t *>(buffer), count, offset))
        return 0;
    nbdkit_set_error(EIO);
    return -1;
}

// Writes are applied as they come: nothing is pending.
int plugin_flush(void *, uint32_t)
{
    return 0;
}

nbdkit_plugin make_plugin()
{
    nbdkit_plugin plugin{};
    plugin.name = "cartkit";
    plugin.longname = "cartkit cartridge device as a USB stick";
    plugin.version = CARTKIT_VERSION;
    plugin.load = plugin_load;
    plugin.unload = plugin_unload;
    plugin.config = plugin_config;
    plugin.config_complete = plugin_config_complete;
    plugin.config_help = "image=FILE  the FAT volume; the cartridge and fault options of cartkit-emu without "
                         "the dashes; command-gate=FILE and changing-rom=1 (test only)";
    plugin.open = plugin_open;
    plugin.get_size = plugin_get_size;
    plugin.pread = plugin_pread;
    plugin.pwrite = plugin_pwrite;
    plugin.flush = plugin_flush;
    return plugin;
}

nbdkit_plugin g_registered = make_plugin();

}  // namespace

NBDKIT_REGISTER_PLUGIN(g_registered)

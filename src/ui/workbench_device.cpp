// The device for the workbench's uses: taken for Info's report and for each
// hand-over, from its checks to its job's end.
#include "ui/workbench_controller.h"

#include "cart/cartridge_header.h"
#include "cart/cartridge_report.h"
#include "device/discovery.h"
#include "jobs/device_advice.h"
#include "jobs/read_ram_thread.h"
#include "jobs/read_rom_thread.h"
#include "jobs/user_file_checks.h"
#include "jobs/write_flash_thread.h"
#include "jobs/write_ram_thread.h"
#include "ui/info_report.h"
#include "ui/workbench_view.h"

bool WorkbenchController::deviceReady(DeviceSession &device)
{
    ScanMiss miss = ScanMiss::NoCandidate;
    const DeviceTaken taken = device.open(&miss);
    if (taken == DeviceTaken::Ready)
        return true;
    for (const QString &line : DeviceAdvice::refusal(taken, miss).lines)
        view.info(line);
    return false;
}

bool WorkbenchController::takeHandOverDevice(CartHeader *header, bool *headerRead)
{
    // The last job's thread may not have returned yet; it must not share the
    // device link with the checks.
    waitForJobs();
    handOverDevice = std::make_unique<DeviceSession>(print_firmware_line, deviceSeams);
    if (!deviceReady(*handOverDevice)) {
        releaseHandOverDevice();
        return false;
    }
    if (header) {
        const bool read = read_cartridge_header(*handOverDevice, *header);
        if (headerRead)
            *headerRead = read;
    }
    return true;
}

void WorkbenchController::releaseHandOverDevice()
{
    handOverDevice.reset();
}

bool WorkbenchController::onHandOverDevice(const QString &path) const
{
    return handOverDevice && user_file_on_device(*handOverDevice, path, FileRole::Input);
}

void WorkbenchController::showInfo()
{
    // The last job's thread may not have returned yet; it must not share the
    // device link with the report.
    waitForJobs();
    // An Info that finds no game leaves the panel at its start-up sizes: the
    // sizes of whatever cartridge was there before must not reach the next
    // transfer.
    DeviceSession device(print_firmware_line, deviceSeams);
    if (!deviceReady(device)) {
        view.showCartridgeSizes(nullptr);
        return;
    }
    const std::optional<GameInfo> game = InfoReport([this](const QString &line) { view.info(line); }).show(device);
    view.showCartridgeSizes(game ? &*game : nullptr);
    view.info(QStringLiteral("<hr><br>"));
}

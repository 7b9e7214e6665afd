// The device for the workbench's uses: taken for Info's report and for each
// hand-over, from its checks to its job's end.
#include "workbench_controller.h"

#include "cartridge_header.h"
#include "cartridge_report.h"
#include "device_advice.h"
#include "discovery.h"
#include "info_report.h"
#include "outcome_texts.h"
#include "read_ram_thread.h"
#include "read_rom_thread.h"
#include "workbench_view.h"
#include "write_flash_thread.h"
#include "write_ram_thread.h"

bool WorkbenchController::deviceReady(DeviceLock &device)
{
    ScanMiss miss = ScanMiss::NoCandidate;
    switch (take_device(device, nullptr, &miss)) {
    case DeviceTaken::Ready:
        return true;
    case DeviceTaken::NoDevice:
        view.info(outcome_text(JobOutcome::NoDevice));
        view.info(DeviceAdvice::noDevice(miss));
        break;
    case DeviceTaken::Busy:
        view.info(outcome_text(JobOutcome::DeviceBusy));
        view.info(DeviceAdvice::busy());
        break;
    case DeviceTaken::InitFailed:
        view.info(outcome_text(JobOutcome::InitFailed));
        break;
    }
    return false;
}

bool WorkbenchController::takeHandOverDevice(CartHeader *header, bool *headerRead)
{
    // The last job's thread may not have returned yet; it must not share the
    // device link with the checks.
    waitForJobs();
    handOverDevice = std::make_unique<DeviceLock>();
    if (!deviceReady(*handOverDevice)) {
        releaseHandOverDevice();
        return false;
    }
    if (header) {
        const bool read = read_cartridge_header(*header);
        if (headerRead)
            *headerRead = read;
    }
    return true;
}

void WorkbenchController::releaseHandOverDevice()
{
    handOverDevice.reset();
}

void WorkbenchController::showInfo()
{
    // The last job's thread may not have returned yet; it must not share the
    // device link with the report.
    waitForJobs();
    // An Info that finds no game leaves the panel at its start-up sizes: the
    // sizes of whatever cartridge was there before must not reach the next
    // transfer.
    DeviceLock device;
    if (!deviceReady(device)) {
        view.showCartridgeSizes(nullptr);
        return;
    }
    const std::optional<GameInfo> game = InfoReport([this](const QString &line) { view.info(line); }).show();
    view.showCartridgeSizes(game ? &*game : nullptr);
    view.info(QStringLiteral("<hr><br>"));
}

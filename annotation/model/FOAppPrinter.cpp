/*
 * Keeps the application's printer as two process-wide byte blocks, names and settings, that are
 * loaded from the installed print system on the first read. SelectPrinter or ResetToSystemDefault
 * replaces them. Every getter calls EnsureLoaded first. The loaded flag is set before the system
 * is asked, so a missing system or default printer leaves both blocks empty and the system is not
 * asked again. Printer queries go through the print system slot and answer empty or false when no
 * system is installed.
 */
#include "annotation/model/FOAppPrinter.h"

#include "annotation/model/FOPageSetup.h"
#include "platform/DeviceContext.h"

namespace {

struct AppPrinter {
    bool loaded = false;
    std::vector<uint8_t> devNames;
    std::vector<uint8_t> devMode;
};

// Created on first use, so the order of static initialisation between files does not matter.
AppPrinter& State() {
    static AppPrinter s;
    return s;
}

struct PrintSystemSlot {
    const FOPrintSystem* system = nullptr;
};

PrintSystemSlot& Slot() {
    static PrintSystemSlot slot;
    return slot;
}

int ScreenLogPixels(int index) {
    platform::DeviceContext dc(1, 1);
    const int v = dc.GetDeviceCaps(index);
    // A context that reports no resolution falls back to 96 pixels an inch.
    return v > 0 ? v : 96;
}

} // namespace

void FOAppPrinter::EnsureLoaded() {
    AppPrinter& s = State();
    if (s.loaded)
        return;
    s.loaded = true;
    const FOPrintSystem* system = Slot().system;
    const QString name = system ? system->DefaultPrinterName() : QString();
    if (name.isEmpty())
        return;
    // The names block carries only the device name; the driver and port stay empty.
    s.devNames = FOMakeDevNames(QString(), name, QString());
    s.devMode = system->CurrentSettings(name);
}

void FOAppPrinter::SetPrintSystem(const FOPrintSystem* system) {
    Slot().system = system;
}

bool FOAppPrinter::HasDefaultSettings() {
    EnsureLoaded();
    return !State().devMode.empty() && !State().devNames.empty();
}

std::vector<uint8_t> FOAppPrinter::GetDevMode() {
    EnsureLoaded();
    return State().devMode;
}

std::vector<uint8_t> FOAppPrinter::GetDevNames() {
    EnsureLoaded();
    return State().devNames;
}

void FOAppPrinter::SelectPrinter(const std::vector<uint8_t>& devNames, const std::vector<uint8_t>& devMode) {
    AppPrinter& s = State();
    // Marked loaded so that a later getter keeps these blocks instead of reading the default
    // printer over them.
    s.loaded = true;
    s.devNames = devNames;
    s.devMode = devMode;
}

void FOAppPrinter::ResetToSystemDefault() {
    // The fresh state clears the loaded flag, so EnsureLoaded asks the print system again.
    State() = AppPrinter();
    EnsureLoaded();
}

bool FOAppPrinter::PrinterExists(const std::vector<uint8_t>& devNames) {
    const QString name = FODevNamesDevice(devNames);
    // False without a print system, or when the names block names no device.
    return Slot().system && !name.isEmpty() && Slot().system->PrinterExists(name);
}

std::vector<uint8_t> FOAppPrinter::CurrentSettings(const std::vector<uint8_t>& devNames) {
    if (!PrinterExists(devNames))
        return {};
    return Slot().system->CurrentSettings(FODevNamesDevice(devNames));
}

platform::Rect FOAppPrinter::GetPrinterMargins(int unitMode) {
    EnsureLoaded();
    if (!PrinterExists(State().devNames))
        return {};
    return Slot().system->PrinterMargins(FODevNamesDevice(State().devNames), State().devMode, unitMode);
}

int FOAppPrinter::ScreenLogPixelsX() {
    // Read once per process, so a later change of the screen's resolution is not seen.
    static const int v = ScreenLogPixels(platform::LOGPIXELSX);
    return v;
}

int FOAppPrinter::ScreenLogPixelsY() {
    static const int v = ScreenLogPixels(platform::LOGPIXELSY);
    return v;
}

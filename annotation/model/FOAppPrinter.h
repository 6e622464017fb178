// The application's printer as the models see it: the printer settings and names blocks that new models start from
// (seeded once from the system's default printer), and the printer facilities the page setup needs: whether a named
// printer exists, its unprintable margins and its current settings, and the screen's resolution.
//
// The system's printers come from the print system the program installs (SetPrintSystem; the canvas's
// FOQtPrintSystem reads them through Qt PrintSupport), so that the model itself links no widget code. Without a print
// system or without a default printer there are no application settings: new models then get the default page.
// Tests choose the application's printer with SelectPrinter / ClearPrinter.
//
// User-interface thread only.
#pragma once

#include "platform/Geometry.h"

#include <QString>

#include <cstdint>
#include <vector>

// The system's printers, by name.
class FOPrintSystem {
public:
    virtual ~FOPrintSystem() = default;
    // The default printer's name; empty when there is none.
    virtual QString DefaultPrinterName() const = 0;
    virtual bool PrinterExists(const QString& name) const = 0;
    // A settings block of the printer's current settings; empty when it is not installed.
    virtual std::vector<uint8_t> CurrentSettings(const QString& name) const = 0;
    // The printer's unprintable margins (left, top, right, bottom as positive distances) for the paper of the
    // settings block, in the unit mode (4 thousandths of an inch, 8 hundredths of a millimetre, else printer pixels).
    virtual platform::Rect PrinterMargins(const QString& name, const std::vector<uint8_t>& devMode,
                                          int unitMode) const = 0;
};

class FOAppPrinter {
public:
    // The print system printers are read from (not owned; it must outlive its use); null: none.
    static void SetPrintSystem(const FOPrintSystem* system);
    // Whether the application holds printer settings (and names).
    static bool HasDefaultSettings();
    // Copies of the application's blocks; empty without settings.
    static std::vector<uint8_t> GetDevMode();
    static std::vector<uint8_t> GetDevNames();
    // The application's printer becomes copies of the given blocks (both empty: no printer).
    static void SelectPrinter(const std::vector<uint8_t>& devNames, const std::vector<uint8_t>& devMode);
    static void ClearPrinter() { SelectPrinter({}, {}); }
    // Reads the system's default printer again.
    static void ResetToSystemDefault();

    // Whether the printer named in the names block is installed.
    static bool PrinterExists(const std::vector<uint8_t>& devNames);
    // The current settings of the printer named in the names block; empty when it is not installed.
    static std::vector<uint8_t> CurrentSettings(const std::vector<uint8_t>& devNames);
    // The unprintable margins (left, top, right, bottom as positive distances) of the application's printer in the
    // unit mode (4 thousandths of an inch, 8 hundredths of a millimetre, else printer pixels); empty without one.
    static platform::Rect GetPrinterMargins(int unitMode);

    // Pixels an inch of the screen, read once from a screen-compatible memory context.
    static int ScreenLogPixelsX();
    static int ScreenLogPixelsY();

private:
    static void EnsureLoaded();
};

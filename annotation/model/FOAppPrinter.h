// The application's printer as the models see it: the printer settings and names blocks that new models start from
// (seeded once from the system's default printer through Qt PrintSupport), and the printer facilities the page setup
// needs: whether a named printer exists, its unprintable margins and its current settings, and the screen's
// resolution.
//
// Without a default printer (as on a machine with no print system) there are no application settings: new models then
// get the default page. Tests choose the application's printer with SelectPrinter / ClearPrinter.
//
// User-interface thread only.
#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

class FOAppPrinter {
public:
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

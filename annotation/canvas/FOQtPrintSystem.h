// The system's printers through Qt PrintSupport, for FOAppPrinter: the program installs one at start
// (FOAppPrinter::SetPrintSystem), so that the model reads printers without linking widget code itself.
//
// User-interface thread only.
#pragma once

#include "annotation/model/FOAppPrinter.h"

class FOQtPrintSystem : public FOPrintSystem {
public:
    QString DefaultPrinterName() const override;
    bool PrinterExists(const QString& name) const override;
    // What Qt knows of the printer: its default paper, portrait.
    std::vector<uint8_t> CurrentSettings(const QString& name) const override;
    platform::Rect PrinterMargins(const QString& name, const std::vector<uint8_t>& devMode,
                                  int unitMode) const override;
};

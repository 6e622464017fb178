/*
 * Answers the print system's questions through Qt's printer information: the default printer,
 * whether a named one exists, a settings block built from its default paper, and its minimum
 * margins. PaperOf turns a settings block into a Qt page size and orientation, and SettingsOf
 * builds one from a printer's default page.
 */
#include "annotation/canvas/FOQtPrintSystem.h"

#include "annotation/model/FOPageSetup.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

QPrinterInfo InfoOf(const QString& name) {
    // An empty name gives a null info, so PrinterExists is false and the other queries return
    // empty results.
    if (name.isEmpty())
        return QPrinterInfo();
    return QPrinterInfo::printerInfo(name);
}

// The paper of a settings block as a page size and orientation; false without paper information.
bool PaperOf(const std::vector<uint8_t>& devMode, QPageSize& size, QPageLayout::Orientation& orientation) {
    uint32_t fields = 0;
    if (!FOBlobReadU32(devMode, FODevMode::OffsetFields, fields))
        return false;
    int16_t orient = FODevMode::Portrait;
    FOBlobReadI16(devMode, FODevMode::OffsetOrientation, orient);
    orientation = orient == FODevMode::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    int16_t length = 0, width = 0, code = 0;
    // An explicit length and width in tenths of a millimetre win over the paper code: length 2970
    // and width 2100 give a 210 by 297 mm page.
    if ((fields & FODevMode::FieldPaperLength) && (fields & FODevMode::FieldPaperWidth) &&
        FOBlobReadI16(devMode, FODevMode::OffsetPaperLength, length) &&
        FOBlobReadI16(devMode, FODevMode::OffsetPaperWidth, width) && length > 0 && width > 0) {
        size = QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter);
        return size.isValid();
    }
    if ((fields & FODevMode::FieldPaperSize) && FOBlobReadI16(devMode, FODevMode::OffsetPaperSize, code) && code > 0) {
        // The code is read as a Windows paper id; the result is false when the size it gives is
        // not valid.
        size = QPageSize(QPageSize::id(code));
        return size.isValid();
    }
    return false;
}

// A settings block describing what Qt knows of a printer: its default paper, portrait.
std::vector<uint8_t> SettingsOf(const QPrinterInfo& info) {
    const QPageSize page = info.defaultPageSize();
    // A page with a Windows paper id is stored by its code alone; otherwise its size goes in as
    // tenths of millimetres, falling back to A4 when Qt gives no valid page.
    const int code = page.isValid() ? page.windowsId() : 0;
    if (code > 0)
        return FOMakeDevMode(info.printerName(), code, FODevMode::Portrait, 0, 0);
    const QSizeF mm = page.isValid() ? page.size(QPageSize::Millimeter) : QSizeF(210, 297);
    return FOMakeDevMode(info.printerName(), 0, FODevMode::Portrait, static_cast<int>(std::lround(mm.height() * 10)),
                         static_cast<int>(std::lround(mm.width() * 10)));
}

} // namespace

QString FOQtPrintSystem::DefaultPrinterName() const {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? QString() : info.printerName();
}

bool FOQtPrintSystem::PrinterExists(const QString& name) const {
    return !InfoOf(name).isNull();
}

std::vector<uint8_t> FOQtPrintSystem::CurrentSettings(const QString& name) const {
    const QPrinterInfo info = InfoOf(name);
    if (info.isNull())
        return {};
    return SettingsOf(info);
}

platform::Rect FOQtPrintSystem::PrinterMargins(const QString& name, const std::vector<uint8_t>& devMode,
                                               int unitMode) const {
    const QPrinterInfo info = InfoOf(name);
    if (info.isNull())
        return {};
    QPrinter printer(info, QPrinter::HighResolution);
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    if (PaperOf(devMode, size, orientation)) {
        printer.setPageSize(size);
        printer.setPageOrientation(orientation);
    }
    QPageLayout layout = printer.pageLayout();
    double scale = 1.0;
    // Mode 4 gives thousandths of an inch, mode 8 hundredths of a millimetre, and any other mode
    // printer dots at high resolution; a 0.25 inch margin is 250 in mode 4.
    if (unitMode == 4) {
        layout.setUnits(QPageLayout::Inch);
        scale = 1000.0;
    } else if (unitMode == 8) {
        layout.setUnits(QPageLayout::Millimeter);
        scale = 100.0;
    } else {
        layout.setUnits(QPageLayout::Inch);
        scale = printer.resolution();
    }
    const QMarginsF m = layout.minimumMargins();
    // Each margin is made non-negative and rounded; the four fields hold the left, top, right and
    // bottom margins, not corners.
    const auto v = [scale](double d) { return static_cast<int32_t>(std::lround(std::fabs(d) * scale)); };
    return platform::Rect(v(m.left()), v(m.top()), v(m.right()), v(m.bottom()));
}

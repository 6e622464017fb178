#include "annotation/model/FOAppPrinter.h"

#include "annotation/model/FOPageSetup.h"
#include "platform/DeviceContext.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

struct AppPrinter {
    bool loaded = false;
    std::vector<uint8_t> devNames;
    std::vector<uint8_t> devMode;
};

AppPrinter& State() {
    static AppPrinter s;
    return s;
}

QPrinterInfo InfoOf(const std::vector<uint8_t>& devNames) {
    const QString name = FODevNamesDevice(devNames);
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
    if ((fields & FODevMode::FieldPaperLength) && (fields & FODevMode::FieldPaperWidth) &&
        FOBlobReadI16(devMode, FODevMode::OffsetPaperLength, length) &&
        FOBlobReadI16(devMode, FODevMode::OffsetPaperWidth, width) && length > 0 && width > 0) {
        size = QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter);
        return size.isValid();
    }
    if ((fields & FODevMode::FieldPaperSize) && FOBlobReadI16(devMode, FODevMode::OffsetPaperSize, code) && code > 0) {
        size = QPageSize(QPageSize::id(code));
        return size.isValid();
    }
    return false;
}

// A settings block describing what Qt knows of a printer: its default paper, portrait.
std::vector<uint8_t> SettingsOf(const QPrinterInfo& info) {
    const QPageSize page = info.defaultPageSize();
    const int code = page.isValid() ? page.windowsId() : 0;
    if (code > 0)
        return FOMakeDevMode(info.printerName(), code, FODevMode::Portrait, 0, 0);
    const QSizeF mm = page.isValid() ? page.size(QPageSize::Millimeter) : QSizeF(210, 297);
    return FOMakeDevMode(info.printerName(), 0, FODevMode::Portrait, static_cast<int>(std::lround(mm.height() * 10)),
                         static_cast<int>(std::lround(mm.width() * 10)));
}

int ScreenLogPixels(int index) {
    platform::DeviceContext dc(1, 1);
    const int v = dc.GetDeviceCaps(index);
    return v > 0 ? v : 96;
}

} // namespace

void FOAppPrinter::EnsureLoaded() {
    AppPrinter& s = State();
    if (s.loaded)
        return;
    s.loaded = true;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty())
        return;
    s.devNames = FOMakeDevNames(QString(), info.printerName(), QString());
    s.devMode = SettingsOf(info);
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
    s.loaded = true;
    s.devNames = devNames;
    s.devMode = devMode;
}

void FOAppPrinter::ResetToSystemDefault() {
    State() = AppPrinter();
    EnsureLoaded();
}

bool FOAppPrinter::PrinterExists(const std::vector<uint8_t>& devNames) {
    return !InfoOf(devNames).isNull();
}

std::vector<uint8_t> FOAppPrinter::CurrentSettings(const std::vector<uint8_t>& devNames) {
    const QPrinterInfo info = InfoOf(devNames);
    if (info.isNull())
        return {};
    return SettingsOf(info);
}

platform::Rect FOAppPrinter::GetPrinterMargins(int unitMode) {
    EnsureLoaded();
    const QPrinterInfo info = InfoOf(State().devNames);
    if (info.isNull())
        return {};
    QPrinter printer(info, QPrinter::HighResolution);
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    if (PaperOf(State().devMode, size, orientation)) {
        printer.setPageSize(size);
        printer.setPageOrientation(orientation);
    }
    QPageLayout layout = printer.pageLayout();
    double scale = 1.0;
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
    const auto v = [scale](double d) { return static_cast<int32_t>(std::lround(std::fabs(d) * scale)); };
    return platform::Rect(v(m.left()), v(m.top()), v(m.right()), v(m.bottom()));
}

int FOAppPrinter::ScreenLogPixelsX() {
    static const int v = ScreenLogPixels(platform::LOGPIXELSX);
    return v;
}

int FOAppPrinter::ScreenLogPixelsY() {
    static const int v = ScreenLogPixels(platform::LOGPIXELSY);
    return v;
}

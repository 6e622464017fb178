// The model's canvas size, page setup and printer.
//
// Design note: the canvas is always anchored at (0, 0), and its width and height stay within 0 to the coordinate bound
// (platform::MaxCoordinate) whatever sets them, so a model always stores a canvas its record's reader takes back; the
// page rectangle never gets a width or height below 1 (ComputePageRect falls back to the default page, SetPageRect
// refuses an empty one), and the page counts stay within 1 to the coordinate bound. Everything that divides by a page
// size or multiplies by a count can rely on it. Products and conversions are done in 64 bits and saturate at the int
// range before the canvas setters hold them to the bound.
#include "annotation/model/CFOBackShape.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/FOAppPrinter.h"
#include "annotation/model/FOModelPropertyIds.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOGlobalData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using platform::Point;
using platform::Rect;

namespace {

// The page a model falls back to when nothing is known of the paper or nothing of it is printable.
constexpr Rect kDefaultPage(0, 0, 767, 1059);
constexpr int kFormWidth = 500;
constexpr int kFormHeight = 400;
constexpr int kMarginDefault = 14;
constexpr platform::COLORREF kWhite = 0xFFFFFF;
// Lengths are bounded well inside 64 bits before they are scaled.
constexpr int64_t kLimit = int64_t(1) << 40;

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A canvas width or height: 0 to the coordinate bound, past which the record's reader refuses the canvas.
int32_t FormSide(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, platform::MaxCoordinate));
}

// A page count: 1 to the coordinate bound, as a page is at least one unit wide and the canvas no wider than the bound.
int32_t PageCount(int n) {
    return std::clamp(n, 1, platform::MaxCoordinate);
}

int32_t SaturateDouble(double v) {
    if (!std::isfinite(v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

uint32_t UnitBits(int nUnit) {
    if (nUnit == 8)
        return FOPageSetupFlag::Millimetres;
    if (nUnit == 4)
        return FOPageSetupFlag::Inches;
    return 0;
}

// The flags after the paper was derived from printer settings: the unit (none when none could be derived) and both
// margin bits.
uint32_t FlagsWithUnit(uint32_t flags, int nUnit) {
    return (flags & ~FOPageSetupFlag::UnitMask) | UnitBits(nUnit) | FOPageSetupFlag::MinMargins |
           FOPageSetupFlag::Margins;
}

// The 3D-face colour as it was when the process started.
platform::COLORREF StartupFaceColor() {
    static const platform::COLORREF cr = FOGlobalData::GetInstance().clr3DFace;
    return cr;
}

} // namespace

// ---- Canvas ----

void CFODataModel::SetFormRect(const Rect& rect) {
    const int64_t w = std::llabs(int64_t(rect.right) - rect.left);
    const int64_t h = std::llabs(int64_t(rect.bottom) - rect.top);
    m_rcForm = Rect(0, 0, FormSide(w), FormSide(h));
}

void CFODataModel::SetFormSize(int cx, int cy) {
    m_rcForm.right = Saturate(int64_t(m_rcForm.left) + FormSide(cx));
    m_rcForm.bottom = Saturate(int64_t(m_rcForm.top) + FormSide(cy));
}

void CFODataModel::SetFormSizeMillimetres(float fWidth, float fHeight) {
    const auto toPixels = [](float mm, int dpi) {
        const double px = double(mm) * dpi / 25.4;
        if (!std::isfinite(px) || px <= 0)
            return 0;
        return px >= INT32_MAX ? INT32_MAX : FORound(px);
    };
    SetFormRect(Rect(0, 0, toPixels(fWidth, FOAppPrinter::ScreenLogPixelsX()),
                     toPixels(fHeight, FOAppPrinter::ScreenLogPixelsY())));
}

void CFODataModel::SetFormRectAndCaption(const Rect& rect, const QString& strCaption) {
    SetFormRect(rect);
    if (CFOFormProperties* pProps = GetFormProperties())
        pProps->SetCaption(strCaption);
    SetModifiedFlag(true);
}

void CFODataModel::SetBackShape(CFOBackShape* pShape) {
    if (!pShape)
        return;
    m_pBackShape.reset(pShape);
    pShape->SetModel(this);
}

CFOBackShape* CFODataModel::GetBackShape() {
    if (!m_pBackShape)
        m_pBackShape = std::make_unique<CFOBackShape>(this);
    // Only page backgrounds are ever stored here (SetBackShape, above).
    return static_cast<CFOBackShape*>(m_pBackShape.get());
}

// ---- Pages ----

bool CFODataModel::SetPageRect(const Rect& rect) {
    if (rect.Width() < 1 || rect.Height() < 1)
        return false;
    m_rcPage = rect;
    return true;
}

int CFODataModel::UpdatePagesAcross() {
    const int32_t pw = m_rcPage.Width();
    if (pw >= 1)
        m_nPagesAcross = std::max(1, m_rcForm.Width() / pw);
    return m_nPagesAcross;
}

int CFODataModel::UpdatePagesDown() {
    const int32_t ph = m_rcPage.Height();
    if (ph >= 1)
        m_nPagesDown = std::max(1, m_rcForm.Height() / ph);
    return m_nPagesDown;
}

void CFODataModel::SetPagesAcross(int n) {
    m_nPagesAcross = PageCount(n);
}

void CFODataModel::SetPagesDown(int n) {
    m_nPagesDown = PageCount(n);
}

void CFODataModel::SetPageCounts(int nAcross, int nDown) {
    m_bPageCountMode = 1;
    SetPagesAcross(nAcross);
    SetPagesDown(nDown);
    SetFormRect(Rect(0, 0, Saturate(int64_t(m_rcPage.Width()) * m_nPagesAcross),
                     Saturate(int64_t(m_rcPage.Height()) * m_nPagesDown)));
}

void CFODataModel::UpdatePageRect() {
    SetPageRect(ComputePageRect());
    if (IsFormMode() || !IsPageCountMode())
        return;
    SetFormRect(Rect(0, 0, Saturate(int64_t(m_rcPage.Width()) * m_nPagesAcross),
                     Saturate(int64_t(m_rcPage.Height()) * m_nPagesDown)));
}

Rect CFODataModel::ComputePageRect() {
    const int nUnit = GetUnitScaleMode();
    const Point paper = m_pageSetup.paperSize;
    const Rect m = m_pageSetup.margins;
    const Rect u = FOAppPrinter::GetPrinterMargins(nUnit);
    int64_t w = int64_t(paper.x) - (int64_t(u.left) + u.right) - (int64_t(m.left) + m.right);
    int64_t h = int64_t(paper.y) - (int64_t(u.top) + u.bottom) - (int64_t(m.top) + m.bottom);
    if (w > 0 && h > 0)
        MeasureToPixels(nUnit == 4 ? 5 : 3, w, h);
    // Nothing printable left (margins as large as the paper, or no paper known): the default page.
    if (w <= 0 || h <= 0)
        return kDefaultPage;
    return Rect(0, 0, Saturate(w), Saturate(h));
}

bool CFODataModel::MeasureToPixels(int nCode, int64_t& cx, int64_t& cy) {
    if (nCode == 7 || nCode == 8)
        return false;
    const int64_t dpiX = FOAppPrinter::ScreenLogPixelsX();
    const int64_t dpiY = FOAppPrinter::ScreenLogPixelsY();
    const auto toTwips = [nCode](int64_t v, int64_t dpi) -> int64_t {
        v = std::clamp(v, -kLimit, kLimit);
        switch (nCode) {
        case 1:
            return v * 1440 / dpi;
        case 2:
            return v * 1440 / 254;
        case 3:
            return v * 1440 / 2540;
        case 4:
            return v * 1440 / 100;
        case 5:
            return v * 1440 / 1000;
        default:
            return v;
        }
    };
    cx = std::clamp(toTwips(cx, dpiX), -kLimit, kLimit) * dpiX / 1440;
    cy = std::clamp(toTwips(cy, dpiY), -kLimit, kLimit) * dpiY / 1440;
    return true;
}

// ---- Modes ----

void CFODataModel::SetFormMode(bool bFormMode) {
    m_nFormMode = bFormMode ? 1 : 0;
    if (CFOFormProperties* pProps = GetFormProperties()) {
        for (int id : {FOFormProp::FrameOn, FOFormProp::CloseButton, FOFormProp::CaptionIcon, FOFormProp::CaptionBar,
                       FOFormProp::MarginLines})
            pProps->SetIntProperty(id, 0);
        pProps->SetAroundColor(FOGlobalData::GetInstance().clrDesktop);
        if (bFormMode)
            pProps->SetGridShown(false);
    }
    if (!bFormMode)
        UpdatePageRect();
}

void CFODataModel::InitCanvasAndPage() {
    SetPageRect(ComputePageRect());
    CFOFormProperties* pProps = GetFormProperties();
    Rect canvas;
    if (IsFormMode()) {
        if (pProps) {
            pProps->SetIntProperty(FOFormProp::GridSpacingX, 10);
            pProps->SetIntProperty(FOFormProp::GridSpacingY, 10);
            pProps->SetIntProperty(FOFormProp::GridStyle, 1);
        }
        m_bFormFrame = 1;
        canvas = Rect(0, 0, kFormWidth, kFormHeight);
        if (pProps) {
            pProps->ResetBrush();
            pProps->SetBackColor(StartupFaceColor());
            for (int id : {FOFormProp::FrameOn, FOFormProp::CaptionIcon, FOFormProp::CaptionBar,
                           FOFormProp::CloseButton, FOFormProp::MarginLines})
                pProps->SetIntProperty(id, 1);
            pProps->SetAroundColor(FOGlobalData::GetInstance().clrDesktop);
        }
    } else {
        if (pProps) {
            pProps->SetIntProperty(FOFormProp::GridSpacingX, 8);
            pProps->SetIntProperty(FOFormProp::GridSpacingY, 8);
            pProps->SetIntProperty(FOFormProp::GridStyle, 1);
        }
        m_bFormFrame = 0;
        canvas = Rect(0, 0, Saturate(int64_t(m_rcPage.Width()) * m_nPagesAcross),
                      Saturate(int64_t(m_rcPage.Height()) * m_nPagesDown));
        if (pProps) {
            pProps->ResetBrush();
            pProps->SetBackColor(kWhite);
        }
    }
    SetFormRect(canvas);
    if (pProps) {
        pProps->SetCaption(QStringLiteral("Caption"));
        for (int id :
             {FOFormProp::MarginLeft, FOFormProp::MarginTop, FOFormProp::MarginRight, FOFormProp::MarginBottom})
            pProps->SetIntProperty(id, kMarginDefault);
    }
}

// ---- Page setup ----

FOPageSetup CFODataModel::InitialPageSetup() {
    FOPageSetup block;
    block.flags = FOPageSetupFlag::Margins;
    if (FOAppPrinter::HasDefaultSettings()) {
        block.devNames = FOAppPrinter::GetDevNames();
        block.devMode = FOAppPrinter::GetDevMode();
    }
    int nUnit = 0;
    Point size;
    if (GetPaperSizeFromDevMode(block.devMode, nUnit, size))
        block.paperSize = size;
    block.flags = FlagsWithUnit(block.flags, nUnit);
    return block;
}

void CFODataModel::InitPageSetup() {
    m_pageSetup = InitialPageSetup();
}

bool CFODataModel::GetPaperSizeFromDevMode(const std::vector<uint8_t>& devMode, int& nUnit, Point& size) {
    uint32_t fields = 0;
    if (devMode.empty() || !FOBlobReadU32(devMode, FODevMode::OffsetFields, fields))
        return false;
    if ((fields & FODevMode::FieldPaperLength) && (fields & FODevMode::FieldPaperWidth)) {
        int16_t length = 0, width = 0;
        if (!FOBlobReadI16(devMode, FODevMode::OffsetPaperLength, length) ||
            !FOBlobReadI16(devMode, FODevMode::OffsetPaperWidth, width))
            return false;
        nUnit = 8;
        size = Point(width * 10, length * 10); // tenths of a millimetre to hundredths
        return true;
    }
    if (fields & FODevMode::FieldPaperSize) {
        int16_t code = 0, orientation = 0;
        if (!FOBlobReadI16(devMode, FODevMode::OffsetPaperSize, code))
            return false;
        FOBlobReadI16(devMode, FODevMode::OffsetOrientation, orientation);
        Point table;
        FOPaperSizeOfCode(code, nUnit, table);
        if (orientation == FODevMode::Portrait) {
            size = table;
            return true;
        }
        if (orientation == FODevMode::Landscape) {
            size = Point(table.y, table.x);
            return true;
        }
        return false; // the unit is known, the size is not
    }
    return false;
}

int CFODataModel::ConvertMeasure(int nValue, int nFrom, int nTo) {
    if (nFrom == nTo)
        return nValue;
    if (nFrom == 8)
        return SaturateDouble(nValue / 100.0 * 0.03937008 * 1000.0);
    if (nTo == 8)
        return SaturateDouble(nValue / 1000.0 * 25.4 * 100.0);
    return nValue;
}

int CFODataModel::SetUnitScaleMode(int nMode) {
    const int nOld = GetUnitScaleMode();
    if (nMode == nOld)
        return nOld;
    const auto convertPoint = [&](Point& p) {
        p = Point(ConvertMeasure(p.x, nOld, nMode), ConvertMeasure(p.y, nOld, nMode));
    };
    const auto convertRect = [&](Rect& r) {
        r = Rect(ConvertMeasure(r.left, nOld, nMode), ConvertMeasure(r.top, nOld, nMode),
                 ConvertMeasure(r.right, nOld, nMode), ConvertMeasure(r.bottom, nOld, nMode));
    };
    convertPoint(m_pageSetup.paperSize);
    convertRect(m_pageSetup.minMargins);
    convertRect(m_pageSetup.margins);
    m_pageSetup.flags = (m_pageSetup.flags & ~FOPageSetupFlag::UnitMask) | UnitBits(nMode);
    return nOld;
}

bool CFODataModel::SetPaperSize(int nPaperCode) {
    FOPageSetup copy;
    GetPageSetup(copy);
    if (copy.devMode.empty())
        return true;
    // The settings now name their paper by its code alone.
    FOBlobWriteU32(copy.devMode, FODevMode::OffsetFields, FODevMode::FieldPaperSize);
    FOBlobWriteU16(copy.devMode, FODevMode::OffsetPaperSize, static_cast<uint16_t>(nPaperCode));
    int nUnit = 0;
    Point size;
    if (GetPaperSizeFromDevMode(copy.devMode, nUnit, size))
        copy.paperSize = size;
    copy.flags = FlagsWithUnit(copy.flags, nUnit);
    SetPageSetup(copy);
    return true;
}

bool CFODataModel::SetOrientation(int nOrientation) {
    FOPageSetup copy;
    GetPageSetup(copy);
    int16_t current = 0;
    if (!copy.devMode.empty() && (nOrientation == FODevMode::Portrait || nOrientation == FODevMode::Landscape) &&
        FOBlobReadI16(copy.devMode, FODevMode::OffsetOrientation, current) && current != nOrientation) {
        FOBlobWriteU16(copy.devMode, FODevMode::OffsetOrientation, static_cast<uint16_t>(nOrientation));
        copy.paperSize = Point(copy.paperSize.y, copy.paperSize.x);
    }
    SetPageSetup(copy);
    return true;
}

bool CFODataModel::HasPrinter() const {
    return !m_pageSetup.devNames.empty() && FOAppPrinter::PrinterExists(m_pageSetup.devNames);
}

void CFODataModel::ApplyPrinterToApp() {
    FOAppPrinter::SelectPrinter(m_pageSetup.devNames, m_pageSetup.devMode);
}

void CFODataModel::UpdatePrinterSettings() {
    if (!FOAppPrinter::HasDefaultSettings())
        return;
    m_pageSetup.devNames = FOAppPrinter::GetDevNames();
    m_pageSetup.devMode = FOAppPrinter::GetDevMode();
}

void CFODataModel::GetPrinterHandles(FOPageSetup& block) const {
    block.devMode = m_pageSetup.devMode;
    block.devNames = m_pageSetup.devNames;
}

void CFODataModel::GetPageSetup(FOPageSetup& block) {
    if (ValidatePrinter() != 1)
        SetModifiedFlag(true);
    block = m_pageSetup;
}

void CFODataModel::SetPageSetup(const FOPageSetup& block) {
    m_pageSetup = block;
}

int CFODataModel::ValidatePrinter() {
    if (m_pageSetup.devNames.empty()) {
        InitPageSetup();
        return 0;
    }
    if (FOAppPrinter::PrinterExists(m_pageSetup.devNames))
        return 1;
    if (!FOAppPrinter::HasDefaultSettings())
        return 1;
    const std::vector<uint8_t> appNames = FOAppPrinter::GetDevNames();
    if (appNames.empty())
        return 0;
    m_pageSetup.devNames = appNames;
    std::vector<uint8_t> settings = FOAppPrinter::CurrentSettings(appNames);
    if (settings.empty())
        return 0; // the printer cannot be opened: its names, the old settings
    const std::vector<uint8_t>& old = m_pageSetup.devMode;
    if (!old.empty()) {
        // The model's paper and orientation carry over into the printer's current settings.
        int16_t orientation = 0, paper = 0, length = 0, width = 0;
        uint32_t fields = 0;
        FOBlobReadU32(settings, FODevMode::OffsetFields, fields);
        if (FOBlobReadI16(old, FODevMode::OffsetOrientation, orientation) &&
            FOBlobReadI16(old, FODevMode::OffsetPaperSize, paper)) {
            FOBlobWriteU16(settings, FODevMode::OffsetOrientation, static_cast<uint16_t>(orientation));
            FOBlobWriteU16(settings, FODevMode::OffsetPaperSize, static_cast<uint16_t>(paper));
            fields |= FODevMode::FieldOrientation | FODevMode::FieldPaperSize;
        }
        // Length and width only when the old settings give a paper by them: zeros would name a paper of no size.
        if (FOBlobReadI16(old, FODevMode::OffsetPaperLength, length) &&
            FOBlobReadI16(old, FODevMode::OffsetPaperWidth, width) && length > 0 && width > 0) {
            FOBlobWriteU16(settings, FODevMode::OffsetPaperLength, static_cast<uint16_t>(length));
            FOBlobWriteU16(settings, FODevMode::OffsetPaperWidth, static_cast<uint16_t>(width));
            fields |= FODevMode::FieldPaperLength | FODevMode::FieldPaperWidth;
        } else {
            fields &= ~(FODevMode::FieldPaperLength | FODevMode::FieldPaperWidth);
        }
        FOBlobWriteU32(settings, FODevMode::OffsetFields, fields);
    }
    m_pageSetup.devMode = std::move(settings);
    return 0;
}

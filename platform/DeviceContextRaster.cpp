// Rectangles painted with a brush and the block transfers of the device context: every raster operation ends in
// RasterOp, through a composition mode where one does the operation, otherwise pixel by pixel on an image target.
#include "platform/DeviceContext.h"

#include "platform/DeviceContextDetail.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

using detail::DependsOnDestination;
using detail::IsRasterOpMode;

namespace {

// The raster operations that have a composition mode: what each takes (the source, the selected brush, or a fixed
// colour) and how it is laid on the destination. The pattern is laid source-over: a pattern is never copied in Source
// mode.
enum class BltInput { Source, Pattern, Black, White };
struct BltOperation {
    uint32_t rop;
    BltInput input;
    QPainter::CompositionMode mode;
};
constexpr BltOperation kBltOperations[] = {
    {SRCCOPY, BltInput::Source, QPainter::CompositionMode_Source},
    {SRCPAINT, BltInput::Source, QPainter::RasterOp_SourceOrDestination},
    {SRCAND, BltInput::Source, QPainter::RasterOp_SourceAndDestination},
    {SRCINVERT, BltInput::Source, QPainter::RasterOp_SourceXorDestination},
    {SRCERASE, BltInput::Source, QPainter::RasterOp_SourceAndNotDestination},
    {NOTSRCCOPY, BltInput::Source, QPainter::RasterOp_NotSource},
    {NOTSRCERASE, BltInput::Source, QPainter::RasterOp_NotSourceAndNotDestination},
    {MERGEPAINT, BltInput::Source, QPainter::RasterOp_NotSourceOrDestination},
    {PATCOPY, BltInput::Pattern, QPainter::CompositionMode_SourceOver},
    {PATINVERT, BltInput::Pattern, QPainter::RasterOp_SourceXorDestination},
    {DSTINVERT, BltInput::Black, QPainter::RasterOp_NotDestination},
    {BLACKNESS, BltInput::Black, QPainter::CompositionMode_Source},
    {WHITENESS, BltInput::White, QPainter::CompositionMode_Source},
};

QPainter::CompositionMode BltMode(uint32_t rop, bool* usesSource, bool* usesPattern, QColor* fixed) {
    *usesSource = false;
    *usesPattern = false;
    for (const BltOperation& op : kBltOperations) {
        if (op.rop != rop)
            continue;
        *usesSource = op.input == BltInput::Source;
        *usesPattern = op.input == BltInput::Pattern;
        if (op.input == BltInput::Black || op.input == BltInput::White)
            *fixed = op.input == BltInput::Black ? Qt::black : Qt::white;
        return op.mode;
    }
    return QPainter::CompositionMode_Clear; // marker: computed pixel by pixel
}

// One pixel of a ternary raster operation: bit i of the operation's truth table (the third byte of the code) is the
// result for pattern bit P, source bit S, destination bit D with i = 4P + 2S + D.
uint32_t Rop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
    const uint32_t table = (rop >> 16) & 0xFF;
    uint32_t result = 0;
    for (uint32_t i = 0; i < 8; ++i) {
        if (!(table & (1u << i)))
            continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result | 0xFF000000u;
}

} // namespace

// ---- rectangles and block transfers --------------------------------------------------------------------------------

bool DeviceContext::FillRect(const Rect& rect, const Brush& brush) {
    return BrushRect(rect, brush, false);
}

bool DeviceContext::FrameRect(const Rect& rect, const Brush& brush) {
    return BrushRect(rect, brush, true);
}

bool DeviceContext::BrushRect(const Rect& rect, const Brush& brush, bool frameOnly) {
    if (!IsValid())
        return false;
    Rect d = ToDevice(rect);
    d.NormalizeRect();
    QBrush qbrush;
    if (d.IsRectEmpty() || !BrushFor(brush, &qbrush))
        return true;
    PreparePainter();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!frameOnly) {
        m_painter->fillRect(d.ToQRect(), qbrush);
        return true;
    }
    const Size unit = LPtoDPSize(Size(1, 1));
    const int wx = std::min(std::max(1, std::abs(unit.cx)), d.Width());
    const int wy = std::min(std::max(1, std::abs(unit.cy)), d.Height());
    QRegion frame(d.ToQRect());
    frame -= QRegion(d.left + wx, d.top + wy, d.Width() - 2 * wx, d.Height() - 2 * wy);
    for (const QRect& r : frame)
        m_painter->fillRect(r, qbrush);
    return true;
}

bool DeviceContext::InvertRect(const Rect& rect) {
    Rect d = ToDevice(rect);
    d.NormalizeRect();
    return RasterOp(d, nullptr, QRect(), DSTINVERT);
}

bool DeviceContext::PatBlt(int x, int y, int width, int height, uint32_t rop) {
    Rect d = ToDevice(Rect(x, y, x + width, y + height));
    d.NormalizeRect();
    return RasterOp(d, nullptr, QRect(), rop);
}

bool DeviceContext::BitBlt(int x, int y, int width, int height, const DeviceContext& source, int xSrc, int ySrc,
                           uint32_t rop) {
    if (!source.m_image)
        return false;
    Rect d = ToDevice(Rect(x, y, x + width, y + height));
    d.NormalizeRect();
    const Point s = source.ToDevice(xSrc, ySrc);
    return RasterOp(d, source.m_image, QRect(s.x, s.y, d.Width(), d.Height()), rop);
}

bool DeviceContext::StretchBlt(int x, int y, int width, int height, const DeviceContext& source, int xSrc, int ySrc,
                               int widthSrc, int heightSrc, uint32_t rop) {
    if (!source.m_image)
        return false;
    Rect s = source.ToDevice(Rect(xSrc, ySrc, xSrc + widthSrc, ySrc + heightSrc));
    return StretchBlt(x, y, width, height, *source.m_image, s.left, s.top, s.Width(), s.Height(), rop);
}

bool DeviceContext::StretchBlt(int x, int y, int width, int height, const QImage& source, int xSrc, int ySrc,
                               int widthSrc, int heightSrc, uint32_t rop) {
    if (source.isNull())
        return false;
    // Negative sizes mirror, as the platform's stretching does.
    Rect d = ToDevice(Rect(x, y, x + width, y + height));
    const bool mirrorX = (d.Width() < 0) != (widthSrc < 0);
    const bool mirrorY = (d.Height() < 0) != (heightSrc < 0);
    d.NormalizeRect();
    Rect s(xSrc, ySrc, xSrc + widthSrc, ySrc + heightSrc);
    s.NormalizeRect();
    if (!mirrorX && !mirrorY)
        return RasterOp(d, &source, s.ToQRect(), rop);
    const QImage flipped = source.copy(s.ToQRect()).mirrored(mirrorX, mirrorY);
    return RasterOp(d, &flipped, flipped.rect(), rop);
}

// Every block transfer ends here: target in device units, source (if any) an image area stretched onto it.
bool DeviceContext::RasterOp(const Rect& target, const QImage* source, const QRect& sourceRect, uint32_t rop) {
    if (!IsValid())
        return false;
    if (target.IsRectEmpty())
        return true;
    bool usesSource = false, usesPattern = false;
    QColor fixed;
    const QPainter::CompositionMode mode = BltMode(rop, &usesSource, &usesPattern, &fixed);
    const bool rasterOps = m_painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    PreparePainter();

    if (mode != QPainter::CompositionMode_Clear) {
        if (IsRasterOpMode(mode) && !rasterOps)
            return false;
        // Fixed colours are opaque; a pattern is never copied in Source mode.
        m_combinedWithDestination |= DependsOnDestination(mode, !usesSource || (source && !source->hasAlphaChannel()));
        m_painter->setCompositionMode(mode);
        if (usesSource) {
            if (!source || sourceRect.isEmpty())
                return false;
            m_painter->drawImage(target.ToQRect(), *source, sourceRect);
        } else if (usesPattern) {
            QBrush brush;
            if (BrushFor(m_state.brush, &brush))
                m_painter->fillRect(target.ToQRect(), brush);
        } else {
            m_painter->fillRect(target.ToQRect(), fixed);
        }
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }

    // Operations without a composition mode of their own: computed pixel by pixel on an image target.
    if (!m_image)
        return false;
    m_combinedWithDestination = true;
    Rect area;
    if (!area.IntersectRect(target, DeviceBounds()))
        return true;
    const QSize size(area.Width(), area.Height());
    QImage pattern(size, QImage::Format_RGB32);
    pattern.fill(Qt::black);
    {
        QBrush brush;
        if (BrushFor(m_state.brush, &brush)) {
            QPainter p(&pattern);
            p.setBrushOrigin(-area.left, -area.top);
            p.fillRect(pattern.rect(), brush);
        }
    }
    QImage src(size, QImage::Format_RGB32);
    src.fill(Qt::black);
    if (source && !sourceRect.isEmpty()) {
        QPainter p(&src);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QRect(target.left - area.left, target.top - area.top, target.Width(), target.Height()), *source,
                    sourceRect);
    }
    const QImage dst = m_image->copy(area.ToQRect()).convertToFormat(QImage::Format_RGB32);
    QImage result(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const QRgb* pl = reinterpret_cast<const QRgb*>(pattern.constScanLine(y));
        const QRgb* sl = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        const QRgb* dl = reinterpret_cast<const QRgb*>(dst.constScanLine(y));
        QRgb* rl = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            rl[x] = Rop3(rop, pl[x], sl[x], dl[x]);
    }
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->drawImage(QPoint(area.left, area.top), result);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

} // namespace platform

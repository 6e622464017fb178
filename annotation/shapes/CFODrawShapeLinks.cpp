// Hyperlinks, the thumbnail and the hatched selection frame of the draw shape. Nothing in the system reaches these:
// every shape it makes has link action 0, and no command draws thumbnails or the hatched frame.
//
// Design note: the link action and target (1048, 1051) are kept in the style record and travel with it, but acting
// on them is inert. Only a record from elsewhere (the clipboard, which any program can fill) could carry another
// action, and running it would open or execute whatever the record names; so DoLinkAction, OpenLink and
// ShellOpenTarget never open or run anything.
#include "annotation/shapes/CFODrawShape.h"

#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/DeviceContext.h"

#include <QImage>

#include <algorithm>

using platform::DeviceContext;
using platform::Rect;

namespace {

// The shell's result for "not done" (any value of 32 or less is a failure).
constexpr int kShellNotDone = 0;
// A thumbnail source picture is not made larger than this on a side.
constexpr int kMaxThumbnailSource = 8192;
// Dots on one side of the hatched frame at most.
constexpr int64_t kMaxFrameDots = 1 << 16;

void FillPixel(DeviceContext* pDC, int x, int y, platform::COLORREF cr) {
    pDC->FillSolidRect(Rect(x, y, x + 1, y + 1), cr);
}

} // namespace

QString CFODrawShape::GetLinkTarget() const {
    FO_VALUE value;
    const CFOCompProperties* pProps = GetCompProperties();
    return pProps && pProps->GetValue(value, FOProp::LinkTarget) ? value.m_strValue : QString();
}

void CFODrawShape::DoLinkAction() {
    // Inert (see the note at the top of the file): no link action is carried out.
}

bool CFODrawShape::OpenLink(const QString&) {
    return false;
}

int CFODrawShape::ShellOpenTarget(const QString&, int) {
    return kShellNotDone;
}

bool CFODrawShape::FindLinkTarget(QObject*, const QString&, const QString&) {
    // There are no document templates to search or open with.
    return false;
}

bool CFODrawShape::CreateThumbnail(QImage& bitmap, int cx, int cy, platform::COLORREF crBack) {
    if (cx < 1 || cy < 1)
        return false;
    const Rect b = GetBoundRect();
    const int64_t w = int64_t(b.right) - b.left;
    const int64_t h = int64_t(b.bottom) - b.top;
    if (w + 5 > kMaxThumbnailSource || h + 5 > kMaxThumbnailSource)
        return false;

    // The shape is drawn at its own page coordinates, shifted so that its bounds start at the picture's origin.
    QImage source(static_cast<int>(w + 5), static_cast<int>(h + 5), QImage::Format_RGB32);
    {
        DeviceContext dc(&source);
        dc.FillSolidRect(Rect(0, 0, source.width(), source.height()), crBack);
        dc.SetWindowOrg(b.left, b.top);
        PrepareDC(&dc);
        OnDraw(&dc);
        EndDraw(&dc);
    }

    bitmap = QImage(cx, cy, QImage::Format_RGB32);
    DeviceContext dc(&bitmap);
    dc.FillSolidRect(Rect(0, 0, cx, cy), crBack);
    int dw = cx;
    int dh = cy;
    if (h + 4 < w + 4)
        dh = static_cast<int>(double(h + 4) / double(w + 4) * cy);
    else if (w + 4 < h + 4)
        dw = static_cast<int>(double(w + 4) / double(h + 4) * cx);
    dc.StretchBlt((cx - dw) / 2 + 1, (cy - dh) / 2 + 1, dw - 1, dh - 1, source, 0, 0, source.width(), source.height(),
                  platform::SRCCOPY);
    return true;
}

void CFODrawShape::DrawSelectFrame(DeviceContext* pDC, const Rect& rect) {
    const int l = rect.left;
    const int t = rect.top;
    const int r = rect.right;
    const int b = rect.bottom;
    const auto fill = [pDC](int left, int top, int right, int bottom, platform::COLORREF cr) {
        pDC->FillSolidRect(Rect(left, top, right, bottom), cr);
    };
    // Six nested one-pixel outlines make a solid band.
    fill(l - 6, t - 6, r + 6, t, FrameColor);
    fill(l - 6, b, r + 6, b + 6, FrameColor);
    fill(l - 6, t, l, b, FrameColor);
    fill(r, t, r + 6, b, FrameColor);

    const int midx = static_cast<int>((int64_t(l) + r) / 2);
    const int midy = static_cast<int>((int64_t(t) + b) / 2);
    const platform::COLORREF white = 0xFFFFFF;
    fill(l, t - 6, midx - 3, t, white);
    fill(midx + 3, t - 6, r, t, white);
    fill(l, b, midx - 3, b + 6, white);
    fill(midx + 3, b, r, b + 6, white);
    fill(l - 6, t, l, midy - 3, white);
    fill(l - 6, midy + 3, l, b, white);
    fill(r, t, r + 6, midy - 3, white);
    fill(r, midy + 3, r + 6, b, white);

    if ((int64_t(r) + 6) - (int64_t(l) - 6) - 4 > 5) {
        const int64_t steps = std::min<int64_t>((int64_t(r) + 6 - l) / 4, kMaxFrameDots);
        int x = l - 2;
        for (int64_t i = 0; i < steps; ++i, x += 4) {
            FillPixel(pDC, x + 2, t - 4, FrameColor);
            FillPixel(pDC, x, t - 2, FrameColor);
            FillPixel(pDC, x + 2, b + 4, FrameColor);
            FillPixel(pDC, x, b + 2, FrameColor);
        }
    }
    if ((int64_t(b) + 6) - (int64_t(t) - 6) - 4 > 5) {
        const int64_t steps = std::min<int64_t>((int64_t(b) - t + 6) / 4, kMaxFrameDots);
        int y = t - 2;
        for (int64_t i = 0; i < steps; ++i, y += 4) {
            FillPixel(pDC, l - 4, y + 2, FrameColor);
            FillPixel(pDC, l - 2, y, FrameColor);
            FillPixel(pDC, r + 4, y + 2, FrameColor);
            FillPixel(pDC, r + 2, y, FrameColor);
        }
    }
}

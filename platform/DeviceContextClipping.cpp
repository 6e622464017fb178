// The clip of the device context, kept in device units as the platform keeps it, within the surface and within the
// clip of a borrowed painter.
#include "platform/DeviceContext.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

int KindOf(const QRegion& r) {
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// How a region is combined with the clip by SelectClipRgn's modes other than RGN_COPY.
struct CombineMode {
    int mode;
    QRegion (QRegion::*op)(const QRegion&) const;
};
const CombineMode kCombineModes[] = {
    {RGN_AND, &QRegion::intersected},
    {RGN_OR, &QRegion::united},
    {RGN_XOR, &QRegion::xored},
    {RGN_DIFF, &QRegion::subtracted},
};

} // namespace

QRegion DeviceContext::ClipRegion() const {
    QRegion region(DeviceBounds().ToQRect());
    if (m_state.hasClip)
        region &= m_state.clip;
    if (m_hasOuterClip)
        region &= m_outerClip;
    return region;
}

int DeviceContext::IntersectClipRect(int left, int top, int right, int bottom) {
    Rect d = ToDevice(Rect(left, top, right, bottom));
    d.NormalizeRect();
    const QRegion r = d.IsRectEmpty() ? QRegion() : QRegion(d.ToQRect());
    // Without an earlier clip, the new clip starts from the surface rectangle, so a first
    // IntersectClipRect never reaches past the device.
    m_state.clip = m_state.hasClip ? m_state.clip.intersected(r) : r.intersected(DeviceBounds().ToQRect());
    m_state.hasClip = true;
    return KindOf(m_state.clip);
}

// With no clip yet, the surface rectangle is the base, and the rectangle is cut out of it. An
// empty rectangle leaves the base as it is but still sets a clip.
int DeviceContext::ExcludeClipRect(int left, int top, int right, int bottom) {
    Rect d = ToDevice(Rect(left, top, right, bottom));
    d.NormalizeRect();
    const QRegion base = m_state.hasClip ? m_state.clip : QRegion(DeviceBounds().ToQRect());
    m_state.clip = d.IsRectEmpty() ? base : base.subtracted(QRegion(d.ToQRect()));
    m_state.hasClip = true;
    return KindOf(m_state.clip);
}

// A null region is accepted only with RGN_COPY, where it removes the clip. Any other mode with
// null returns RGN_ERROR and changes nothing.
int DeviceContext::SelectClipRgn(const Region* region, int mode) {
    if (!region) {
        if (mode != RGN_COPY)
            return RGN_ERROR;
        m_state.hasClip = false;
        m_state.clip = QRegion();
        return SIMPLEREGION;
    }
    // The combining modes take the whole surface as the old clip when none is set. For example,
    // RGN_DIFF with no clip gives the surface minus the region.
    const QRegion base = m_state.hasClip ? m_state.clip : QRegion(DeviceBounds().ToQRect());
    const QRegion& r = region->ToQRegion();
    if (mode == RGN_COPY) {
        // RGN_COPY keeps the region as given, even beyond the surface. ClipRegion cuts it to the
        // surface and the outer clip whenever it is used.
        m_state.clip = r;
    } else {
        const auto combine = std::find_if(std::begin(kCombineModes), std::end(kCombineModes),
                                          [mode](const CombineMode& c) { return c.mode == mode; });
        // A mode missing from kCombineModes fails before the clip or hasClip is touched.
        if (combine == std::end(kCombineModes))
            return RGN_ERROR;
        m_state.clip = (base.*combine->op)(r);
    }
    m_state.hasClip = true;
    return KindOf(m_state.clip);
}

int DeviceContext::GetClipBox(Rect* rect) const {
    const QRegion region = ClipRegion();
    if (rect) {
        *rect = Rect::FromQRect(region.boundingRect());
        // After DPtoLP the box is normalized, because y-up mapping modes swap its top and bottom.
        DPtoLP(rect);
        rect->NormalizeRect();
    }
    return KindOf(region);
}

Rect DeviceContext::GetDeviceClipBox() const {
    return Rect::FromQRect(ClipRegion().boundingRect());
}

// Only the clip set on this context is reported. The surface bounds and a borrowed painter's clip
// are not part of it.
bool DeviceContext::GetClipRgn(Region* region) const {
    if (!m_state.hasClip)
        return false;
    if (region)
        *region = Region(m_state.clip);
    return true;
}

bool DeviceContext::PtVisible(int x, int y) const {
    const Point p = ToDevice(x, y);
    return ClipRegion().contains(QPoint(p.x, p.y));
}

} // namespace platform

// The clip of the device context, kept in device units as the platform keeps it, within the surface and within the
// clip of a borrowed painter.
#include "platform/DeviceContext.h"

namespace platform {

namespace {

int KindOf(const QRegion& r) {
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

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
    m_state.clip = m_state.hasClip ? m_state.clip.intersected(r) : r.intersected(DeviceBounds().ToQRect());
    m_state.hasClip = true;
    return KindOf(m_state.clip);
}

int DeviceContext::ExcludeClipRect(int left, int top, int right, int bottom) {
    Rect d = ToDevice(Rect(left, top, right, bottom));
    d.NormalizeRect();
    const QRegion base = m_state.hasClip ? m_state.clip : QRegion(DeviceBounds().ToQRect());
    m_state.clip = d.IsRectEmpty() ? base : base.subtracted(QRegion(d.ToQRect()));
    m_state.hasClip = true;
    return KindOf(m_state.clip);
}

int DeviceContext::SelectClipRgn(const Region* region, int mode) {
    if (!region) {
        if (mode != RGN_COPY)
            return RGN_ERROR;
        m_state.hasClip = false;
        m_state.clip = QRegion();
        return SIMPLEREGION;
    }
    const QRegion base = m_state.hasClip ? m_state.clip : QRegion(DeviceBounds().ToQRect());
    const QRegion& r = region->ToQRegion();
    switch (mode) {
    case RGN_AND:
        m_state.clip = base.intersected(r);
        break;
    case RGN_OR:
        m_state.clip = base.united(r);
        break;
    case RGN_XOR:
        m_state.clip = base.xored(r);
        break;
    case RGN_DIFF:
        m_state.clip = base.subtracted(r);
        break;
    case RGN_COPY:
        m_state.clip = r;
        break;
    default:
        return RGN_ERROR;
    }
    m_state.hasClip = true;
    return KindOf(m_state.clip);
}

int DeviceContext::GetClipBox(Rect* rect) const {
    const QRegion region = ClipRegion();
    if (rect) {
        *rect = Rect::FromQRect(region.boundingRect());
        DPtoLP(rect);
        rect->NormalizeRect();
    }
    return KindOf(region);
}

Rect DeviceContext::GetDeviceClipBox() const {
    return Rect::FromQRect(ClipRegion().boundingRect());
}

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

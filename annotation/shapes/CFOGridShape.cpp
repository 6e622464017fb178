#include "annotation/shapes/CFOGridShape.h"

#include "annotation/shapes/FOPropertyIds.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>

using platform::Point;

ORV_IMPLEMENT_SERIAL(CFOGridShape, &CFORectShape::classInfo, FOIUnknown::Schema)

namespace {

Point Between(const Point& a, const Point& b, double t) {
    return Point(int(std::lround(a.x + (double(b.x) - a.x) * t)), int(std::lround(a.y + (double(b.y) - a.y) * t)));
}

// The dividing lines of n equal parts between the edges a0-a1 and b0-b1 (each line from the a edge to the b edge).
// A line whose ends fall on the device pixels of the line before it would draw the same pixels again, so it is left
// out: a grid of many parts drawn small draws no more lines than its edges are pixels long.
void DrawDividers(platform::DeviceContext* pDC, int n, const Point& a0, const Point& a1, const Point& b0,
                  const Point& b1) {
    const int parts = std::min(n, CFOGridShape::MaxDividers + 1);
    Point drawn[2];
    for (int i = 1; i < parts; ++i) {
        const double t = double(i) / parts;
        const Point line[2] = {Between(a0, a1, t), Between(b0, b1, t)};
        Point device[2] = {line[0], line[1]};
        pDC->LPtoDP(device, 2);
        if (i > 1 && device[0] == drawn[0] && device[1] == drawn[1])
            continue;
        drawn[0] = device[0];
        drawn[1] = device[1];
        pDC->Polyline(line, 2);
    }
}

} // namespace

CFOGridShape::CFOGridShape() {
    SetStyleInt(FOProp::ShapeType, KitType);
}

CFOGridShape::CFOGridShape(const CFOGridShape& source)
    : CFORectShape(source), m_nRows(source.m_nRows), m_nColumns(source.m_nColumns), m_layout(source.m_layout) {}

CFOGridShape::~CFOGridShape() = default;

CFODrawShape* CFOGridShape::Clone() const {
    return new CFOGridShape(*this);
}

void CFOGridShape::Serialize(platform::Archive& ar) {
    SerializeAtomic(
        ar, [this](platform::Archive& a) { CFORectShape::Serialize(a); },
        [this](platform::Archive& a) {
            if (a.IsStoring()) {
                a << m_nRows << m_nColumns << m_layout[0] << m_layout[1] << m_layout[2];
                return;
            }
            int32_t nRows = 0;
            int32_t nColumns = 0;
            std::array<int32_t, 3> layout{};
            a >> nRows >> nColumns >> layout[0] >> layout[1] >> layout[2];
            m_nRows = nRows;
            m_nColumns = nColumns;
            m_layout = layout;
        });
}

void CFOGridShape::Create(const platform::Rect& rect, int nRows, int nColumns, const QString& caption) {
    m_nRows = nRows;
    m_nColumns = nColumns;
    CFORectShape::Create(rect, caption);
}

int CFOGridShape::GetLayoutValue(int nIndex) const {
    return nIndex >= 0 && nIndex < int(m_layout.size()) ? m_layout[size_t(nIndex)] : 0;
}

void CFOGridShape::SetLayoutValue(int nIndex, int nValue) {
    if (nIndex >= 0 && nIndex < int(m_layout.size()))
        m_layout[size_t(nIndex)] = nValue;
}

void CFOGridShape::DrawBody(platform::DeviceContext* pDC) {
    CFORectShape::DrawBody(pDC);
    if (m_nPointCount != 4)
        return;
    const Point* p = m_points.data();
    // Rows divide the left (0-3) and right (1-2) edges; columns the top (0-1) and bottom (3-2) edges.
    DrawDividers(pDC, m_nRows, p[0], p[3], p[1], p[2]);
    DrawDividers(pDC, m_nColumns, p[0], p[1], p[3], p[2]);
}

void CFOGridShape::DrawBodyAlt(platform::DeviceContext* pDC) {
    CFOGridShape::DrawBody(pDC);
}

// The page's ink: pen strokes written with a stylus, kept by the page model (CExtDataModel::GetInk) so that ink
// belongs to the page. A stroke is a list of points in canvas units with the pen's pressure at each, drawn in its
// colour with its width scaled by the pressure. Drawing goes through the context's mapping, so ink scales with the
// view's zoom and stays on its spot of the picture when the view scrolls.
//
// Ink is not part of the undo history and is never stored. Counts are bounded: a stroke keeps at most MaxPoints
// points and the page at most MaxStrokes strokes; beyond that points and strokes are refused.
//
// User-interface thread only.
#pragma once

#include "platform/DeviceContext.h"
#include "platform/Geometry.h"

#include <QPointF>
#include <QVector>

#include <set>

struct InkStroke {
    QVector<QPointF> points;  // canvas units
    QVector<float> pressures; // 0..1, one per point
    platform::COLORREF color = 0;
    float width = 1.0f; // canvas units at full pressure
};

class CInkStrokes {
public:
    static constexpr int MaxPoints = 100000;
    static constexpr int MaxStrokes = 10000;

    int GetCount() const { return int(m_strokes.size()); }
    const InkStroke& GetAt(int i) const { return m_strokes[i]; }
    // Appends a stroke with at least one point; false (nothing kept) for an empty stroke or a full page.
    bool AddStroke(InkStroke stroke);
    // Adds a point to a stroke; false for no such stroke or a full stroke.
    bool AppendPoint(int stroke, const QPointF& point, float pressure);
    // Moves the strokes by the offset (canvas units).
    void OffsetStrokes(const std::set<int>& strokes, const QPointF& offset);
    // The strokes passing within the radius (canvas units) of the point, in drawing order.
    std::set<int> HitTestCircle(const QPointF& center, double radius) const;
    // The bounds of the strokes (canvas units, grown by half the pen width, rounded outwards); empty for none.
    platform::Rect GetBounds(const std::set<int>& strokes) const;
    // Deletes the strokes; the selection forgets them.
    void DeleteStrokes(const std::set<int>& strokes);
    void DeleteAll();

    // The selected strokes (Select All, or the strokes around a select-mode gesture).
    const std::set<int>& GetSelection() const { return m_selection; }
    void SetSelection(std::set<int> selection);
    void SelectAll();

    // Draws every stroke through the context's mapping.
    void Draw(platform::DeviceContext* pDC) const;
    // One stroke (also a stroke still being written, which is not in the list).
    static void DrawStroke(platform::DeviceContext* pDC, const InkStroke& stroke);

private:
    QVector<InkStroke> m_strokes;
    std::set<int> m_selection;
};

// A page of mixed annotation shapes for the benchmarks: rectangles, ellipses, lines with arrow ends, 200-point pen
// strokes, highlighter strokes and text shapes spread over a 1920x1080 page by a fixed pseudo-random sequence, so that
// every run lays out the same page, and made through the model the way the drawing tools make them.
#pragma once

#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/Geometry.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace benchpage {

using platform::Point;
using platform::Rect;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kStrokePoints = 200;
constexpr int kPenWidth = 3;
constexpr int kOutlineWidth = 2;
constexpr int kHighlightHalfWidth = 8;

// One figure of the page, in the numbers both sides draw and store.
struct Figure {
    enum Kind { Rectangle, Ellipse, Arrow, Pen, Highlighter, Text, KindCount };
    Kind kind = Rectangle;
    Rect box;
    std::vector<Point> points; // the line's two ends or a stroke's points
    QString text;
};

// A small fixed generator, so that every run lays out the same page.
struct Random {
    uint32_t state = 12345;
    int Next(int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(n));
    }
};

inline std::vector<Figure> MakeFigures(int n) {
    Random rnd;
    std::vector<Figure> figures;
    figures.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        Figure f;
        f.kind = Figure::Kind(i % Figure::KindCount);
        const int x = 20 + rnd.Next(kWidth - 340);
        const int y = 20 + rnd.Next(kHeight - 240);
        f.box = Rect(x, y, x + 40 + rnd.Next(260), y + 30 + rnd.Next(180));
        switch (f.kind) {
        case Figure::Arrow:
            f.points = {Point(x, y), Point(f.box.right, f.box.bottom)};
            break;
        case Figure::Pen:
        case Figure::Highlighter: {
            int px = x, py = y;
            for (int k = 0; k < kStrokePoints; ++k) {
                f.points.emplace_back(px, py);
                px = std::clamp(px + 1 + rnd.Next(4), 0, kWidth - 1);
                py = std::clamp(py + rnd.Next(7) - 3, 0, kHeight - 1);
            }
            break;
        }
        case Figure::Text:
            f.text = QStringLiteral("Note %1").arg(i);
            break;
        default:
            break;
        }
        figures.push_back(std::move(f));
    }
    return figures;
}

inline void SetInt(CFODrawShape* pShape, int nPropId, int v) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Int;
    value.m_nValue = v;
    pShape->SetPropValue(nPropId, value);
}

inline void SetText(CFODrawShape* pShape, const QString& text) {
    FO_VALUE value;
    value.m_nType = FOValueKind::String;
    value.m_strValue = text;
    pShape->SetPropValue(FOProp::Caption, value);
}

// Every figure made the way the tools make it: one undoable step each through the model, on its page as it is.
inline bool AddFigures(CFODataModel& model, const std::vector<Figure>& figures) {
    for (const Figure& f : figures) {
        bool ok = false;
        switch (f.kind) {
        case Figure::Rectangle:
            ok = model.CreateShape(FOShapeType::Rect, f.box, QString());
            break;
        case Figure::Ellipse:
            ok = model.CreateShape(FOShapeType::Ellipse, f.box, QString());
            break;
        case Figure::Text:
            ok = model.CreateShape(FOShapeType::Static, f.box, QString());
            break;
        case Figure::Arrow:
            ok = model.CreateLine(FOShapeType::Line, f.points.data(), int(f.points.size()), true);
            break;
        case Figure::Pen:
            ok = model.CreateFreeLine(FOShapeType::FreeLine, f.points, false);
            break;
        case Figure::Highlighter:
            ok = model.CreatePaintLine(FOShapeType::PaintLine, CFOPaintLineShape::FlatTip, f.points,
                                       kHighlightHalfWidth);
            break;
        default:
            break;
        }
        if (!ok)
            return false;
        CFODrawShape* pShape = model.GetShapes().GetTail();
        switch (f.kind) {
        case Figure::Pen:
            SetInt(pShape, FOProp::LineWidth, kPenWidth);
            break;
        case Figure::Highlighter:
            break;
        case Figure::Text:
            SetText(pShape, f.text);
            break;
        default:
            SetInt(pShape, FOProp::LineWidth, kOutlineWidth);
            break;
        }
    }
    return true;
}

// The figures on a page of kWidth x kHeight.
inline bool Build(CFODataModel& model, const std::vector<Figure>& figures) {
    model.SetFormRect(Rect(0, 0, kWidth, kHeight));
    return AddFigures(model, figures);
}

} // namespace benchpage

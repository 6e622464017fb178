// Writes the seed corpora and the regression records of the fuzz targets with the project's own writers:
//   fuzz_seeds FOLDER     (normally tests/fuzz: FOLDER/corpus/<target>/ and FOLDER/regressions/<target>/)
// Seeds are small valid records, one per class a reader can create. Regression records are the inputs that once
// cost unbounded time or memory or reached undefined behaviour: shapes and documents with far coordinates (refused
// beyond the coordinate bound, drawn in bounded work within it), and groups whose members are no shapes. The stroke
// target's seeds are cases of its own byte form (StrokeCompare.h's Encode), its regression records the figures whose
// dashes were once laid off near the device's edge; the inputs libFuzzer found are kept beside them as they came. Run
// it again after a record format changes.
#include "FuzzSupport.h"
#include "StrokeCompare.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/CFOMultiPageModel.h"
#include "annotation/model/CFOMultiPageModelManager.h"
#include "annotation/model/CFOPageProperties.h"
#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOGridShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPolygonShape.h"
#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFODimLineShape.h"
#include "annotation/shapes/CFOImageShape.h"
#include "annotation/shapes/CFOFreeLineShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFORoundRectShape.h"
#include "annotation/shapes/CFOTabShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOEndObjectKinds.h"
#include "annotation/shapes/FOFillPainters.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"
#include "shared/COptions.h"
#include "tests/support/ForeignMembersGroup.h"
#include "viewer/CRectNumberShape.h"
#include "viewer/ViewerClasses.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using platform::Archive;
using platform::Point;
using platform::Rect;

namespace {

QString g_root;

void Save(const QString& kind, const QString& target, const QString& name, const QByteArray& bytes) {
    const QString folder = g_root + "/" + kind + "/" + target;
    QDir().mkpath(folder);
    QFile file(folder + "/" + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

QByteArray ObjectRecord(platform::SerializableObject* object) {
    Archive ar;
    ar.WriteObject(object);
    return ar.Bytes();
}

FO_VALUE IntValue(int v) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Int;
    value.m_nValue = v;
    return value;
}

// Every shape class, made as the canvas makes it, inside the drawing targets' surface.
std::vector<std::pair<QString, std::function<CFODrawShape*()>>> ShapeMakers() {
    const Rect box(8, 8, 72, 56);
    const auto made = [box](CFODrawShape* shape) {
        shape->Create(box, QStringLiteral("Text"));
        return shape;
    };
    return {
        {"rect", [=] { return made(new CFORectShape); }},
        {"roundrect", [=] { return made(new CFORoundRectShape); }},
        {"ellipse", [=] { return made(new CFOEllipseShape); }},
        {"text", [=] { return made(new CFOStaticShape); }},
        {"line", [=] { return made(new CFOLineShape); }},
        {"freeline", [=] { return made(new CFOFreeLineShape); }},
        {"polygon",
         [=] {
             auto* polygon = new CFOPolygonShape;
             made(polygon);
             polygon->SetPointsFromArray({{8, 56}, {40, 8}, {72, 56}});
             return polygon;
         }},
        {"bezierline",
         [=] {
             auto* curve = new CFOBezierLineShape;
             made(curve);
             curve->SetPointsFromArray({{8, 56}, {8, 8}, {72, 8}, {72, 56}});
             curve->SetEndArrowType(3);
             return curve;
         }},
        {"dimline",
         [=] {
             auto* line = new CFODimLineShape;
             made(line);
             line->SetExtensionLength(12);
             line->SetStartArrowType(3);
             return line;
         }},
        {"closebezier",
         [=] {
             auto* curve = new CFOCloseBezierShape;
             made(curve);
             curve->SetPointsFromArray({{8, 56}, {8, 8}, {72, 8}, {72, 56}});
             return curve;
         }},
        {"paintline", [=] { return made(new CFOPaintLineShape); }},
        {"image",
         [=] {
             auto* image = new CFOImageShape;
             made(image);
             QImage picture(16, 12, QImage::Format_RGB32);
             picture.fill(qRgb(255, 255, 255));
             picture.setPixel(3, 4, qRgb(10, 20, 30));
             image->SetBitmap(picture, 0xFFFFFF);
             return image;
         }},
        {"tab",
         [=] {
             auto* tab = new CFOTabShape;
             made(tab);
             tab->AddPage(QStringLiteral("Page1"), QStringLiteral("Page1"));
             tab->AddPage(QStringLiteral("Page2"), QStringLiteral("Page2"));
             return tab;
         }},
        {"group",
         [=] {
             auto* group = new CFOGroupShape;
             group->AddMember(made(new CFORectShape));
             auto* line = new CFOLineShape;
             line->Create(Rect(20, 20, 60, 40), QString());
             group->AddMember(line);
             return group;
         }},
        {"composite",
         [=] {
             auto* composite = new CFOCompositeShape;
             composite->AddMember(made(new CFORectShape));
             composite->CreatePortAt(0, 0.5);
             return composite;
         }},
        {"grid",
         [=] {
             auto* grid = new CFOGridShape;
             grid->Create(Rect(8, 8, 72, 56), 3, 4, QString());
             grid->SetLayoutValue(1, 5);
             return grid;
         }},
        {"link",
         [=] {
             auto* link = new CFOCornerLinkShape;
             link->SetPointsFromArray({{8, 8}, {72, 56}});
             link->SetStartPortName(QStringLiteral("start"));
             link->SetEndPortName(QStringLiteral("end"));
             link->SetEndArrowType(3);
             return link;
         }},
    };
}

// The shape's points become the given ones (the transform the identity), its area rebuilt.
void PlaceAt(CFODrawShape* shape, const std::vector<Point>& points) {
    shape->SetPointsPtr(points.data(), static_cast<int>(points.size()));
    shape->UpdateArea();
}

std::vector<Point> Box(int64_t l, int64_t t, int64_t r, int64_t b) {
    return {Point(int32_t(l), int32_t(t)), Point(int32_t(r), int32_t(t)), Point(int32_t(r), int32_t(b)),
            Point(int32_t(l), int32_t(b))};
}

// The ellipse's 13 Bezier points for the box.
std::vector<Point> EllipseAround(const Rect& box) {
    CFOEllipseShape ellipse;
    ellipse.Create(box, QString());
    std::vector<Point> points(ellipse.GetPoints(), ellipse.GetPoints() + ellipse.GetPointCount());
    return points;
}

void WriteShapeSeeds() {
    for (const auto& [name, make] : ShapeMakers()) {
        CFODrawShape* shape = make();
        Save("corpus", "shape", name, ObjectRecord(shape));
        delete shape;
    }
    // A gradient-filled rectangle and a text with bullets reach the clipped fills and the marks.
    CFORectShape gradient;
    gradient.Create(Rect(8, 8, 72, 56), QString());
    gradient.SetPropValue(FOProp::FillType, IntValue(FO_FILL_FIRST_GRADIENT));
    Save("corpus", "shape", "rect-gradient", ObjectRecord(&gradient));
    CFOStaticShape bullets;
    bullets.Create(Rect(8, 8, 120, 90), QStringLiteral("one\r\ntwo"));
    bullets.SetPropValue(FOProp::BulletType, IntValue(3));
    Save("corpus", "shape", "text-bullets", ObjectRecord(&bullets));
}

// The clipboard's private record: every shape class in one record, and a record of one shape.
void WriteClipboardSeeds() {
    CFOCompList all;
    for (const auto& [name, make] : ShapeMakers()) {
        CFODrawShape* shape = make();
        all.AddTail(shape);
        if (name == "rect") {
            CFOCompList one;
            one.AddTail(shape);
            Save("corpus", "clipboard", "rect", FOWriteShapeRecord(one));
        }
    }
    Save("corpus", "clipboard", "all-shapes", FOWriteShapeRecord(all));
}

constexpr int64_t kBound = platform::MaxCoordinate;
constexpr int64_t kFar = 2000000000; // beyond the bound, within int

QByteArray ReplaceInts(QByteArray bytes, const std::vector<int32_t>& from, const std::vector<int32_t>& to);

// Each record: beyond the bound it is refused; at the bound it loads and draws in bounded work.
void WriteShapeRegressions() {
    // An ellipse flattened into one hit-area piece per point, twice a load.
    CFOEllipseShape ellipse;
    ellipse.Create(Rect(8, 8, 72, 56), QString());
    PlaceAt(&ellipse, EllipseAround(Rect(int32_t(-kFar), int32_t(-kFar), int32_t(kFar), int32_t(kFar))));
    Save("regressions", "shape", "ellipse-far", ObjectRecord(&ellipse));
    PlaceAt(&ellipse, EllipseAround(Rect(int32_t(-kBound), int32_t(-kBound), int32_t(kBound), int32_t(kBound))));
    Save("regressions", "shape", "ellipse-at-bound", ObjectRecord(&ellipse));

    // A text shape whose clip region grew with its extent.
    CFOStaticShape text;
    text.Create(Rect(8, 8, 72, 56), QStringLiteral("far"));
    text.SetPropValue(FOProp::BulletType, IntValue(8));
    PlaceAt(&text, Box(-kFar, -kFar, kFar, kFar));
    Save("regressions", "shape", "text-far", ObjectRecord(&text));
    PlaceAt(&text, Box(-kBound, -kBound, kBound, kBound));
    Save("regressions", "shape", "text-at-bound", ObjectRecord(&text));
    PlaceAt(&text, Box(kBound - 64, kBound - 64, kBound, kBound));
    Save("regressions", "shape", "text-at-far-corner", ObjectRecord(&text));

    // A gradient-filled rectangle whose clip mask was the size of the shape.
    CFORectShape gradient;
    gradient.Create(Rect(8, 8, 72, 56), QString());
    gradient.SetPropValue(FOProp::FillType, IntValue(FO_FILL_FIRST_GRADIENT));
    PlaceAt(&gradient, Box(0, 0, 40000, 40000));
    Save("regressions", "shape", "gradient-40000", ObjectRecord(&gradient));
    PlaceAt(&gradient, Box(-kBound, -kBound, kBound, kBound));
    Save("regressions", "shape", "gradient-at-bound", ObjectRecord(&gradient));
    PlaceAt(&gradient, Box(-kFar, -kFar, kFar, kFar));
    Save("regressions", "shape", "gradient-far", ObjectRecord(&gradient));

    // A line whose end is the base class, which keeps the outline it was given: the outline joined the line's area,
    // and the position rectangle a paste rebuilt from it was refused once saved.
    CFOLineShape line;
    line.Create(Rect(8, 8, 72, 56), QString());
    auto* end = new CFOBaseEndObject;
    const std::vector<int32_t> outline{1234561, 1234562, 1234563, 1234564};
    const Point outlinePoints[] = {{outline[0], outline[1]}, {outline[2], outline[3]}};
    end->SetPointsPtr(outlinePoints, 2);
    line.SetEndEndObject(end);
    const int32_t outlineBound = CFOBaseEndObject::MaxOutline;
    Save("regressions", "shape", "line-base-end-outline-far",
         ReplaceInts(ObjectRecord(&line), outline, {int32_t(kFar), int32_t(-kFar), outlineBound + 1, 0}));
    Save("regressions", "shape", "line-base-end-outline-at-bound",
         ReplaceInts(ObjectRecord(&line), outline, {outlineBound, -outlineBound, -outlineBound, outlineBound}));

    // A grid of a dashed pen 3 wide with the most rows and columns it draws, its dividers about 312,000 units long:
    // every divider was dashed over its whole length at every draw, also off the surface. Once across the surface and
    // once from a corner far from the origin.
    CFOGridShape grid;
    grid.Create(Rect(8, 8, 72, 56), CFOGridShape::MaxDividers, CFOGridShape::MaxDividers, QString());
    grid.SetPropValue(FOProp::LineWidth, IntValue(3));
    grid.SetPropValue(FOProp::LineStyle, IntValue(platform::PS_DASHDOTDOT));
    PlaceAt(&grid, Box(-310000, -310000, 2000, 2000));
    Save("regressions", "shape", "grid-dashed-long-dividers", ObjectRecord(&grid));
    PlaceAt(&grid, Box(kBound - 312000, -kBound, kBound, -kBound + 312000));
    Save("regressions", "shape", "grid-dashed-long-dividers-far-corner", ObjectRecord(&grid));

    // A rounded rectangle whose corner rectangle, from which a corner drag rebuilds the outline, is far beyond the
    // bound.
    CFORoundRectShape round;
    round.Create(Rect(8, 8, 408, 408), QString());
    const Rect& c = round.GetCornerRect();
    Save("regressions", "shape", "roundrect-corner-far",
         ReplaceInts(ObjectRecord(&round), {c.left, c.top, c.right, c.bottom},
                     {int32_t(-kFar), int32_t(-kFar), int32_t(kFar), int32_t(kFar)}));
}

// The bytes with every run of the four little-endian int32 values from replaced by those of to.
QByteArray ReplaceInts(QByteArray bytes, const std::vector<int32_t>& from, const std::vector<int32_t>& to) {
    const auto pack = [](const std::vector<int32_t>& values) {
        Archive ar;
        for (int32_t v : values)
            ar << v;
        return ar.Bytes();
    };
    const QByteArray needle = pack(from);
    if (!bytes.contains(needle)) {
        std::fprintf(stderr, "the record does not hold the values to replace\n");
        std::exit(1);
    }
    return bytes.replace(needle, pack(to));
}

// A numbered marker without points whose stored position rectangle is far beyond the bound: its label was centred in
// it with sums past the int range.
void WriteViewerShapeRegressions() {
    RegisterViewerClasses();
    CRectNumberShape marker;
    marker.Create(Rect(8, 8, 44, 44), QString());
    marker.SetLabel(QStringLiteral("7"));
    marker.SetPointsPtr(nullptr, 0);
    const Rect& r = marker.GetPositionRect();
    Save("regressions", "viewershape", "marker-without-points-position-far",
         ReplaceInts(ObjectRecord(&marker), {r.left, r.top, r.right, r.bottom},
                     {int32_t(-kFar), int32_t(-kFar), int32_t(kFar), int32_t(kFar)}));
}

void WriteStyleSeeds() {
    CFOCompProperties style;
    Save("corpus", "style", "style", ObjectRecord(&style));
    CFOFormProperties form;
    Save("corpus", "style", "form", ObjectRecord(&form));
    CFOPageProperties page;
    Save("corpus", "style", "page", ObjectRecord(&page));
}

void WriteLineEndSeeds() {
    for (int kind = 1; kind < FOEndObjectKindCount; kind += 4) {
        CFOBaseEndObject* end = FOCreateEndObject(kind);
        if (!end)
            continue;
        Save("corpus", "lineend", QStringLiteral("kind%1").arg(kind), ObjectRecord(end));
        delete end;
    }
}

QByteArray ModelRecord(CFODataModel& model) {
    Archive ar;
    model.Serialize(ar);
    return ar.Bytes();
}

void WriteModelSeeds() {
    CFODataModel model;
    Save("corpus", "model", "empty", ModelRecord(model));
    for (const auto& [name, make] : ShapeMakers())
        if (name == "rect" || name == "text" || name == "line")
            model.AddShape(make());
    Save("corpus", "model", "three-shapes", ModelRecord(model));

    // Two rectangles joined by a link: read back, the link finds its ports by name.
    CFODataModel linked;
    CFORectShape* ends[2] = {new CFORectShape, new CFORectShape};
    ends[0]->Create(Rect(8, 8, 40, 40), QString());
    ends[1]->Create(Rect(80, 8, 120, 40), QString());
    for (CFORectShape* end : ends)
        linked.AddShape(end);
    linked.CreateLink(CFOLinkShape::ShapeType, {}, ends[0]->GetPortAt(0), ends[1]->GetPortAt(0), 1);
    Save("corpus", "model", "linked", ModelRecord(linked));

    // Far ellipses in one document: refused as a whole; at the bound, loaded and drawn in bounded work.
    for (const int64_t extent : {kFar, kBound}) {
        CFODataModel many;
        for (int i = 0; i < 8; ++i) {
            auto* ellipse = new CFOEllipseShape;
            ellipse->Create(Rect(8, 8, 72, 56), QString());
            PlaceAt(ellipse, EllipseAround(Rect(int32_t(-extent + i), int32_t(-extent), int32_t(extent), int32_t(extent))));
            many.AddShape(ellipse);
        }
        Save("regressions", "model", extent == kFar ? "ellipses-far" : "ellipses-at-bound", ModelRecord(many));
    }

    // Page margins far beyond the bound, with the margin lines shown: the margin rectangle was computed with sums
    // past the int range when the background was drawn.
    CFODataModel margins;
    CFOFormProperties* form = margins.GetFormProperties();
    form->SetMarginLines(true);
    const std::vector<int32_t> marks{1234561, 1234562, 1234563, 1234564};
    const int ids[] = {FOFormProp::MarginLeft, FOFormProp::MarginTop, FOFormProp::MarginRight, FOFormProp::MarginBottom};
    for (int i = 0; i < 4; ++i)
        form->SetValue(ids[i], IntValue(marks[size_t(i)]));
    Save("regressions", "model", "margins-far",
         ReplaceInts(ModelRecord(margins), marks,
                     {int32_t(kFar), int32_t(-kFar), int32_t(-kFar), int32_t(kFar)}));

    // A canvas whose corners are at the bound on either side: it loaded twice the bound wide and high and was stored
    // so, and that record was refused. Page counts far beyond any canvas, read as they came.
    CFODataModel canvas;
    const std::vector<int32_t> canvasRect{0, 0, 1234565, 1234566};
    const std::vector<int32_t> counts{1234565, 1234566, 1234567, 1234568};
    canvas.SetFormRect(Rect(canvasRect[0], canvasRect[1], canvasRect[2], canvasRect[3]));
    canvas.SetPagesAcross(counts[2]);
    canvas.SetPagesDown(counts[3]);
    Save("regressions", "model", "canvas-corners-at-bound",
         ReplaceInts(ModelRecord(canvas), canvasRect,
                     {int32_t(-kBound), int32_t(-kBound), int32_t(kBound), int32_t(kBound)}));
    Save("regressions", "model", "page-counts-far",
         ReplaceInts(ModelRecord(canvas), counts, {counts[0], counts[1], INT32_MAX, INT32_MIN}));
}

void WriteManagerSeeds() {
    CFOMultiPageModelManager manager;
    CFOMultiPageModel* first = manager.AddNewModel(QString());
    manager.AddNewModel(QString());
    if (first)
        first->AddShape(ShapeMakers().front().second());
    Archive ar;
    manager.Serialize(ar);
    Save("corpus", "manager", "two-pages", ar.Bytes());
}

// Groups whose member lists hold objects of the shape family that are no shapes (two line ends; a rectangle, then two
// areas), in every record a group comes in: the reader took them, and the group used them as shapes at once.
void WriteForeignMemberRegressions() {
    const auto lineEnds = [] { return new ForeignMembersGroup({new CFOBaseEndObject, new CFOBaseEndObject}); };
    for (const char* target : {"shape", "viewershape"}) {
        ForeignMembersGroup* group = lineEnds();
        Save("regressions", target, "group-holds-two-line-ends", ObjectRecord(group));
        delete group;
    }
    auto* rect = new CFORectShape;
    rect->Create(Rect(8, 8, 40, 40), QString());
    ForeignMembersGroup* areas = new ForeignMembersGroup({rect, new CFOArea, new CFOArea});
    Save("regressions", "shape", "group-holds-a-rectangle-and-two-areas", ObjectRecord(areas));
    delete areas;

    CFOCompList clip;
    clip.AddTail(lineEnds());
    Save("regressions", "clipboard", "group-holds-two-line-ends", FOWriteShapeRecord(clip));
    CFODataModel page;
    page.AddShape(lineEnds());
    Save("regressions", "model", "group-holds-two-line-ends", ModelRecord(page));
    CFOMultiPageModelManager document;
    document.AddNewModel(QString())->AddShape(lineEnds());
    Archive ar;
    document.Serialize(ar);
    Save("regressions", "manager", "group-holds-two-line-ends", ar.Bytes());
}

void WriteOptionsSeeds() {
    COptions options;
    Archive ar;
    options.Serialize(ar);
    Save("corpus", "options", "defaults", ar.Bytes());
}

void WriteTextFileSeeds() {
    Save("corpus", "ini", "config", "[Main]\r\nLanguage=1031\r\n; comment\r\n[Other]\r\nKey = \"quoted\"\r\n");
    Save("corpus", "ini", "utf16", QByteArray("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0v\0\0", 20));
    Save("corpus", "points", "three", "3\n10,20\nword\n-30,40\n50,60\n");
    Save("corpus", "points", "short", " +4\r\n1,1\r\n2,x\r\n");
    Save("corpus", "points", "far", "2\n99999999999,-99999999999\n-2147483648,2147483647\n");
    // A count far beyond the lines: the shape takes the bound, never the count.
    Save("regressions", "points", "huge-count", "2000000000\n1,2\n");
    Save("corpus", "language", "german",
         "[Language]\r\nLanguage=1031\r\nFontName=Sans\r\nFontSize=9\r\n[Text]\r\nTitle=Titel\r\n"
         "About=Zeile 1\\nZeile 2\r\n[String]\r\n1=Eins\r\n2=Erster Teil\\nZweiter Teil\r\n[100]\r\n0=Dialog\r\n");
}

// The stroke comparison's case as its bytes.
void SaveStroke(const QString& kind, const QString& name, const fuzz::stroke::Case& c) {
    std::string bytes;
    if (!fuzz::stroke::Encode(c, &bytes)) {
        std::fprintf(stderr, "stroke case %s cannot be written\n", qPrintable(name));
        std::exit(1);
    }
    Save(kind, "stroke", name, QByteArray(bytes.data(), qsizetype(bytes.size())));
}

fuzz::stroke::Figure StrokeFigure(fuzz::stroke::Figure::Kind kind, std::vector<Point> points,
                                  std::vector<uint8_t> types = {}) {
    fuzz::stroke::Figure f;
    f.kind = kind;
    f.points = std::move(points);
    f.types = std::move(types);
    return f;
}

fuzz::stroke::Figure StrokeBox(fuzz::stroke::Figure::Kind kind, const Rect& box) {
    fuzz::stroke::Figure f;
    f.kind = kind;
    f.box = box;
    return f;
}

// Every pen style, cap and join, one-pixel, plain and extended pens, mix modes and backgrounds, on lines and curves,
// open and closed figures, rectangles and ellipses inside, across and beside a small device.
void WriteStrokeSeeds() {
    using fuzz::stroke::Figure;
    using platform::Pen;
    constexpr platform::COLORREF kRed = 0x0000FF;
    const auto ext = [&](int style, int cap, int join, int width, std::vector<uint32_t> dashes = {}) {
        return Pen::CreateExt(platform::PS_GEOMETRIC | style | cap | join, width, kRed, std::move(dashes));
    };
    using namespace platform;
    struct Seed {
        const char* name;
        Pen pen;
        int rop2;
        int bkMode;
    };
    const Seed pens[] = {
        {"solid-1", Pen::Create(PS_SOLID, 1, kRed), R2_COPYPEN, TRANSPARENT},
        {"dash-1", Pen::Create(PS_DASH, 1, kRed), R2_COPYPEN, OPAQUE},
        {"solid-6-plain", Pen::Create(PS_SOLID, 6, kRed), R2_XORPEN, TRANSPARENT},
        {"dash-5-flat-miter", ext(PS_DASH, PS_ENDCAP_FLAT, PS_JOIN_MITER, 5), R2_COPYPEN, OPAQUE},
        {"dot-3-square-bevel", ext(PS_DOT, PS_ENDCAP_SQUARE, PS_JOIN_BEVEL, 3), R2_NOTXORPEN, TRANSPARENT},
        {"dashdot-7-round", ext(PS_DASHDOT, PS_ENDCAP_ROUND, PS_JOIN_ROUND, 7), R2_COPYPEN, TRANSPARENT},
        {"dashdotdot-12-flat-bevel", ext(PS_DASHDOTDOT, PS_ENDCAP_FLAT, PS_JOIN_BEVEL, 12), R2_MERGEPEN, OPAQUE},
        {"user-9-square-miter", ext(PS_USERSTYLE, PS_ENDCAP_SQUARE, PS_JOIN_MITER, 9, {6, 4, 1, 4}), R2_COPYPEN,
         OPAQUE},
        {"user-offset-4-flat-round", ext(PS_USERSTYLE, PS_ENDCAP_FLAT, PS_JOIN_ROUND, 4, {0, 5, 12, 7}), R2_BLACK,
         TRANSPARENT},
        {"solid-40-square-miter", ext(PS_SOLID, PS_ENDCAP_SQUARE, PS_JOIN_MITER, 40), R2_COPYPEN, TRANSPARENT},
    };
    const std::vector<Figure> figures = {
        StrokeFigure(Figure::Kind::Polyline, {{-30, 10}, {40, 30}, {20, 90}, {150, 60}}),
        StrokeFigure(Figure::Kind::Polygon, {{10, 12}, {70, 20}, {40, 66}}),
        StrokeFigure(Figure::Kind::PolyBezier,
                     {{-20, 20}, {30, -60}, {60, 120}, {110, 40}, {140, 0}, {150, 80}, {60, 70}}),
        StrokeFigure(Figure::Kind::PolyDraw, {{12, 10}, {50, 14}, {80, 60}, {30, 50}, {20, 30}, {60, 40}, {70, 70}},
                     {PT_MOVETO, PT_LINETO, PT_BEZIERTO, PT_BEZIERTO, uint8_t(PT_BEZIERTO | PT_CLOSEFIGURE),
                      PT_MOVETO, PT_LINETO}),
        StrokeBox(Figure::Kind::Rectangle, Rect(8, 8, 60, 40)),
        StrokeBox(Figure::Kind::Ellipse, Rect(-20, 10, 90, 120)),
    };
    static const char* const kFigureNames[] = {"polyline-across", "polygon-inside", "beziers-across",
                                               "closed-curves-and-a-line", "rectangle-inside", "ellipse-across"};
    for (const Seed& p : pens)
        for (size_t i = 0; i < figures.size(); ++i) {
            fuzz::stroke::Case c;
            c.deviceWidth = 100;
            c.deviceHeight = 80;
            c.pen = p.pen;
            c.rop2 = p.rop2;
            c.bkMode = p.bkMode;
            c.figures = {figures[i]};
            SaveStroke("corpus", QString("%1-%2").arg(p.name, kFigureNames[i]), c);
        }
}

// Dashes the device context once laid a pixel off, with stray caps or without their join near the device's edge.
void WriteStrokeRegressions() {
    using fuzz::stroke::Case;
    using fuzz::stroke::Figure;
    using platform::Pen;
    using namespace platform;
    constexpr platform::COLORREF kRed = 0x0000FF;
    const auto ext = [&](int style, int cap, int join, int width, std::vector<uint32_t> dashes = {}) {
        return Pen::CreateExt(PS_GEOMETRIC | style | cap | join, width, kRed, std::move(dashes));
    };
    const auto make = [](int w, int h, const Pen& pen, std::vector<Figure> figures) {
        Case c;
        c.deviceWidth = w;
        c.deviceHeight = h;
        c.pen = pen;
        c.figures = std::move(figures);
        return c;
    };
    // A long curve down and back, then a straight cubic back along its start: the dashes after it stand where the
    // painter's dasher, measuring along its flattening, puts them.
    SaveStroke("regressions", "phase-after-long-curve",
               make(125, 144, ext(PS_USERSTYLE, PS_ENDCAP_FLAT, PS_JOIN_BEVEL, 5, {1, 1}),
                    {StrokeFigure(Figure::Kind::PolyBezier, {{10, 118}, {30, 568}, {90, 568}, {110, 118},
                                                             {76, 118}, {43, 118}, {10, 118}})}));
    SaveStroke("regressions", "phase-after-loop-to-4000-dotted",
               make(125, 144, ext(PS_DOT, PS_ENDCAP_FLAT, PS_JOIN_BEVEL, 3),
                    {StrokeFigure(Figure::Kind::PolyBezier, {{10, 118}, {30, 4000}, {90, 4000}, {110, 118},
                                                             {76, 118}, {43, 118}, {10, 118}})}));
    // A closed dashed triangle leaving the device: its last side joins its first at the first point.
    const std::vector<Point> triangle = {{100, 40}, {40, 400}, {160, 400}};
    SaveStroke("regressions", "closed-dashed-triangle-leaving-round-join",
               make(160, 150, ext(PS_USERSTYLE, PS_ENDCAP_FLAT, PS_JOIN_ROUND, 21, {2016, 3}),
                    {StrokeFigure(Figure::Kind::Polygon, triangle)}));
    SaveStroke("regressions", "closed-dashed-triangle-leaving-square-caps",
               make(160, 150, ext(PS_USERSTYLE, PS_ENDCAP_SQUARE, PS_JOIN_ROUND, 21, {2016, 3}),
                    {StrokeFigure(Figure::Kind::Polygon, triangle)}));
    // A ring of 93 small loops run three times, one long dash over it all: forced cuts of the dash end flat.
    std::vector<Point> ring{{80, 20}};
    std::vector<uint8_t> ringTypes{PT_MOVETO};
    for (int k = 1; k <= 3 * 93; ++k) {
        const double a = 2 * M_PI * k / 93;
        const Point to(80 + int(std::lround(60 * std::sin(a))), 80 - int(std::lround(60 * std::cos(a))));
        const Point from = ring.back();
        ring.insert(ring.end(), {Point(from.x + 14, from.y - 14), Point(to.x + 14, to.y + 14), to});
        ringTypes.insert(ringTypes.end(), {PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO});
    }
    for (const auto& [name, cap] : {std::pair{"ring-of-loops-one-dash-square-caps", PS_ENDCAP_SQUARE},
                                    std::pair{"ring-of-loops-one-dash-round-caps", PS_ENDCAP_ROUND}})
        SaveStroke("regressions", name,
                   make(150, 150, ext(PS_USERSTYLE, cap, PS_JOIN_ROUND, 38, {4064, 32}),
                        {StrokeFigure(Figure::Kind::PolyDraw, ring, ringTypes)}));
    // A spiral of 1,551 short lines, dash-dot, round caps.
    std::vector<Point> spiral;
    for (int k = 0; k < 1551; ++k) {
        const double a = k * 0.08, r = 4 + k * 0.09;
        spiral.push_back(Point(75 + int(std::lround(r * std::cos(a))), 75 + int(std::lround(r * std::sin(a)))));
    }
    SaveStroke("regressions", "spiral-of-short-lines-dashdot-round-caps",
               make(150, 150, ext(PS_DASHDOT, PS_ENDCAP_ROUND, PS_JOIN_ROUND, 27),
                    {StrokeFigure(Figure::Kind::Polyline, spiral)}));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    fuzz::Start();
    WriteShapeSeeds();
    WriteShapeRegressions();
    WriteViewerShapeRegressions();
    WriteClipboardSeeds();
    WriteStyleSeeds();
    WriteLineEndSeeds();
    WriteModelSeeds();
    WriteManagerSeeds();
    WriteForeignMemberRegressions();
    WriteOptionsSeeds();
    WriteTextFileSeeds();
    WriteStrokeSeeds();
    WriteStrokeRegressions();
    return 0;
}

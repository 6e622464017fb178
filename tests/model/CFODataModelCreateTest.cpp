// Shapes made by the model: by type number (the tools' types, default boxes, the size rule, the keep-inside push,
// names and captions, types that make nothing), from drawn points (lines, polylines, pen and brush strokes, refused
// input), and a drawing session undone back to the empty model and redone, compared record by record.
#include "ModelTestSupport.h"

#include "annotation/model/FOShapeTypes.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFODimLineShape.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOFreeLineShape.h"
#include "annotation/shapes/CFOImageShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/CFOPolygonShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFORoundRectShape.h"
#include "annotation/shapes/CFOTabShape.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"
#include "text/StringTable.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;
using Points = CFODrawShape::PointArray;

// Reads an integer property through the shape's own lookup. A missing property is recorded as a
// test failure, but the helper still returns whatever m_nValue then holds, so the caller's
// comparison goes on and reports too.
int IntProp(const CFODrawShape* pShape, int nPropId) {
    FO_VALUE value;
    EXPECT_TRUE(pShape->GetPropValue(value, nPropId));
    return value.m_nValue;
}

// The string counterpart of IntProp, used for the object name and caption. A failed lookup is
// recorded, and the returned text is then compared as well.
QString StringProp(const CFODrawShape* pShape, int nPropId) {
    FO_VALUE value;
    EXPECT_TRUE(pShape->GetPropValue(value, nPropId));
    return value.m_strValue;
}

// The class name comes from the runtime class information, so a shape read back from a record is
// checked by the same name as one made by the factory.
std::string ClassOf(const CFODrawShape* pShape) {
    return pShape->GetRuntimeClass()->className;
}

// Copies the shape's point array into a PointArray so that two shapes, or a shape and an expected
// list, compare element by element with ==.
Points CurrentPoints(const CFODrawShape* pShape) {
    return Points(pShape->GetPoints(), pShape->GetPoints() + pShape->GetPointCount());
}

// The shape's record reads back as an object of the class with the same points, which writes the same bytes.
void ExpectRecordReadsBackAs(const CFODrawShape* pShape, const std::string& className) {
    // Writes the whole object with WriteObject, so that ReadObjectAs can make it again by its
    // class and not merely fill in a shape of a known type.
    platform::Archive out;
    out.WriteObject(pShape);
    platform::Archive in(out.Bytes());
    // The shape read back belongs to no model. The deleter removes it when the helper ends,
    // including when the ASSERT below returns early.
    std::unique_ptr<CFODrawShape, void (*)(CFODrawShape*)> back(in.ReadObjectAs<CFODrawShape>(),
                                                                [](CFODrawShape* p) { delete p; });
    // An ASSERT inside a helper returns only from the helper; the calling test carries on with its
    // next step.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ClassOf(back.get()), className);
    EXPECT_EQ(CurrentPoints(back.get()), CurrentPoints(pShape));
    // A second write of the copy that was read back. Equal bytes show that reading neither loses
    // nor invents a field the writer stores.
    platform::Archive again;
    again.WriteObject(back.get());
    EXPECT_EQ(again.Bytes(), out.Bytes());
}

// The points a new shape of the class gets from Create with the box: what the factory must have built.
template <class Shape> Points PointsOfBox(const Rect& box) {
    // A shape built on the stack from the box with an empty caption. The expected points therefore
    // come from the class's own geometry and not from numbers kept in the test.
    Shape shape;
    shape.Create(box, QString());
    return CurrentPoints(&shape);
}

// Fixture for every creation test. Registering the model classes once per suite lets both the
// factory and the archive make objects by class.
class Create : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }

    // Walks the shape list from head to tail, that is from the bottom of the drawing order to the
    // top.
    std::vector<CFODrawShape*> Shapes() const {
        std::vector<CFODrawShape*> shapes;
        CFOCompList::POSITION pos = model->GetShapes().GetHeadPosition();
        while (pos)
            shapes.push_back(model->GetShapes().GetNext(pos));
        return shapes;
    }
    // The tail of the list is the shape drawn last, so it is the one just created. It gives
    // nullptr on an empty model so callers can test for that.
    CFODrawShape* Top() const { return model->GetShapeCount() ? model->GetShapes().GetTail() : nullptr; }

    // Every shape's own record, bottom first: geometry, style (name, caption, tab number included) and class.
    std::vector<QByteArray> Snapshot() const {
        // One record per shape, written with WriteObject. Comparing the vectors catches a changed
        // class, point or style, and also a change in the order of the shapes.
        std::vector<QByteArray> records;
        for (CFODrawShape* pShape : Shapes()) {
            platform::Archive out;
            out.WriteObject(pShape);
            records.push_back(out.Bytes());
        }
        return records;
    }

    // Nothing was made and nothing recorded; the modified flag is as expected.
    void ExpectNothingAdded(bool bModified) const {
        // A shape count of 0 together with no undo step means neither the list nor the undo ring
        // was touched.
        EXPECT_EQ(model->GetShapeCount(), 0);
        EXPECT_FALSE(model->CanUndo());
        // Refused point input leaves the flag as it was, while the type path marks the model even
        // when it makes nothing, so the caller states which of the two it expects.
        EXPECT_EQ(model->IsModified(), bModified);
    }

    // A fresh model for each test. Tests that loop replace it with a new one to start each pass
    // from the empty state.
    std::unique_ptr<CFODataModel> model = std::make_unique<CFODataModel>();
};

// ---- by type number ------------------------------------------------------------------------------------------------

struct ToolType {
    int type;
    const char* className;
    Rect clickBox; // the default box of a click at (200, 200)
    const char* name;
    const char* caption;
    // Builds the expected points for this class from a box, normally PointsOfBox of the same
    // class.
    Points (*pointsOfBox)(const Rect&);
};

void PrintTo(const ToolType& t, std::ostream* os) {
    *os << "type " << t.type;
}

// Runs each test once per row of kToolTypes, with the shared Create fixture.
class CreateByType : public Create, public ::testing::WithParamInterface<ToolType> {};

// The types the viewer's tools create by number (text, rectangle, ellipse) and the other shape classes of the
// annotation that the factory makes.
const ToolType kToolTypes[] = {
    {23, "CFOEllipseShape", Rect(130, 130, 270, 270), "ELLIPSE", "Ellipse", PointsOfBox<CFOEllipseShape>},
    {30, "CFORectShape", Rect(130, 130, 270, 270), "RECTANGLE", "Rectangle", PointsOfBox<CFORectShape>},
    {24, "CFOLineShape", Rect(100, 100, 300, 300), "LINE", "Line", PointsOfBox<CFOLineShape>},
    {37, "CFOFreeLineShape", Rect(100, 100, 300, 300), "FREE LINE", "Free Line", PointsOfBox<CFOFreeLineShape>},
    {43, "CFOPaintLineShape", Rect(100, 100, 300, 300), "PAINT BRUSH", "Paint Brush", PointsOfBox<CFOPaintLineShape>},
    {40, "CFORoundRectShape", Rect(50, 80, 350, 320), "ROUND RECT", "Round Rect", PointsOfBox<CFORoundRectShape>},
};

// The click rect (200, 200, 200, 200) is empty, so the factory uses the type's default box centred
// on the click. A 140 by 140 box gives 200 - 70 = 130 and 200 + 70 = 270, a 200 by 200 line box
// gives 100..300, and the 300 by 240 round rect gives 50..350 by 80..320.
TEST_P(CreateByType, ClickMakesTheDefaultBoxNamedAndCaptionedAsOneUndoableStep) {
    const ToolType& t = GetParam();
    // CreateShape adds the shape through the undo core. The empty caption leaves the factory to
    // use the type's own caption.
    ASSERT_TRUE(model->CreateShape(t.type, Rect(200, 200, 200, 200), QString()));
    ASSERT_EQ(model->GetShapeCount(), 1);
    CFODrawShape* pShape = Top();
    EXPECT_EQ(ClassOf(pShape), t.className);
    EXPECT_EQ(IntProp(pShape, FOProp::ShapeType), t.type);
    EXPECT_EQ(CurrentPoints(pShape), t.pointsOfBox(t.clickBox));
    EXPECT_EQ(StringProp(pShape, FOProp::ObjectName), QString::fromLatin1(t.name));
    EXPECT_EQ(StringProp(pShape, FOProp::Caption), QString::fromLatin1(t.caption));
    EXPECT_EQ(IntProp(pShape, FOProp::TabOrder), 1);
    EXPECT_EQ(pShape->GetRefCount(), 2); // the shape list and the add action; the factory's reference is gone
    EXPECT_TRUE(model->IsModified());

    // Undo takes the shape out of the list. Redo must put back the same object, which the pointer
    // check after it shows: the add action kept it alive.
    model->Undo();
    EXPECT_EQ(model->GetShapeCount(), 0);
    model->Redo();
    ASSERT_EQ(model->GetShapeCount(), 1);
    EXPECT_EQ(Top(), pShape);
}

TEST_P(CreateByType, DragIsUsedAsDrawn) {
    const ToolType& t = GetParam();
    // The drag runs right to left and bottom to top and is 400 by 300, so it is not tiny. The
    // factory uses the normalised box (10, 20, 410, 320) as the shape's box instead of a default
    // box.
    CFODrawShape* pShape = model->DoCreateShapeByType(t.type, Rect(410, 320, 10, 20), QString(), nullptr);
    ASSERT_NE(pShape, nullptr);
    EXPECT_EQ(pShape->GetRefCount(), 1);
    // DoCreateShapeByType only builds the shape: it does not add it and records no undo step, and
    // the caller holds the single reference.
    EXPECT_EQ(model->GetShapeCount(), 0); // not added
    EXPECT_EQ(CurrentPoints(pShape), t.pointsOfBox(Rect(10, 20, 410, 320)));
    // Release returning 0 shows that the caller's reference was the last one, so nothing else kept
    // the shape.
    EXPECT_EQ(pShape->Release(), 0);
}

// Each instantiated test is named after the class it creates, taken from the row.
INSTANTIATE_TEST_SUITE_P(Tools, CreateByType, ::testing::ValuesIn(kToolTypes),
                         [](const auto& info) { return std::string(info.param.className); });

// The static text shape's box starts from the click but may grow with its text, so only its
// left-top corner is pinned and its size is checked as a minimum.
TEST_F(Create, TextShapeClickIsAtLeastTheDefaultBoxAroundTheClick) {
    ASSERT_TRUE(model->CreateShape(FOShapeType::Static, Rect(200, 200, 200, 200), QString()));
    CFODrawShape* pShape = Top();
    EXPECT_EQ(ClassOf(pShape), "CFOStaticShape");
    EXPECT_EQ(StringProp(pShape, FOProp::ObjectName), "STATIC");
    EXPECT_EQ(StringProp(pShape, FOProp::Caption), "Static");
    const Rect bounds = pShape->GetPointsBoundRect();
    // Auto-size may grow the box to its text; it starts at 50 x 21 from (175, 190).
    EXPECT_EQ(bounds.left, 175);
    EXPECT_EQ(bounds.top, 190);
    EXPECT_GE(bounds.Width(), 50);
    EXPECT_GE(bounds.Height(), 21);
}

// A box is as given when it is more than 10 wide or more than 19 high. Any other box, including
// one with no height, is replaced by the 140 by 140 default box centred on the given left and top.
// For a left and top of 100, that is 100 - 70 = 30 to 100 + 70 = 170.
TEST_F(Create, TinyRectanglesTakeTheDefaultBoxAroundTheGivenLeftAndTop) {
    const struct {
        Rect given;
        Rect expected;
    } cases[] = {
        {Rect(100, 100, 100, 100), Rect(30, 30, 170, 170)},   // a click
        {Rect(100, 100, 110, 119), Rect(30, 30, 170, 170)},   // 10 x 19 is tiny
        {Rect(100, 100, 111, 119), Rect(100, 100, 111, 119)}, // 11 wide: as given
        {Rect(100, 100, 110, 120), Rect(100, 100, 110, 120)}, // 20 high: as given
        {Rect(100, 100, 300, 100), Rect(30, 30, 170, 170)},   // empty (no height)
        {Rect(300, 300, 295, 295), Rect(230, 230, 370, 370)}, // right to left: around the given left and top
    };
    for (const auto& c : cases) {
        // Each case's shape is released at once, so the fixture's model never holds any of them.
        CFODrawShape* pShape = model->DoCreateShapeByType(FOShapeType::Rect, c.given, QString(), nullptr);
        ASSERT_NE(pShape, nullptr);
        EXPECT_EQ(pShape->GetPointsBoundRect(), c.expected)
            << c.given.left << "," << c.given.top << "," << c.given.right << "," << c.given.bottom;
        pShape->Release();
    }
}

// The canvas is 400 by 300. A drop at (390, 10) gives the default box (320, -60, 460, 80). Keeping
// inside moves it left by 460 - 400 = 60 and down by 0 - (-60) = 60.
TEST_F(Create, KeepInsidePushesOnlyDefaultBoxesIntoTheCanvas) {
    model->SetFormRect(Rect(0, 0, 400, 300));
    // Builds a shape, reads its bounds and releases it. It returns an empty Rect when the factory
    // made nothing, so a failure shows as a mismatch rather than a crash.
    const auto boundsOf = [&](int nType, const Rect& rect) {
        CFODrawShape* pShape = model->DoCreateShapeByType(nType, rect, QString(), nullptr);
        EXPECT_NE(pShape, nullptr);
        if (!pShape)
            return Rect();
        const Rect bounds = pShape->GetPointsBoundRect();
        pShape->Release();
        return bounds;
    };
    const Rect drop(390, 10, 390, 10);
    EXPECT_EQ(boundsOf(FOShapeType::Rect, drop), Rect(320, -60, 460, 80)); // option clear: as built
    model->SetKeepInside(true);
    EXPECT_EQ(boundsOf(FOShapeType::Rect, drop), Rect(260, 0, 400, 140)); // left by 60, down by 60
    // The ellipse is pushed by the same amounts, checked through its full point list rather than
    // only its bounds.
    CFODrawShape* pEllipse = model->DoCreateShapeByType(FOShapeType::Ellipse, drop, QString(), nullptr);
    ASSERT_NE(pEllipse, nullptr);
    EXPECT_EQ(CurrentPoints(pEllipse), PointsOfBox<CFOEllipseShape>(Rect(260, 0, 400, 140)));
    pEllipse->Release();
    // A box wider and higher than the canvas: both pushes of an axis are taken from the unpushed box and cancel.
    model->SetFormRect(Rect(0, 0, 100, 100));
    // On a 100 by 100 canvas the box (-20, -20, 120, 120) sticks out 20 on every side. The push of
    // 20 to one side and 20 to the other are each taken from the unmoved box and add up to zero.
    EXPECT_EQ(boundsOf(FOShapeType::Rect, Rect(50, 50, 50, 50)), Rect(-20, -20, 120, 120));
    // A drawn rectangle is never pushed.
    EXPECT_EQ(boundsOf(FOShapeType::Rect, Rect(350, 250, 450, 350)), Rect(350, 250, 450, 350));
}

// For each type, the flag is cleared between the two calls, so ExpectNothingAdded(true) shows that
// the failed CreateShape, with its nonexistent file, marked the model by itself.
TEST_F(Create, TypesThatMakeNothingAddNothingButMarkTheModel) {
    // Unknown types, and the picture types without a file or with a file that cannot be read.
    for (const int nType : {0, 25, 31, 36, 44, 72, 89, 99, 6500, 22, 33, 35}) {
        SCOPED_TRACE(nType);
        EXPECT_EQ(model->DoCreateShapeByType(nType, Rect(10, 10, 10, 10), QString(), nullptr), nullptr);
        model->SetModifiedFlag(false);
        EXPECT_FALSE(model->CreateShape(nType, Rect(10, 10, 10, 10), QStringLiteral("/no/such/picture.png")));
        ExpectNothingAdded(true);
    }
}

// Every type of the creation table makes a shape: its class, its own type number, the default box of a click at
// (200, 200), and the name and caption built from its texts.
TEST_F(Create, EveryTypeOfTheTableMakesItsShape) {
    // Expected values for one creation-table row: the class, the box a click at (200, 200) gives,
    // and the name and caption stems.
    struct Row {
        int type;
        const char* className;
        Rect box;
        const char* name;
        const char* caption;
    };
    // The rows are checked against one model, so the shapes pile up. Row 90 has no name because
    // the port keeps a name of its own that must not start with the PORT stem.
    const Row rows[] = {
        {1, "CFODrawShape", Rect(130, 130, 270, 270), "STATICRECT", "StaticRect"},
        {3, "CFODrawShape", Rect(160, 190, 240, 211), "EDITBOX", "EditBox"},
        {4, "CFODrawShape", Rect(130, 130, 270, 270), "FRAME", "Frame"},
        {5, "CFODrawShape", Rect(160, 190, 240, 211), "BUTTON", "Button"},
        {6, "CFODrawShape", Rect(160, 190, 240, 211), "CHECKBOX", "CheckBox"},
        {7, "CFODrawShape", Rect(160, 190, 240, 255), "RADIO", "Radio0\r\nRadio1\r\nRadio2\r\nRadio3"},
        {8, "CFODrawShape", Rect(160, 190, 240, 211), "COMBOBOX", "ComboBox"},
        {9, "CFODrawShape", Rect(130, 130, 270, 270), "LISTBOX", "ListBox"},
        {10, "CFODrawShape", Rect(150, 190, 250, 211), "HSCROLLBAR", "HScrollBar"},
        {11, "CFODrawShape", Rect(190, 150, 211, 250), "VSCROLLBAR", "VScrollBar"},
        {12, "CFODrawShape", Rect(160, 190, 240, 211), "SPINEDITBOX", "SpinEditBox"},
        {13, "CFODrawShape", Rect(150, 190, 250, 211), "PROGRESSCTRL", "ProgressCtrl"},
        {14, "CFODrawShape", Rect(150, 190, 250, 211), "SLIDERCTRL", "SliderCtrl"},
        {15, "CFODrawShape", Rect(130, 130, 270, 270), "LISTCTRL", "ListCtrl"},
        {16, "CFOTabShape", Rect(100, 100, 300, 300), "TABCTRL", "TabCtrl"},
        {17, "CFODrawShape", Rect(100, 110, 300, 290), "CALENDAR", "Calendar"},
        {18, "CFODrawShape", Rect(100, 190, 300, 211), "SEPARATOR", "Separator"},
        {19, "CFODrawShape", Rect(160, 180, 240, 220), "ROUNDBUTTON", "RoundButton"},
        {20, "CFODrawShape", Rect(150, 190, 250, 211), "MARQUEE", "Marquee"},
        {21, "CFODrawShape", Rect(160, 190, 240, 211), "HOTEDITBOX", "HotEditBox"},
        {32, "CFODrawShape", Rect(120, 180, 280, 220), "HYLINK", "HyLink"},
        {40, "CFORoundRectShape", Rect(50, 80, 350, 320), "ROUND RECT", "Round Rect"},
        {41, "CFODrawShape", Rect(100, 100, 300, 300), "DIMENSION LINE", "Dimension Line"},
        {42, "CFOGridShape", Rect(100, 125, 300, 275), "GRID", "Grid"},
        {51, "CFODrawShape", Rect(130, 130, 270, 270), "CUSTOM", "Custom"},
        {62, "CFODrawShape", Rect(130, 130, 270, 270), "CUSTOM", "Custom"},
        {71, "CFODrawShape", Rect(130, 130, 270, 270), "CUSTOM", "Custom"},
        {90, "CFOPortShape", Rect(130, 130, 270, 270), nullptr, "Port"}, // caption only: the port keeps its own name
    };
    // The flag is cleared per row so IsModified reflects only this row's creation and not an
    // earlier one.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        model->SetModifiedFlag(false);
        ASSERT_TRUE(model->CreateShape(row.type, Rect(200, 200, 200, 200), QString()));
        CFODrawShape* pShape = Top();
        EXPECT_EQ(ClassOf(pShape), row.className);
        EXPECT_EQ(IntProp(pShape, FOProp::ShapeType), row.type);
        // A port's bounds are not its box, so only its class, type, name and caption are compared.
        if (row.type != 90) { // the port is a point: its box is not its bounds
            EXPECT_EQ(pShape->GetBoundRect(), row.box);
        }
        if (row.name)
            EXPECT_EQ(StringProp(pShape, FOProp::ObjectName), QString::fromLatin1(row.name));
        else
            EXPECT_FALSE(StringProp(pShape, FOProp::ObjectName).startsWith("PORT"));
        EXPECT_EQ(StringProp(pShape, FOProp::Caption), QString::fromLatin1(row.caption));
        EXPECT_TRUE(model->IsModified());

        // Undone and redone as one step; the record reads back as the same shape.
        const int nCount = model->GetShapeCount();
        model->Undo();
        EXPECT_EQ(model->GetShapeCount(), nCount - 1);
        model->Redo();
        ASSERT_EQ(Top(), pShape);
        // After undo and redo, the shape's record must still read back as the same class with the
        // same points and the same bytes.
        ExpectRecordReadsBackAs(pShape, row.className);
    }

    // The tab control gets its two pages, each titled and named from the page text.
    ASSERT_TRUE(model->CreateShape(FOShapeType::Tab, Rect(0, 0, 0, 0), QString()));
    const auto* pTab = dynamic_cast<const CFOTabShape*>(Top());
    ASSERT_NE(pTab, nullptr);
    // The pages compare as pairs, each built from the page text, in order: Page1 then Page2.
    EXPECT_EQ(pTab->GetPages(), (std::vector<CFOTabShape::Page>{{"Page1", "Page1"}, {"Page2", "Page2"}}));
}

// With numbering on, two rectangles of the same type must get different names, each still starting
// with the type's stem.
TEST_F(Create, NamesAndCaptionsFollowTheModelsNumbering) {
    model->SetNameNumbering(true);
    // The 50 by 50 box is more than 10 wide, so it is used as given and not replaced by the
    // default box.
    ASSERT_TRUE(model->CreateShape(FOShapeType::Rect, Rect(0, 0, 50, 50), QString()));
    ASSERT_TRUE(model->CreateShape(FOShapeType::Rect, Rect(0, 0, 50, 50), QString()));
    const std::vector<CFODrawShape*> shapes = Shapes();
    EXPECT_NE(StringProp(shapes[0], FOProp::ObjectName), StringProp(shapes[1], FOProp::ObjectName));
    EXPECT_TRUE(StringProp(shapes[1], FOProp::ObjectName).startsWith("RECTANGLE"));
}

// ---- type texts ----------------------------------------------------------------------------------------------------

TEST_F(Create, TypeTextsGiveNameAndCaptionStems) {
    const struct {
        int type;
        const char* prefix;
        const char* caption;
    } cases[] = {
        {30, "RECTANGLE", "Rectangle"}, {23, "ELLIPSE", "Ellipse"},
        {24, "LINE", "Line"},           {26, "POLY LINE", "Poly Line"},
        {37, "FREE LINE", "Free Line"}, {43, "PAINT BRUSH", "Paint Brush"},
        {2, "STATIC", "Static"},        {90, "PORT", "Port"},
        {91, "LINK", "Link"},           {55, "CUSTOM", "Custom"},
        {25, "CUSTOM", "Custom"},       {99, "CUSTOM", "Custom"},
        {0, "CUSTOM", "Custom"},        {7, "RADIO", "Radio0\r\nRadio1\r\nRadio2\r\nRadio3"},
    };
    for (const auto& c : cases) {
        // Types 55, 25, 99 and 0 have no texts of their own and fall back to the CUSTOM stem and
        // the Custom caption.
        EXPECT_EQ(model->GetTypeNamePrefix(c.type), QString::fromLatin1(c.prefix)) << c.type;
        EXPECT_EQ(model->GetTypeCaption(c.type), QString::fromLatin1(c.caption)) << c.type;
    }
}

// A stored caption must not depend on the language chosen: the stems come from the program's own texts even while
// the language texts hold others under the same numbers.
TEST_F(Create, CaptionsAndNamesComeFromTheProgramsOwnTextsWhateverTheLanguage) {
    RegisterStringTable(
        {{28121, QStringLiteral("Rechteck")}, {28116, QStringLiteral("Ellipse %u")}, {28184, QStringLiteral("Knopf")}});
    EXPECT_EQ(model->GetTypeCaption(30), "Rectangle");
    EXPECT_EQ(model->GetTypeCaption(23), "Ellipse");
    EXPECT_EQ(model->GetTypeCaption(7), "Radio0\r\nRadio1\r\nRadio2\r\nRadio3");
    EXPECT_EQ(model->GetTypeNamePrefix(30), "RECTANGLE");
    // Besides the lookups, a created shape must store the program's own stems in its name and
    // caption properties.
    ASSERT_TRUE(model->CreateShape(FOShapeType::Rect, Rect(0, 0, 50, 50), QString()));
    EXPECT_EQ(StringProp(Top(), FOProp::Caption), "Rectangle");
    EXPECT_EQ(StringProp(Top(), FOProp::ObjectName), "RECTANGLE");
}

// ---- from drawn points ---------------------------------------------------------------------------------------------

enum class Maker { Line, PolyLine, PenStroke, BrushStroke, Polygon, BezierLine, CloseBezier };

struct MakerCase {
    // Which model maker the case calls; Make below switches on it.
    Maker maker;
    int type;
    const char* className;
    const char* name;
    // The name used for the instantiated test and by PrintTo.
    const char* label;
};

// Makes the shape the way the canvas tool does; the arrow flag is passed where the maker takes one.
bool Make(CFODataModel& model, Maker maker, int nType, const Points& points, bool bArrow = false) {
    // Each maker gets the points the way its own signature takes them. Line takes a pointer and a
    // count. BrushStroke always uses the flat tip with half-width 9 and does not take the arrow
    // flag, nor do Polygon and CloseBezier.
    switch (maker) {
    case Maker::Line:
        return model.CreateLine(nType, points.data(), static_cast<int>(points.size()), bArrow);
    case Maker::PolyLine:
        return model.CreateLineShape(nType, points, bArrow);
    case Maker::PenStroke:
        return model.CreateFreeLine(nType, points, bArrow);
    case Maker::BrushStroke:
        return model.CreatePaintLine(nType, CFOPaintLineShape::FlatTip, points, 9);
    case Maker::Polygon:
        return model.CreatePolygon(nType, points);
    case Maker::BezierLine:
        return model.CreateBezierLine(nType, points, bArrow);
    case Maker::CloseBezier:
        return model.CreateCloseBezier(nType, points);
    }
    // Reached only for a value outside the enum, and reported as a refusal.
    return false;
}

void PrintTo(const MakerCase& m, std::ostream* os) {
    *os << m.label;
}

class FromPoints : public Create, public ::testing::WithParamInterface<MakerCase> {};

// The type number decides only the name. For example, 26 still makes a CFOLineShape, but one named
// POLY LINE rather than LINE.
const MakerCase kMakers[] = {
    {Maker::Line, 24, "CFOLineShape", "LINE", "Line"},
    {Maker::PolyLine, 26, "CFOLineShape", "POLY LINE", "PolyLine"},
    {Maker::PenStroke, 37, "CFOFreeLineShape", "FREE LINE", "PenStroke"},
    {Maker::BrushStroke, 43, "CFOPaintLineShape", "PAINT BRUSH", "BrushStroke"},
    {Maker::Polygon, 27, "CFOPolygonShape", "POLYGON", "Polygon"},
    {Maker::BezierLine, 28, "CFOBezierLineShape", "BEZIERLINE", "BezierLine"},
    {Maker::CloseBezier, 29, "CFOCloseBezierShape", "CLOSEBEZIER", "CloseBezier"},
};

TEST_P(FromPoints, NoPointOrOnePointIsRefusedCleanly) {
    const MakerCase& m = GetParam();
    // Both the empty list and a single point must be refused, with the arrow flag set so that
    // arrow handling is also exercised.
    for (const Points& points : {Points{}, Points{{5, 5}}}) {
        EXPECT_FALSE(Make(*model, m.maker, m.type, points, true));
        // Expects false for the modified flag: unlike the type path, refused point input does not
        // mark the model.
        ExpectNothingAdded(false);
    }
}

TEST_P(FromPoints, PointsBecomeOneUndoableShapeNamedByTheGivenType) {
    const MakerCase& m = GetParam();
    const Points two = {{10, 20}, {110, 70}};
    const Points many = {{10, 10}, {30, 15}, {45, 40}, {20, 60}, {5, 35}, {90, 90}};
    // Two points and six points, each on a new model, so every pass starts with an empty undo
    // ring.
    for (const Points& points : {two, many}) {
        SCOPED_TRACE(points.size());
        model = std::make_unique<CFODataModel>();
        ASSERT_TRUE(Make(*model, m.maker, m.type, points));
        ASSERT_EQ(model->GetShapeCount(), 1);
        CFODrawShape* pShape = Top();
        EXPECT_EQ(ClassOf(pShape), m.className);
        // The points are stored exactly as given, in order; none is added, dropped or rounded.
        EXPECT_EQ(CurrentPoints(pShape), points);
        EXPECT_EQ(StringProp(pShape, FOProp::ObjectName), QString::fromLatin1(m.name));
        // One reference for the shape list and one for the add action, as for shapes made by type.
        EXPECT_EQ(pShape->GetRefCount(), 2);
        EXPECT_TRUE(model->IsModified());
        EXPECT_EQ(model->GetUndoCount(), 1);
        model->Undo();
        EXPECT_EQ(model->GetShapeCount(), 0);
        model->Redo();
        EXPECT_EQ(Top(), pShape);
        EXPECT_EQ(CurrentPoints(pShape), points);

        ExpectRecordReadsBackAs(pShape, m.className);
    }
}

INSTANTIATE_TEST_SUITE_P(Makers, FromPoints, ::testing::ValuesIn(kMakers),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Create, PolygonAndBeziersDrawAndHitThroughTheirOutline) {
    // Control points of one cubic piece from (20, 60) bulging up to y 15 at x 70 and down to (120, 60).
    const Points arch = {{20, 60}, {20, 0}, {120, 0}, {120, 60}};
    struct Row {
        Maker maker;
        Points points;
        Point inside;  // inside the closed outline (on nothing for the open curve)
        Point drawn;   // a point of the outline that the pen paints
        bool bClosed;
    };
    const Row rows[] = {
        {Maker::Polygon, {{20, 20}, {120, 20}, {70, 100}}, {70, 50}, {70, 20}, true},
        {Maker::BezierLine, arch, {70, 40}, {70, 15}, false},
        {Maker::CloseBezier, arch, {70, 40}, {70, 15}, true},
    };
    for (const Row& row : rows) {
        model = std::make_unique<CFODataModel>();
        // Type 0 is passed because only the class, hit testing and drawing are checked here, not
        // the name.
        ASSERT_TRUE(Make(*model, row.maker, 0, row.points));
        CFODrawShape* pShape = Top();
        SCOPED_TRACE(ClassOf(pShape));
        // One pixel below the painted outline still counts as a hit on the shape.
        EXPECT_EQ(model->FindShapeAt(row.drawn.x, row.drawn.y + 1, 0), pShape); // just below the outline
        // The inside point is a hit only when the outline is closed. For the open curve it lies on
        // nothing.
        EXPECT_EQ(model->FindShapeAt(row.inside.x, row.inside.y, 0), row.bClosed ? pShape : nullptr);
        // A control point off the curve is outside every one of them.
        EXPECT_EQ(model->FindShapeAt(22, 3, 0), nullptr);
        // The whole model is drawn on white. The outline point must be painted, and the pixel near
        // the control point (20, 0) must stay white, which shows the control polygon itself is not
        // drawn.
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        platform::DeviceContext dc(&image);
        model->Draw(&dc, Rect(0, 0, 160, 120));
        EXPECT_NE(image.pixel(row.drawn.x, row.drawn.y), QColor(Qt::white).rgb());
        EXPECT_EQ(image.pixel(22, 3), QColor(Qt::white).rgb());
    }
}

TEST_F(Create, BezierLineTakesTheArrowFlagAndTurnsAboutTheGivenPoint) {
    const Points arch = {{20, 60}, {20, 0}, {120, 0}, {120, 60}};
    // With the arrow flag, the curve gets end arrow kind 3 and an end object, as the straight
    // makers do.
    ASSERT_TRUE(model->CreateBezierLine(28, arch, true));
    auto* pCurve = static_cast<CFOBezierLineShape*>(Top());
    EXPECT_EQ(IntProp(pCurve, FOProp::EndArrowKind), 3);
    EXPECT_NE(pCurve->GetEndEndObject(), nullptr);
    // Turned about its first point, that point stays where it is (other shapes are moved back onto their centre).
    ASSERT_TRUE(model->RotateShape(pCurve, 20, 60, 900));
    const Points turned = CurrentPoints(pCurve);
    ASSERT_EQ(turned.size(), 4u);
    EXPECT_EQ(turned[0], Point(20, 60));
}

TEST_F(Create, DimensionLineIsOneUndoableStepWithItsExtensionLines) {
    for (const bool bArrow : {false, true}) {
        SCOPED_TRACE(bArrow ? "arrows" : "plain");
        model = std::make_unique<CFODataModel>();
        model->SetModifiedFlag(false);
        model->CreateDimLine(FOShapeType::Line, Point(20, 80), Point(120, 80), 40, bArrow);
        ASSERT_EQ(model->GetShapeCount(), 1);
        auto* pDim = dynamic_cast<CFODimLineShape*>(Top());
        ASSERT_NE(pDim, nullptr);
        EXPECT_EQ(CurrentPoints(pDim), (Points{{20, 80}, {120, 80}}));
        EXPECT_EQ(pDim->GetExtensionLength(), 40);
        EXPECT_EQ(StringProp(pDim, FOProp::ObjectName), "LINE");
        EXPECT_EQ(StringProp(pDim, FOProp::Caption), "Line");
        EXPECT_EQ(IntProp(pDim, FOProp::StartArrowKind), bArrow ? 3 : 0);
        EXPECT_EQ(IntProp(pDim, FOProp::EndArrowKind), bArrow ? 3 : 0);
        EXPECT_EQ(pDim->GetStartEndObject() != nullptr, bArrow);
        EXPECT_EQ(pDim->GetEndEndObject() != nullptr, bArrow);
        EXPECT_TRUE(model->IsModified());
        // The extension lines stand up from both ends (left of the direction of the line) and are hit there.
        EXPECT_EQ(model->FindShapeAt(20, 50, 0), pDim);
        EXPECT_EQ(model->FindShapeAt(120, 50, 0), pDim);
        EXPECT_EQ(model->FindShapeAt(70, 50, 0), nullptr);
        // 30 below the line misses, so the extension lines stand on one side only.
        EXPECT_EQ(model->FindShapeAt(20, 110, 0), nullptr);

        EXPECT_EQ(model->GetUndoCount(), 1);
        model->Undo();
        EXPECT_EQ(model->GetShapeCount(), 0);
        model->Redo();
        ASSERT_EQ(Top(), pDim);
        ExpectRecordReadsBackAs(pDim, "CFODimLineShape");
        // A clone must carry the extension length as well, not just the points.
        std::unique_ptr<CFODrawShape, void (*)(CFODrawShape*)> copy(pDim->Clone(),
                                                                    [](CFODrawShape* p) { delete p; });
        EXPECT_EQ(static_cast<CFODimLineShape*>(copy.get())->GetExtensionLength(), 40);
    }
}

TEST_F(Create, MakersTypeChoosesOnlyNameAndCaption) {
    // The line tool's arrow type has no text of its own; the shape stays a line of type 24.
    const Points points = {{0, 0}, {40, 40}};
    // Made by the line maker with the arrow type: the shape is a type 24 line, but its name comes
    // from a type with no texts, so it is CUSTOM.
    ASSERT_TRUE(model->CreateLine(FOShapeType::ArrowLine, points.data(), 2, false));
    EXPECT_EQ(IntProp(Top(), FOProp::ShapeType), 24);
    EXPECT_EQ(StringProp(Top(), FOProp::ObjectName), "CUSTOM");
    EXPECT_EQ(StringProp(Top(), FOProp::Caption), "Custom");
}

TEST_F(Create, LineMakerRefusesABadPointerOrCount) {
    const Point points[2] = {{0, 0}, {10, 10}};
    // A null pointer, a negative count and a single point are each refused before anything is
    // built.
    EXPECT_FALSE(model->CreateLine(24, nullptr, 2, false));
    EXPECT_FALSE(model->CreateLine(24, points, -1, false));
    EXPECT_FALSE(model->CreateLine(24, points, 1, false));
    ExpectNothingAdded(false);
}

TEST_F(Create, ArrowFlagGivesASolidArrowHeadAtTheEnd) {
    const Points points = {{0, 0}, {50, 0}, {50, 50}};
    // The three makers that take the arrow flag, each with and without the flag. The start of the
    // line never gets an arrow.
    for (const Maker maker : {Maker::Line, Maker::PolyLine, Maker::PenStroke}) {
        for (const bool bArrow : {false, true}) {
            model = std::make_unique<CFODataModel>();
            ASSERT_TRUE(Make(*model, maker, 24, points, bArrow));
            auto* pLine = static_cast<FOLineShapeCore*>(Top());
            SCOPED_TRACE(ClassOf(pLine) + (bArrow ? " arrow" : ""));
            EXPECT_EQ(IntProp(pLine, FOProp::EndArrowKind), bArrow ? 3 : 0);
            EXPECT_EQ(pLine->GetEndEndObject() != nullptr, bArrow);
            EXPECT_EQ(IntProp(pLine, FOProp::StartArrowKind), 0);
        }
    }
}

TEST_F(Create, BrushStrokeTakesStyleHalfWidthAndThinLine) {
    const Points points = {{100, 100}, {140, 110}, {180, 100}};
    for (int nStyle = 0; nStyle <= 4; ++nStyle) {
        for (const int nHalfWidth : {1, 7, 25}) {
            SCOPED_TRACE(testing::Message() << "style " << nStyle << " half-width " << nHalfWidth);
            model = std::make_unique<CFODataModel>();
            // Style 0 to 4 and half-widths 1, 7 and 25. The pen width is always 1 and no arrow is
            // set, whatever the brush.
            ASSERT_TRUE(model->CreatePaintLine(43, nStyle, points, nHalfWidth));
            auto* pStroke = static_cast<CFOPaintLineShape*>(Top());
            EXPECT_EQ(pStroke->GetBrushStyle(), nStyle);
            EXPECT_EQ(pStroke->GetBrushHalfWidth(), nHalfWidth);
            EXPECT_EQ(IntProp(pStroke, FOProp::LineWidth), 1);
            EXPECT_EQ(IntProp(pStroke, FOProp::EndArrowKind), 0);
            // The half-width reached the stroke's area: its bounds are those of the same stroke built directly.
            CFOPaintLineShape direct;
            direct.SetBrushStyle(nStyle);
            direct.SetPoints(points);
            direct.SetBrushHalfWidth(nHalfWidth);
            direct.UpdateArea();
            EXPECT_EQ(pStroke->GetBoundRect(), direct.GetBoundRect());
            // The half-width widens the area beyond the points, so the stroke's bounds must differ
            // from the bounds of its points.
            EXPECT_NE(pStroke->GetBoundRect(), pStroke->GetPointsBoundRect());
        }
    }
}

TEST_F(Create, UndoRightAfterAPenStrokeRemovesItAndRedoBringsItBack) {
    // A rectangle made first, so undoing the stroke must remove only the stroke and keep the
    // rectangle.
    ASSERT_TRUE(model->CreateShape(FOShapeType::Rect, Rect(0, 0, 100, 100), QString()));
    ASSERT_TRUE(model->CreateFreeLine(37, {{10, 10}, {60, 20}, {30, 80}}, false));
    CFODrawShape* pStroke = Top();
    model->Undo();
    EXPECT_EQ(model->GetShapeCount(), 1);
    EXPECT_EQ(model->GetShapes().Find(pStroke), nullptr);
    EXPECT_TRUE(model->CanRedo());
    model->Redo();
    EXPECT_EQ(Top(), pStroke);
}

// ---- a drawing session ---------------------------------------------------------------------------------------------

TEST_F(Create, SessionUndoneToTheEmptyModelAndRedoneIsTheSameRecordByRecord) {
    // states[0] is the empty model. Each successful step adds the snapshot taken after it, so
    // states[i] is the state after step i.
    std::vector<std::vector<QByteArray>> states = {Snapshot()};
    const auto step = [&](bool bDone) {
        // An ASSERT in the lambda returns only from the lambda. A failed step is reported and gets
        // no snapshot, and the count check below then fails too.
        ASSERT_TRUE(bDone);
        states.push_back(Snapshot());
    };
    const Point line[2] = {{20, 300}, {220, 340}};
    step(model->CreateShape(FOShapeType::Rect, Rect(40, 40, 200, 120), QString()));
    // A click for the ellipse and a 5 by 5 rectangle, so both steps go through the default-box
    // rule.
    step(model->CreateShape(FOShapeType::Ellipse, Rect(300, 60, 300, 60), QString()));
    step(model->CreateShape(FOShapeType::Rect, Rect(500, 500, 505, 505), QString()));
    step(model->CreateLine(FOShapeType::ArrowLine, line, 2, true));
    step(model->CreateLineShape(FOShapeType::PolyLine, {{10, 10}, {80, 10}, {80, 90}, {150, 90}}, false));
    step(model->CreateFreeLine(FOShapeType::FreeLine, {{5, 5}, {9, 14}, {20, 18}, {33, 30}, {41, 29}}, false));
    // Five brush strokes, styles 0 to 4, with half-widths 5, 7, 9, 11 and 13, each a separate
    // step.
    for (int nStyle = 0; nStyle <= 4; ++nStyle)
        step(model->CreatePaintLine(FOShapeType::PaintLine, nStyle, {{100, 100 + nStyle * 30}, {300, 110}},
                                    5 + 2 * nStyle));
    // A single-point stroke is refused and adds no snapshot, so the step count matches the undo
    // count.
    EXPECT_FALSE(model->CreateFreeLine(FOShapeType::FreeLine, {{7, 7}}, false)); // refused: no step
    const size_t nSteps = states.size() - 1;
    ASSERT_EQ(model->GetUndoCount(), static_cast<int>(nSteps));

    // Walks back from the last step. After undoing step i, the records must equal the snapshot
    // taken before it, down to the empty model.
    for (size_t i = nSteps; i > 0; --i) {
        model->Undo();
        EXPECT_EQ(Snapshot(), states[i - 1]) << "after undoing step " << i;
    }
    EXPECT_EQ(model->GetShapeCount(), 0);
    EXPECT_FALSE(model->CanUndo());

    // Redoing forward must give each snapshot again, record by record, including the order of the
    // shapes.
    for (size_t i = 1; i <= nSteps; ++i) {
        model->Redo();
        EXPECT_EQ(Snapshot(), states[i]) << "after redoing step " << i;
    }
    EXPECT_FALSE(model->CanRedo());
}

// ---- picture types --------------------------------------------------------------------------------------------

TEST_F(Create, PictureTypesLoadTheirFileAndTakeItsSize) {
    // QTemporaryDir removes the folder and the files written into it when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A 30 by 20 white picture with one blue pixel at (5, 5), used to check both the size taken
    // and the colours kept.
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    picture.setPixel(5, 5, qRgb(0, 0, 255));
    const QString png = dir.filePath("picture.png");
    ASSERT_TRUE(picture.save(png));
    const QString damaged = dir.filePath("damaged.png");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A file named as a PNG whose content no image reader can decode, used for the failing
        // load below.
        file.write(QByteArray("\x89PNG\r\n\x1a\n broken"));
    }

    struct Case {
        int nType;
        const char* className;
        int whiteAlpha; // the image type takes white as transparent; the metafile types keep it
    };
    // Only the image type is listed. whiteAlpha 0 means its white pixels become fully transparent,
    // while the blue pixel keeps its colour.
    for (const Case& c : {Case{FOShapeType::Image, "CFOImageShape", 0}}) {
        SCOPED_TRACE(c.nType);
        std::unique_ptr<CFODrawShape, void (*)(CFODrawShape*)> shape(
            model->DoCreateShapeByType(c.nType, Rect(100, 50, 100, 50), png, nullptr),
            [](CFODrawShape* p) { delete p; });
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(ClassOf(shape.get()), c.className);
        // The default box for the click at (100, 50) starts at 100 - 70 = 30 and 50 - 70 = -20.
        // The picture's 30 by 20 size then gives (30, -20, 60, 0).
        EXPECT_EQ(shape->GetBoundRect(), Rect(30, -20, 60, 0)) << "the default box's corner, the picture's size";
        const QImage& held = static_cast<CFOImageShape*>(shape.get())->GetPicture();
        EXPECT_EQ(qAlpha(held.pixel(0, 0)), c.whiteAlpha);
        EXPECT_EQ(held.pixel(5, 5), qRgb(0, 0, 255));
        EXPECT_TRUE(StringProp(shape.get(), FOProp::ObjectName).startsWith("IMAGE"));
        // The unreadable file makes no shape, so the factory returns nullptr instead of an empty
        // picture.
        EXPECT_EQ(model->DoCreateShapeByType(c.nType, Rect(100, 50, 100, 50), damaged, nullptr), nullptr);
    }
    // The metafile types read their file as a metafile, which cannot be read here: a picture file makes nothing.
    for (const int nType : {FOShapeType::Wmf, FOShapeType::Emf})
        EXPECT_EQ(model->DoCreateShapeByType(nType, Rect(100, 50, 100, 50), png, nullptr), nullptr) << nType;
}

} // namespace

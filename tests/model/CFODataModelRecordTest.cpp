// The model record: byte-exact round trips with several shape kinds and printer blocks, the tab numbers and property
// objects of a loaded record, hostile records that must leave the model as it was, the deep copy, and the file.
#include "ModelTestSupport.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/CFOPageProperties.h"
#include "annotation/model/FOPageSetup.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFORoundRectShape.h"
#include "annotation/shapes/FOVERSION.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

using platform::Archive;
using platform::ArchiveException;
using platform::Point;
using platform::Rect;

namespace {

// Serializes the whole model into a fresh writing archive and returns its bytes. The tests compare
// these bytes across stores and loads, so any field that is read back differently shows up as a
// byte difference.
QByteArray Store(CFODataModel& model) {
    Archive ar;
    model.Serialize(ar);
    return ar.Bytes();
}

// An archive built from bytes is in reading mode, so the same Serialize call loads the model
// instead of storing it. A malformed record throws ArchiveException out of here, and the
// malformed-record cases below expect exactly that.
void Load(CFODataModel& model, const QByteArray& bytes) {
    Archive ar(bytes);
    model.Serialize(ar);
}

// Reads the shape's tab-order property and returns its integer member; the value's kind is not
// checked here.
int TabOf(CFODrawShape* pShape) {
    FO_VALUE value;
    pShape->GetPropValue(value, FOProp::TabOrder);
    return value.m_nValue;
}

// Walks the model's shape list from head to tail, so index 0 is the first shape in the list. The
// tests index into this vector to check order, type and pointer identity.
std::vector<CFODrawShape*> Shapes(const CFODataModel& model) {
    std::vector<CFODrawShape*> shapes;
    CFOCompList::POSITION pos = model.GetShapes().GetHeadPosition();
    while (pos)
        shapes.push_back(static_cast<CFODrawShape*>(model.GetShapes().GetNext(pos)));
    return shapes;
}

// Returns a newly allocated shape created over the given rectangle; every caller passes it
// straight to AddShape.
template <class Shape> CFODrawShape* Make(const Rect& rect) {
    auto* pShape = new Shape;
    pShape->Create(rect, QStringLiteral("text"));
    return pShape;
}

// Fields 1-25 of a record, as a writer other than the model would put them.
void WriteHeader(Archive& ar, const Rect& form = Rect(0, 0, 800, 600), int32_t nAcross = 1, int32_t nDown = 1) {
    // The version object comes first. The fields after it must follow the model's reader in exact
    // order and width, or every later field is read from the wrong bytes.
    FOVERSION version;
    version.Serialize(ar);
    ar << int32_t(1) << int32_t(1);
    for (int i = 0; i < 6; ++i)
        ar << QStringLiteral("t%1").arg(i);
    ar << int32_t(0) << int32_t(1);
    // The canvas as four 32-bit fields. The bound tests pass inverted or out-of-range corners here
    // to see how the loader treats them.
    ar << int32_t(form.left) << int32_t(form.top) << int32_t(form.right) << int32_t(form.bottom);
    // Pages across and down are written exactly as given, so the loader's clamping can be checked
    // with values such as 0, INT32_MIN or INT32_MAX.
    ar << nAcross << nDown;
    // Font fields. The 700 here is what
    // RecordWithoutCanvasPropertiesGetsDefaultsAndDuplicatesAreDropped later reads back as the
    // font weight.
    ar << QStringLiteral("Arial") << int32_t(12) << uint32_t(0x123456) << int32_t(16) << int32_t(700) << int32_t(1)
       << int32_t(0) << int32_t(0);
    ar << int32_t(1) << int32_t(0) << int32_t(1);
}

// Writes the page-setup part: names size k, settings sizes s and e, then nBlobBytes bytes. The
// byte count is independent of the three sizes, so a caller can make the sizes claim more data
// than actually follows.
void WritePageSetup(Archive& ar, int32_t k = 0, uint16_t s = 0, uint16_t e = 0, int nBlobBytes = 0) {
    ar << k;
    ar << s << e;
    for (int i = 0; i < nBlobBytes; ++i)
        ar << uint8_t(i);
    // Flags come next, then ten 32-bit zeros for the paper point (two) and two rectangles (four
    // each). With k, s and e this gives 4 + 2 + 2 + 4 + 40 = 52 bytes when no blob is written.
    ar << uint32_t(0);
    for (int i = 0; i < 10; ++i)
        ar << int32_t(0);
}

class ModelRecordTest : public ::testing::Test {
protected:
    // Registers the model classes before each test, because loads must recreate shapes and
    // property objects as their concrete classes; the round trip checks that an ellipse comes back
    // as CFOEllipseShape.
    void SetUp() override { RegisterModelClasses(); }

    // A model with several shape kinds and both printer blocks (settings with driver data).
    void Fill(CFODataModel& model) {
        model.AddShape(Make<CFORectShape>(Rect(10, 20, 110, 70)));
        model.AddShape(Make<CFOLineShape>(Rect(0, 0, 40, 30)));
        model.AddShape(Make<CFOEllipseShape>(Rect(5, 5, 65, 45)));
        model.AddShape(Make<CFORoundRectShape>(Rect(100, 100, 180, 160)));
        model.SetFormRect(Rect(0, 0, 900, 700));
        model.SetPagesAcross(2);
        const QString face = QStringLiteral("Serif");
        model.SetFontFace(&face);
        model.SetFontWeight(700);
        FOPageSetup setup;
        setup.devNames = FOMakeDevNames(QStringLiteral("drv"), QStringLiteral("dev"), QStringLiteral("out"));
        // Six bytes of driver data are appended and the driver-extra field is set to 6. A round
        // trip therefore has to carry the block's tail as well as its fixed part.
        setup.devMode = FOMakeDevMode(QStringLiteral("dev"), 9, 2, 0, 0);
        setup.devMode.insert(setup.devMode.end(), {1, 2, 3, 4, 5, 6});
        FOBlobWriteU16(setup.devMode, FODevMode::OffsetDriverExtra, 6);
        // Non-default flags, paper and margins, so the page-setup comparison after a load is not
        // satisfied by defaults alone.
        setup.flags = FOPageSetupFlag::Margins | FOPageSetupFlag::Millimetres;
        setup.paperSize = platform::Point(21000, 29700);
        setup.margins = Rect(1000, 1000, 1000, 1000);
        model.SetPageSetup(setup);
    }
};

TEST_F(ModelRecordTest, RecordRoundTripIsByteExact) {
    CFODataModel source;
    Fill(source);
    const QByteArray first = Store(source);

    CFODataModel loaded;
    Load(loaded, first);
    // Storing the loaded model must reproduce the first bytes, which shows that every field read
    // is written back in the same form and order.
    EXPECT_EQ(Store(loaded), first);
    ASSERT_EQ(loaded.GetShapeCount(), 4);
    // Index 2 is the ellipse, the third shape Fill adds. This shows that the load keeps file order
    // and restores the concrete type.
    EXPECT_NE(dynamic_cast<CFOEllipseShape*>(Shapes(loaded)[2]), nullptr);
    // A loaded shape refers back to the model that loaded it, not to the source model.
    EXPECT_EQ(Shapes(loaded)[0]->GetModel(), &loaded);
    EXPECT_EQ(loaded.GetFormRect(), Rect(0, 0, 900, 700));
    EXPECT_EQ(loaded.GetPageSetupBlock(), source.GetPageSetupBlock());
}

TEST_F(ModelRecordTest, EmptyModelStoresOnlyTheCanvasPropertiesAndNoPrinter) {
    CFODataModel model;
    // An empty page setup, so the names and settings blocks are both zero-sized and nothing sits
    // between the three sizes and the flags.
    model.SetPageSetup(FOPageSetup());
    const QByteArray bytes = Store(model);
    // The page-setup part is the last 52 bytes: k, two 16-bit sizes, flags, paper, two rectangles.
    const QByteArray tail = bytes.right(52);
    Archive tailAr(tail);
    int32_t k = -1;
    uint16_t s = 1, e = 1;
    tailAr >> k >> s >> e;
    EXPECT_EQ(k, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 0);
    // Just before it: m = 0.
    Archive mAr(bytes.mid(bytes.size() - 56, 4));
    int32_t m = -1;
    mAr >> m;
    EXPECT_EQ(m, 0);
    // Even an empty model holds one property object, the canvas properties.
    EXPECT_EQ(model.GetPropertiesCount(), 1);
}

TEST_F(ModelRecordTest, LoadedShapesAreNumberedInFileOrderAfterThoseAlreadyThere) {
    CFODataModel source;
    for (int i = 0; i < 3; ++i)
        source.AddShape(Make<CFORectShape>(Rect(i, i, 10 + i, 10 + i)));
    // Tab numbers stored deliberately out of order. The load ignores them and numbers the shapes
    // 1, 2, 3 in file order.
    const int stored[] = {5, 9, 2};
    for (int i = 0; i < 3; ++i) {
        FO_VALUE value;
        value.m_nType = FOValueKind::Int;
        value.m_nValue = stored[i];
        Shapes(source)[i]->SetPropValue(FOProp::TabOrder, value);
    }
    const QByteArray bytes = Store(source);

    CFODataModel fresh;
    Load(fresh, bytes);
    std::vector<int> tabs;
    for (CFODrawShape* p : Shapes(fresh))
        tabs.push_back(TabOf(p));
    EXPECT_EQ(tabs, (std::vector<int>{1, 2, 3}));

    CFODataModel holding;
    holding.AddShape(Make<CFOLineShape>(Rect(0, 0, 5, 5)));
    // The model already holds one line shape, so the loaded shapes are appended after it. The last
    // loaded shape gets tab 4, and the line stays first in the list.
    Load(holding, bytes);
    ASSERT_EQ(holding.GetShapeCount(), 4);
    EXPECT_EQ(TabOf(Shapes(holding)[3]), 4);
    EXPECT_NE(dynamic_cast<CFOLineShape*>(Shapes(holding)[0]), nullptr);
}

TEST_F(ModelRecordTest, RecordWithoutCanvasPropertiesGetsDefaultsAndDuplicatesAreDropped) {
    // The stored bytes of a new model's canvas properties, the reference for what a record without
    // canvas properties must leave behind.
    const QByteArray defaults = [] {
        CFODataModel model;
        Archive ar;
        ar.WriteObject(model.GetFormProperties());
        return ar.Bytes();
    }();

    Archive ar;
    WriteHeader(ar);
    // Zero property objects, then zero shapes.
    ar << int32_t(0) << int32_t(0);
    WritePageSetup(ar);
    CFODataModel model;
    FO_VALUE caption;
    caption.m_nType = FOValueKind::String;
    caption.m_strValue = QStringLiteral("changed");
    // A changed caption before the load. Matching the default bytes afterwards shows the load
    // replaced the canvas properties instead of keeping this one.
    model.SetPropertyValue(FOFormProp::Caption, caption);
    Load(model, ar.Bytes());
    ASSERT_NE(model.GetFormProperties(), nullptr);
    Archive check;
    check.WriteObject(model.GetFormProperties());
    EXPECT_EQ(check.Bytes(), defaults);
    EXPECT_EQ(model.GetPropertiesCount(), 1);
    EXPECT_EQ(model.GetFormRect(), Rect(0, 0, 800, 600));
    // The weight 700 comes from WriteHeader's font fields, so the header is applied even though
    // the property list was empty.
    EXPECT_EQ(model.GetFontWeight(), 700);

    // Two canvas-property objects: the first is kept.
    Archive twice;
    WriteHeader(twice);
    CFOFormProperties a, b;
    a.SetCaption(QStringLiteral("first"));
    b.SetCaption(QStringLiteral("second"));
    // Property count 2 with two canvas-property objects, then a shape count of 0.
    twice << int32_t(2);
    twice.WriteObject(&a);
    twice.WriteObject(&b);
    twice << int32_t(0);
    WritePageSetup(twice);
    Load(model, twice.Bytes());
    EXPECT_EQ(model.GetPropertiesCount(), 1);
    FO_VALUE value;
    ASSERT_TRUE(model.GetPropertyValue(value, FOFormProp::Caption));
    EXPECT_EQ(value.m_strValue, QStringLiteral("first"));

    // A plain property record carrying the canvas id does not stand in for the canvas properties.
    Archive plain;
    WriteHeader(plain);
    // A base property object carrying the canvas record id. After the load the model still has a
    // canvas-properties object and exactly one property object.
    CFOBaseProperties impostor(FORecordId::Canvas);
    plain << int32_t(1);
    plain.WriteObject(&impostor);
    plain << int32_t(0);
    WritePageSetup(plain);
    Load(model, plain.Bytes());
    ASSERT_NE(model.GetFormProperties(), nullptr);
    EXPECT_EQ(model.GetPropertiesCount(), 1);
}

TEST_F(ModelRecordTest, PrinterSettingsBlocksStayExactlyAsStored) {
    // A settings block larger than the platform record, and a smaller one, each with driver data.
    for (uint16_t s : {uint16_t(240), uint16_t(100)}) {
        SCOPED_TRACE(s);
        Archive ar;
        WriteHeader(ar);
        ar << int32_t(0) << int32_t(0);
        // Names size 0, settings size s and driver-extra 8, so the block is s + 8 bytes: 248 for s
        // = 240 and 108 for s = 100.
        ar << int32_t(0) << s << uint16_t(8);
        std::vector<uint8_t> blob(size_t(s) + 8);
        for (size_t i = 0; i < blob.size(); ++i)
            blob[i] = uint8_t(i * 7);
        // The size fields inside the blob are made to agree with the sizes written in the record
        // before it.
        FOBlobWriteU16(blob, FODevMode::OffsetSize, s);
        FOBlobWriteU16(blob, FODevMode::OffsetDriverExtra, 8);
        ar.Write(blob.data(), qsizetype(blob.size()));
        ar << uint32_t(0);
        for (int i = 0; i < 10; ++i)
            ar << int32_t(0);
        CFODataModel model;
        Load(model, ar.Bytes());
        EXPECT_EQ(model.GetPageSetupBlock().devMode, blob);
        // The page-setup part (the record had no canvas properties, so only that part is compared).
        const qsizetype nTail = 52 + s + 8;
        EXPECT_EQ(Store(model).right(nTail), ar.Bytes().right(nTail));
    }
}

TEST_F(ModelRecordTest, HostileRecordsLeaveTheModelAsItWas) {
    // Each malformed record is the standard header followed by the body a case writes.
    const auto withShape = [](const std::function<void(Archive&)>& body) {
        Archive ar;
        WriteHeader(ar);
        body(ar);
        return ar.Bytes();
    };
    CFORectShape* pRect = new CFORectShape;
    // The extra reference keeps the shape alive while the cases write it and the failed loads run.
    // It is dropped at the end of the test.
    pRect->AddRef();
    pRect->Create(Rect(0, 0, 10, 10), QString());
    CFOFormProperties props;
    // Coordinates no drawing can have, in a shape or as the canvas.
    CFORectShape* pFar = new CFORectShape;
    pFar->AddRef();
    pFar->Create(Rect(0, 0, 10, 10), QString());
    // One corner lies one past the coordinate bound. UpdateArea recomputes the shape's area from
    // these points, so the stored shape lies out of range.
    const Point farCorners[] = {{0, 0}, {platform::MaxCoordinate + 1, 0}, {platform::MaxCoordinate + 1, 10}, {0, 10}};
    pFar->SetPointsPtr(farCorners, 4);
    pFar->UpdateArea();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"huge property count", withShape([](Archive& ar) { ar << int32_t(0x7FFFFFFF); })},
        {"negative property count", withShape([](Archive& ar) { ar << int32_t(-1); })},
        {"shape as property object", withShape([&](Archive& ar) {
             ar << int32_t(1);
             ar.WriteObject(pRect);
             ar << int32_t(0);
             WritePageSetup(ar);
         })},
        {"properties as shape", withShape([&](Archive& ar) {
             // Shape count 1, but the object written is a property object, so the loader meets the
             // wrong class where a shape belongs.
             ar << int32_t(0) << int32_t(1);
             ar.WriteObject(&props);
             WritePageSetup(ar);
         })},
        {"huge shape count", withShape([&](Archive& ar) {
             // The count claims 0x7FFFFFFF shapes while only one follows.
             ar << int32_t(0) << int32_t(0x7FFFFFFF);
             ar.WriteObject(pRect);
             WritePageSetup(ar);
         })},
        {"same shape twice", withShape([&](Archive& ar) {
             // The same shape object written as both entries of a two-shape list.
             ar << int32_t(0) << int32_t(2);
             ar.WriteObject(pRect);
             ar.WriteObject(pRect);
             WritePageSetup(ar);
         })},
        {"negative names size", withShape([](Archive& ar) {
             ar << int32_t(0) << int32_t(0);
             // A negative names-block size.
             WritePageSetup(ar, -1);
         })},
        {"names size past the end", withShape([](Archive& ar) {
             ar << int32_t(0) << int32_t(0);
             // A names size near INT_MAX with no bytes behind it.
             WritePageSetup(ar, 0x7FFFFFF0);
         })},
        {"settings sizes past the end", withShape([](Archive& ar) {
             ar << int32_t(0) << int32_t(0);
             // Both settings sizes claim 0xFFFF bytes while only 16 follow.
             WritePageSetup(ar, 0, 0xFFFF, 0xFFFF, 16);
         })},
        {"shape beyond the coordinate bound", withShape([&](Archive& ar) {
             ar << int32_t(0) << int32_t(1);
             ar.WriteObject(pFar);
             WritePageSetup(ar);
         })},
        {"canvas beyond the coordinate bound", [] {
             Archive ar;
             WriteHeader(ar, Rect(0, 0, platform::MaxCoordinate + 1, 600));
             ar << int32_t(0) << int32_t(0);
             WritePageSetup(ar);
             return ar.Bytes();
         }()},
    };

    // The model is filled once before all the cases. Each failed load must leave its stored bytes
    // unchanged and keep the same first shape object, so no part of a failed load may reach the
    // model.
    CFODataModel model;
    Fill(model);
    const QByteArray before = Store(model);
    CFODrawShape* pFirst = Shapes(model)[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Load(model, c.bytes), ArchiveException);
        EXPECT_EQ(Store(model), before);
        // The same pointer, not just an equal shape, so the shape list itself was not rebuilt.
        EXPECT_EQ(Shapes(model)[0], pFirst);
    }

    // A small record cut at every length.
    CFODataModel small;
    small.AddShape(Make<CFORectShape>(Rect(1, 2, 3, 4)));
    small.AddShape(Make<CFOLineShape>(Rect(0, 0, 9, 9)));
    FOPageSetup setup;
    setup.devNames = FOMakeDevNames(QStringLiteral("d"), QStringLiteral("p"), QStringLiteral("o"));
    setup.devMode = FOMakeDevMode(QStringLiteral("p"), 9, 1, 0, 0);
    small.SetPageSetup(setup);
    const QByteArray record = Store(small);
    // Every proper prefix of a valid record, the empty one included, must throw through Serialize,
    // and the target keeps Fill's four shapes each time.
    for (qsizetype n = 0; n < record.size(); ++n) {
        ASSERT_THROW(Load(model, record.left(n)), ArchiveException) << n;
        ASSERT_EQ(model.GetShapeCount(), 4) << n;
    }
    EXPECT_EQ(Store(model), before);
    // Drops the references taken after each shape was created.
    pRect->Release();
    pFar->Release();
}

// Whatever sets the canvas and the page counts, at the coordinate bound or past it, the model stores a record that
// reads back and stores again to the same bytes; so does a model loaded from a record at the bound.
TEST_F(ModelRecordTest, CanvasAndPageCountsAtAndPastTheBoundReadBack) {
    constexpr int32_t kBound = platform::MaxCoordinate;
    const auto readsBack = [](CFODataModel& model) {
        // Whichever setter ran, the canvas must already lie inside the coordinate range before it
        // is stored.
        EXPECT_TRUE(platform::IsRectInRange(model.GetFormRect()));
        const QByteArray stored = Store(model);
        CFODataModel loaded;
        ASSERT_NO_THROW(Load(loaded, stored));
        EXPECT_EQ(loaded.GetFormRect(), model.GetFormRect());
        EXPECT_EQ(loaded.GetPagesAcross(), model.GetPagesAcross());
        EXPECT_EQ(loaded.GetPagesDown(), model.GetPagesDown());
        // A second store of the loaded model must give the same bytes, so no clamping happens only
        // on load.
        EXPECT_EQ(Store(loaded), stored);
    };

    const struct {
        const char* name;
        std::function<void(CFODataModel&)> set;
    } setters[] = {
        {"canvas at the bound", [](CFODataModel& m) { m.SetFormRect(Rect(0, 0, kBound, kBound)); }},
        {"canvas corners at the bound on either side",
         [](CFODataModel& m) { m.SetFormRect(Rect(-kBound, kBound, kBound, -kBound)); }},
        {"canvas over the int range", [](CFODataModel& m) { m.SetFormRect(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)); }},
        {"canvas size past the bound", [](CFODataModel& m) { m.SetFormSize(INT_MAX, kBound + 1); }},
        {"canvas in millimetres past the bound", [](CFODataModel& m) { m.SetFormSizeMillimetres(1e9f, 1e9f); }},
        {"page counts past the bound",
         [](CFODataModel& m) {
             ASSERT_TRUE(m.SetPageRect(Rect(0, 0, 700, 1000)));
             // With a 700 x 1000 page, the counts are held to kBound each, and the canvas they
             // imply is held to kBound in both directions.
             m.SetPageCounts(INT_MAX, kBound + 1);
         }},
        {"page counts at the bound, the page recomputed",
         [](CFODataModel& m) {
             m.SetPageCounts(kBound, kBound);
             // UpdatePageRect recomputes the page (the default page here, with no printer) and
             // re-sizes the canvas in whole pages, which must still fit the bound.
             m.UpdatePageRect();
         }},
        {"page counts past the bound, the canvas laid out anew",
         [](CFODataModel& m) {
             m.SetPagesAcross(INT_MAX);
             m.SetPagesDown(kBound + 1);
             // The counts are set first; InitModel then lays the canvas out from them.
             m.InitModel();
         }},
    };
    for (const auto& c : setters) {
        SCOPED_TRACE(c.name);
        CFODataModel model;
        c.set(model);
        readsBack(model);
    }

    // Records written directly with a given canvas and counts, and what loading must produce. The
    // inverted canvas (kBound, 10, -kBound, 0) loads as (0, 0, kBound, 10): its width of 2 *
    // kBound is held to kBound and its height is 10.
    const struct {
        const char* name;
        Rect form;
        int32_t nAcross, nDown;
        Rect loadedForm;
        int32_t nLoadedAcross, nLoadedDown;
    } records[] = {
        {"canvas at the bound", Rect(0, 0, kBound, kBound), 1, 1, Rect(0, 0, kBound, kBound), 1, 1},
        {"canvas corners at the bound on either side", Rect(-kBound, -kBound, kBound, kBound), 1, 1,
         Rect(0, 0, kBound, kBound), 1, 1},
        {"canvas inverted", Rect(kBound, 10, -kBound, 0), 1, 1, Rect(0, 0, kBound, 10), 1, 1},
        {"page counts at the bound", Rect(0, 0, 800, 600), kBound, kBound, Rect(0, 0, 800, 600), kBound, kBound},
        {"page counts past the bound", Rect(0, 0, 800, 600), INT32_MAX, kBound + 1, Rect(0, 0, 800, 600), kBound,
         kBound},
        {"page counts below one", Rect(0, 0, 800, 600), 0, INT32_MIN, Rect(0, 0, 800, 600), 1, 1},
    };
    for (const auto& c : records) {
        SCOPED_TRACE(c.name);
        Archive ar;
        WriteHeader(ar, c.form, c.nAcross, c.nDown);
        ar << int32_t(0) << int32_t(0);
        WritePageSetup(ar);
        CFODataModel model;
        // Corners at plus or minus kBound are accepted and only the span is held to the bound,
        // whereas the malformed case with a corner at kBound + 1 throws.
        ASSERT_NO_THROW(Load(model, ar.Bytes()));
        EXPECT_EQ(model.GetFormRect(), c.loadedForm);
        EXPECT_EQ(model.GetPagesAcross(), c.nLoadedAcross);
        // Counts load held between 1 and kBound, for example 0 and INT32_MIN both become 1.
        EXPECT_EQ(model.GetPagesDown(), c.nLoadedDown);
        readsBack(model);
    }
}

TEST_F(ModelRecordTest, CopyHoldsNewShapesInOrderAndReversedPropertyObjects) {
    CFODataModel source;
    Fill(source);
    // A second property object, so the copy must carry more than the canvas properties.
    source.AddProperties(CFOPageProperties());
    source.SetNameNumbering(true);
    source.SetModifiedFlag(true);

    // Clone returns a new model that this test owns; the unique_ptr deletes it.
    std::unique_ptr<CFODataModel> pCopy(source.Clone());
    ASSERT_EQ(pCopy->GetShapeCount(), 4);
    const auto from = Shapes(source);
    const auto to = Shapes(*pCopy);
    for (size_t i = 0; i < to.size(); ++i) {
        EXPECT_NE(to[i], from[i]);
        // Same dynamic type, so each shape is copied as its own concrete class.
        EXPECT_EQ(typeid(*to[i]), typeid(*from[i]));
        EXPECT_EQ(to[i]->GetBoundRect(), from[i]->GetBoundRect());
        // The copy numbers its shapes 1 to n in list order.
        EXPECT_EQ(TabOf(to[i]), int(i) + 1);
        EXPECT_EQ(to[i]->GetModel(), pCopy.get());
    }
    ASSERT_EQ(pCopy->GetPropertiesCount(), 2);
    EXPECT_NE(pCopy->FindProperties(FORecordId::Page), nullptr);
    // The copy has its own canvas-properties object rather than sharing the source's.
    EXPECT_NE(pCopy->GetFormProperties(), source.GetFormProperties());
    // The copy starts unmodified even though the source was marked modified, while name numbering
    // carries over.
    EXPECT_FALSE(pCopy->IsModified());
    EXPECT_TRUE(pCopy->IsNameNumbering());
    EXPECT_EQ(pCopy->GetPageSetupBlock(), source.GetPageSetupBlock());
    EXPECT_EQ(pCopy->GetFontFace(), QStringLiteral("Serif"));
    EXPECT_EQ(pCopy->GetFormRect(), source.GetFormRect());
}

TEST_F(ModelRecordTest, FilesAreWrittenWholeOrNotAtAll) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("board.model"));

    CFODataModel source;
    Fill(source);
    ASSERT_TRUE(source.SaveToFile(path));
    // A successful save records the path in the model.
    EXPECT_EQ(source.GetFilePath(), path);
    CFODataModel loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(Store(loaded), Store(source));
    EXPECT_EQ(loaded.GetFilePath(), path);

    // A save over it replaces it whole and leaves no temporary file behind.
    CFODataModel other;
    ASSERT_TRUE(other.SaveToFile(path));
    // Only the target is left in the folder after the save, so no temporary file remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("board.model")});
    CFODataModel again;
    ASSERT_TRUE(again.LoadFromFile(path));
    EXPECT_EQ(again.GetShapeCount(), 0);

    // A folder that does not exist: nothing written, the path kept.
    EXPECT_FALSE(source.SaveToFile(dir.filePath(QStringLiteral("missing/board.model"))));
    // A save that cannot create its file returns false and leaves the path from the last success.
    EXPECT_EQ(source.GetFilePath(), path);

    // A damaged file: false, the model and its path as they were.
    const QString damaged = dir.filePath(QStringLiteral("damaged.model"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only the first 100 bytes of a valid record, cut off partway.
        file.write(Store(source).left(100));
    }
    const QByteArray before = Store(loaded);
    // A failed load returns false and leaves both the model's bytes and its path as they were.
    EXPECT_FALSE(loaded.LoadFromFile(damaged));
    EXPECT_EQ(Store(loaded), before);
    EXPECT_EQ(loaded.GetFilePath(), path);

    // An empty file: success with nothing read but the path.
    const QString empty = dir.filePath(QStringLiteral("empty.model"));
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // An empty file counts as success: nothing is read, but the path changes to it. The absent
    // file after it fails and leaves that path.
    EXPECT_TRUE(loaded.LoadFromFile(empty));
    EXPECT_EQ(Store(loaded), before);
    EXPECT_EQ(loaded.GetFilePath(), empty);
    EXPECT_FALSE(loaded.LoadFromFile(dir.filePath(QStringLiteral("absent.model"))));
    EXPECT_EQ(loaded.GetFilePath(), empty);
}

// The model's files: OpenFile gives a file whose written bytes replace the target only when ReleaseFile commits it;
// an aborted release keeps the target as it was. A save opens, writes and releases through them.
TEST_F(ModelRecordTest, FilesOpenAndReleaseThroughTheModel) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("board.model"));
    const auto contents = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }

    // Writes go to the returned device; the target keeps "old" until ReleaseFile commits.
    QFileDevice* pFile = CFODataModel::OpenFile(path, QIODevice::WriteOnly);
    ASSERT_NE(pFile, nullptr);
    pFile->write("new");
    EXPECT_EQ(contents(), "old"); // nothing replaced before the release
    CFODataModel model;
    // Releasing with abort set returns false, keeps "old", and leaves no other file in the folder.
    EXPECT_FALSE(model.ReleaseFile(pFile, true));
    EXPECT_EQ(contents(), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("board.model")});

    pFile = CFODataModel::OpenFile(path, QIODevice::WriteOnly);
    ASSERT_NE(pFile, nullptr);
    pFile->write("new");
    // Releasing without abort commits the written bytes over the target.
    EXPECT_TRUE(model.ReleaseFile(pFile, false));
    EXPECT_EQ(contents(), "new");

    pFile = CFODataModel::OpenFile(path, QIODevice::ReadOnly);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(pFile->readAll(), "new");
    // A device opened for reading is released without abort and reports success.
    EXPECT_TRUE(model.ReleaseFile(pFile, false));

    // OpenFile returns null when the folder is missing for a write or the file is absent for a
    // read.
    EXPECT_EQ(CFODataModel::OpenFile(dir.filePath(QStringLiteral("missing/board.model")), QIODevice::WriteOnly),
              nullptr);
    EXPECT_EQ(CFODataModel::OpenFile(dir.filePath(QStringLiteral("absent.model")), QIODevice::ReadOnly), nullptr);
    // Releasing a null device reports false.
    EXPECT_FALSE(model.ReleaseFile(nullptr, false));

    // A save releases its file once, committing it.
    struct CountingModel : CFODataModel {
        std::vector<bool> releases;
        // Records each release's abort flag before passing the call to the model's own
        // ReleaseFile, so the test can count how a save releases.
        bool ReleaseFile(QFileDevice* pFile, bool bAbort) override {
            releases.push_back(bAbort);
            return CFODataModel::ReleaseFile(pFile, bAbort);
        }
    } counting;
    ASSERT_TRUE(counting.SaveToFile(path));
    // Exactly one release, and it was not aborted.
    EXPECT_EQ(counting.releases, std::vector<bool>{false});
    // The file holds the model's own Store bytes, so a save writes the same record Serialize
    // produces.
    EXPECT_EQ(contents(), Store(counting));
}

} // namespace

// Copy, cut and paste of the drawing view through Qt's clipboard: the paste offset steps, protected shapes, one undo
// step per paste and per cut, text and pictures from other programs placed at the pointer, and the private record
// offered by anybody: truncated, with hostile counts, foreign classes (also as a group's members) or back-references it
// pastes nothing.
#include "PointerGesture.h"
#include "ViewTestSupport.h"

#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOImageShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "platform/Archive.h"
#include "support/ForeignMembersGroup.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextEdit>

#include <functional>
#include <set>
#include <tuple>

namespace {

using platform::Point;
using platform::Rect;

QString Caption(const CFODrawShape* shape) {
    FO_VALUE value;
    return shape->GetPropValue(value, FOProp::Caption) ? value.m_strValue : QString();
}

int Style(const CFODrawShape* shape, int nPropId) {
    return CFODrawView::GetShapeStyle(shape, nPropId, -1);
}

void OfferData(QMimeData* data) {
    QGuiApplication::clipboard()->setMimeData(data);
}

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        QGuiApplication::clipboard()->clear();
        f.view->pointer = Point(100, 80); // logical (100, 80) at zoom 1 without scrolling
    }
    // The shapes of the model after the first n (those the test put there).
    std::vector<CFODrawShape*> ShapesAfter(int n) {
        std::vector<CFODrawShape*> out;
        int i = 0;
        auto pos = f.model->GetShapes().GetHeadPosition();
        while (pos) {
            CFODrawShape* shape = f.model->GetShapes().GetNext(pos);
            if (i++ >= n)
                out.push_back(shape);
        }
        return out;
    }
    int ShapeCount() { return f.model->GetShapes().GetCount(); }

    ViewFixture f;
};

TEST_F(ClipboardTest, CopyThenPasteThreeTimesStepsTheCopiesEachOneUndoStep) {
    auto* rect = Add<CFORectShape>(*f.model, Rect(10, 20, 60, 70));
    ASSERT_TRUE(f.view->AddToSelection(rect));
    f.view->m_pasteOffset = Point(40, 40);
    f.view->OnEditCopy();
    EXPECT_EQ(f.view->m_pasteOffset, Point(12, 12)) << "copy resets the offset";
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(QStringLiteral("Annotation Shape")));
    const QImage picture = QImage::fromData(data->data(QStringLiteral("image/png")));
    EXPECT_EQ(picture.size(), QSize(53, 53)) << "the selection's bounds plus 3, over white";
    EXPECT_EQ(picture.pixel(52, 52), qRgb(255, 255, 255));

    CFOCmdUI ui;
    f.view->OnUpdateEditPaste(ui);
    EXPECT_TRUE(ui.enabled);
    for (int i = 1; i <= 3; ++i) {
        const int steps = f.model->GetUndoCount();
        f.view->OnEditPaste();
        EXPECT_EQ(f.model->GetUndoCount(), steps + 1);
        ASSERT_EQ(ShapeCount(), 1 + i);
        EXPECT_EQ(ShapesAfter(i).front()->GetBoundRect(), Rect(10 + 12 * i, 20 + 12 * i, 60 + 12 * i, 70 + 12 * i));
    }
    EXPECT_EQ(f.view->m_pasteOffset, Point(48, 48));
    ASSERT_NE(f.model->Undo(), nullptr);
    EXPECT_EQ(ShapeCount(), 3);
}

TEST_F(ClipboardTest, CopySkipsCopyProtectedShapesCutDeletesWhatMayBeDeleted) {
    auto* free = Add<CFORectShape>(*f.model, Rect(10, 10, 30, 30));
    auto* noCopy = Add<CFORectShape>(*f.model, Rect(40, 10, 60, 30));
    auto* noDelete = Add<CFORectShape>(*f.model, Rect(70, 10, 90, 30));
    SetFlag(noCopy, FOProp::ProtectCopy);
    SetFlag(noDelete, FOProp::ProtectDelete);

    // Only copy-protected shapes: the clipboard keeps what it had, the offset is reset all the same.
    auto* keep = new QMimeData;
    keep->setText(QStringLiteral("kept"));
    OfferData(keep);
    ASSERT_TRUE(f.view->AddToSelection(noCopy));
    CFOCmdUI ui;
    f.view->OnUpdateEditCopy(ui);
    EXPECT_FALSE(ui.enabled);
    f.view->m_pasteOffset = Point(36, 36);
    f.view->OnEditCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(f.view->m_pasteOffset, Point(12, 12));

    // Copy with all three selected: the copy-protected shape is left out, of the record and of the picture.
    ASSERT_TRUE(f.view->AddToSelection(free));
    ASSERT_TRUE(f.view->AddToSelection(noDelete));
    f.view->OnEditCopy();
    CFOCompList copied;
    ASSERT_TRUE(FOReadShapeRecord(QGuiApplication::clipboard()->mimeData()->data(FOGetShapeClipFormat()), copied));
    EXPECT_EQ(copied.GetCount(), 2);
    const QImage picture = QImage::fromData(QGuiApplication::clipboard()->mimeData()->data("image/png"));
    EXPECT_EQ(picture.size(), QSize(83, 23)) << "from the free shape's left to the delete-protected one's right";

    // Cut copies what may be copied and deletes what may be deleted, in one undo step: the copy-protected shape goes
    // without reaching the clipboard, the delete-protected one is copied and stays.
    QGuiApplication::clipboard()->clear();
    ui = CFOCmdUI();
    f.view->OnUpdateEditCut(ui);
    EXPECT_TRUE(ui.enabled);
    const int steps = f.model->GetUndoCount();
    f.view->OnEditCut();
    EXPECT_EQ(f.model->GetUndoCount(), steps + 1);
    EXPECT_FALSE(f.model->GetShapes().Find(free));
    EXPECT_FALSE(f.model->GetShapes().Find(noCopy));
    EXPECT_TRUE(f.model->GetShapes().Find(noDelete));
    CFOCompList onClipboard;
    ASSERT_TRUE(FOReadShapeRecord(QGuiApplication::clipboard()->mimeData()->data(FOGetShapeClipFormat()), onClipboard));
    EXPECT_EQ(onClipboard.GetCount(), 2);

    // Undo brings the cut shapes back; the clipboard still holds what it held.
    ASSERT_NE(f.model->Undo(), nullptr);
    EXPECT_TRUE(f.model->GetShapes().Find(free));
    EXPECT_TRUE(f.model->GetShapes().Find(noCopy));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(FOGetShapeClipFormat()));
}

TEST_F(ClipboardTest, CutIsEnabledByOneCopyableShapeEvenWhenNothingMayBeDeleted) {
    struct Case {
        int protect; // the property set on the one selected shape, 0 for none
        bool enabled;
    };
    const Case cases[] = {{0, true}, {FOProp::ProtectDelete, true}, {FOProp::ProtectCopy, false}};
    for (const Case& c : cases) {
        f.view->ClearSelection();
        auto* rect = Add<CFORectShape>(*f.model, Rect(10, 10, 30, 30));
        if (c.protect)
            SetFlag(rect, c.protect);
        ASSERT_TRUE(f.view->AddToSelection(rect));
        CFOCmdUI ui;
        f.view->OnUpdateEditCut(ui);
        EXPECT_EQ(ui.enabled, c.enabled) << c.protect;
    }
}

TEST_F(ClipboardTest, TextIsPastedAtThePointerWithoutTheOffset) {
    struct Case {
        QString text;
        QString caption;
        int wordWrap;
    };
    const Case cases[] = {
        {"one\tline", "one line", 0},
        {"two\r\nlines", "two\r\nlines", 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto* data = new QMimeData;
        data->setText(c.text);
        OfferData(data);
        f.view->OnEditPaste();
        ASSERT_EQ(ShapeCount(), ++n) << c.text.toStdString();
        auto* shape = dynamic_cast<CFOStaticShape*>(ShapesAfter(n - 1).front());
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(Caption(shape), c.caption);
        EXPECT_EQ(Style(shape, FOProp::WordWrap), c.wordWrap);
        const Rect r = shape->GetBoundRect();
        EXPECT_EQ(Point(r.left, r.top), Point(100, 80));
        EXPECT_EQ(f.view->m_pasteOffset, Point(12, 12)) << "text does not advance the offset";
    }
}

TEST_F(ClipboardTest, APictureTakesTheOffsetOnlyWithoutTextBeside) {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(qRgb(200, 0, 0));
    for (bool withText : {true, false}) {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), Png(image));
        if (withText)
            data->setText(QStringLiteral("caption"));
        OfferData(data);
        const int before = ShapeCount();
        f.view->OnEditPaste();
        ASSERT_EQ(ShapeCount(), before + 1);
        auto* shape = dynamic_cast<CFOImageShape*>(ShapesAfter(before).front());
        ASSERT_NE(shape, nullptr) << "the picture goes before the text";
        const Point at = withText ? Point(100, 80) : Point(112, 92);
        EXPECT_EQ(shape->GetBoundRect(), Rect(at.x, at.y, at.x + 20, at.y + 10)) << withText;
        EXPECT_EQ(shape->GetPicture().pixel(3, 3), qRgb(200, 0, 0));
    }
    EXPECT_EQ(f.view->m_pasteOffset, Point(24, 24));
}

// What one paste decodes is bounded in pixels, and a picture larger than the canvas (1600 x 900 here) is kept at the
// canvas's size, in its proportions: pasting a large picture again and again does not add its full size each time.
TEST_F(ClipboardTest, PicturesLargerThanTheCanvasAreScaledDownToIt) {
    struct Case {
        QSize picture;
        QSize kept; // empty: nothing pasted
    };
    const Case cases[] = {
        {QSize(5000, 5000), QSize(900, 900)},
        {QSize(6400, 900), QSize(1600, 225)},
        {QSize(1600, 900), QSize(1600, 900)},
        {QSize(300, 2000), QSize(135, 900)},
        {QSize(8000, 8000), QSize()}, // over the pixels one paste may decode
    };
    for (const Case& c : cases) {
        QImage image(c.picture, QImage::Format_Mono);
        image.fill(1);
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), Png(image));
        OfferData(data);
        const int before = ShapeCount();
        f.view->OnEditPaste();
        if (c.kept.isEmpty()) {
            EXPECT_EQ(ShapeCount(), before) << c.picture.width() << "x" << c.picture.height();
            continue;
        }
        ASSERT_EQ(ShapeCount(), before + 1);
        auto* shape = dynamic_cast<CFOImageShape*>(ShapesAfter(before).front());
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->GetPicture().size(), c.kept) << c.picture.width() << "x" << c.picture.height();
        const Rect bounds = shape->GetBoundRect();
        EXPECT_EQ(QSize(bounds.Width(), bounds.Height()), c.kept);
    }
}

TEST_F(ClipboardTest, OversizedTextAndPicturesPasteNothing) {
    auto* text = new QMimeData;
    text->setText(QString(FOClipLimit::MaxTextLength + 1, QLatin1Char('x')));
    OfferData(text);
    f.view->OnEditPaste();
    EXPECT_EQ(ShapeCount(), 0);

    auto* picture = new QMimeData;
    picture->setData(QStringLiteral("image/png"),
                     Png(QImage(CFOImageShape::MaxPictureSide + 1, 1, QImage::Format_Mono)));
    OfferData(picture);
    f.view->OnEditPaste();
    EXPECT_EQ(ShapeCount(), 0);
}

// Private records as a hostile client could offer them.
QByteArray Record(const std::function<void(platform::Archive&)>& write) {
    platform::Archive ar;
    write(ar);
    return ar.Bytes();
}

TEST_F(ClipboardTest, ADamagedOrForeignRecordPastesNothing) {
    auto* rect = Add<CFORectShape>(*f.model, Rect(10, 20, 60, 70));
    CFOCompList one;
    one.AddTail(rect);
    const QByteArray good = FOWriteShapeRecord(one);
    CFOCompList twice;
    twice.AddTail(rect);
    twice.AddTail(rect); // the second is written as a back-reference to the first
    // A group whose members are two line ends, no shapes.
    CFOCompList lineEnds;
    lineEnds.AddTail(new ForeignMembersGroup({new CFOBaseEndObject, new CFOBaseEndObject}));

    const std::pair<const char*, QByteArray> cases[] = {
        {"truncated", good.left(good.size() - 5)},
        {"count only", good.left(4)},
        {"huge count", Record([&](auto& ar) {
             ar << int32_t(0x7FFFFFFF);
             ar.Write(good.constData() + 4, good.size() - 4);
         })},
        {"negative count", Record([&](auto& ar) {
             ar << int32_t(-1);
             ar.Write(good.constData() + 4, good.size() - 4);
         })},
        {"foreign class", Record([&](auto& ar) {
             ar << int32_t(1);
             ar.WriteObject(rect->GetCompProperties());
         })},
        {"unknown class", Record([&](auto& ar) {
             ar << int32_t(1) << uint16_t(0xFFFF) << uint16_t(3) << uint16_t(9);
             ar.Write("CEvilShap", 9);
         })},
        {"back-reference", FOWriteShapeRecord(twice)},
        {"group of line ends", FOWriteShapeRecord(lineEnds)},
        {"null object", Record([&](auto& ar) {
             ar << int32_t(1);
             ar.WriteObject(nullptr);
         })},
        {"empty", QByteArray()},
    };
    for (const auto& [name, bytes] : cases) {
        auto* data = new QMimeData;
        data->setData(FOGetShapeClipFormat(), bytes);
        data->setText(QStringLiteral("not taken: the private format goes first"));
        OfferData(data);
        const int steps = f.model->GetUndoCount();
        f.view->OnEditPaste();
        EXPECT_EQ(ShapeCount(), 1) << name;
        EXPECT_EQ(f.model->GetUndoCount(), steps) << name;
        EXPECT_EQ(f.view->messages.size(), 1u) << name << ": the presenter hears that nothing could be read";
        f.view->messages.clear();
        EXPECT_EQ(f.view->m_pasteOffset, Point(12, 12)) << name;
    }

    // The good record still pastes.
    auto* data = new QMimeData;
    data->setData(FOGetShapeClipFormat(), good);
    OfferData(data);
    f.view->OnEditPaste();
    EXPECT_EQ(ShapeCount(), 2);
    EXPECT_TRUE(f.view->messages.empty());
}

TEST_F(ClipboardTest, PasteIsDisabledWithoutPastableDataOrOutsideDesignMode) {
    CFOCmdUI ui;
    f.view->OnUpdateEditPaste(ui);
    EXPECT_FALSE(ui.enabled) << "empty clipboard";
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/x-other"), "x");
    OfferData(data);
    ui = CFOCmdUI();
    f.view->OnUpdateEditPaste(ui);
    EXPECT_FALSE(ui.enabled);

    auto* text = new QMimeData;
    text->setText(QStringLiteral("t"));
    OfferData(text);
    ui = CFOCmdUI();
    f.view->OnUpdateEditPaste(ui);
    EXPECT_TRUE(ui.enabled);
    f.model->SetDesignMode(false);
    ui = CFOCmdUI();
    f.view->OnUpdateEditPaste(ui);
    EXPECT_FALSE(ui.enabled);
    f.view->OnEditPaste();
    EXPECT_EQ(ShapeCount(), 0);
}

TEST_F(ClipboardTest, WithTheEditorOpenPasteGoesIntoTheText) {
    auto* shape = Add<CFOStaticShape>(*f.model, Rect(300, 200, 400, 240));
    ASSERT_TRUE(f.view->StartTextEdit(shape, Point(310, 210)));
    auto* data = new QMimeData;
    data->setText(QStringLiteral("typed"));
    OfferData(data);
    f.view->OnEditPaste();
    EXPECT_EQ(ShapeCount(), 1);
    auto* editor = dynamic_cast<QTextEdit*>(f.view->GetViewWindow()->findChild<QTextEdit*>());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->toPlainText().contains(QStringLiteral("typed")));
    f.view->EndTextEdit(0, 0, 0);
}

TEST_F(ClipboardTest, WithTheEditorOpenTheKeysCopyCutAndPasteItsTextWhateverIsSelected) {
    // The view's selection: nothing, only a shape protected from copying, or a shape that may be copied. The keys go
    // the way the window system delivers them: to the editor, which has the focus.
    struct Case {
        const char* name;
        bool selectProtected;
        bool selectCopyable;
    };
    const Case cases[] = {
        {"nothing selected", false, false},
        {"a copy-protected shape selected", true, false},
        {"a copyable shape selected", false, true},
    };
    auto* text = Add<CFOStaticShape>(*f.model, Rect(300, 200, 500, 240));
    auto* protectedShape = Add<CFORectShape>(*f.model, Rect(10, 10, 50, 50));
    SetFlag(protectedShape, FOProp::ProtectCopy);
    auto* copyable = Add<CFORectShape>(*f.model, Rect(60, 10, 90, 50));
    const auto key = [](QWidget* target, int k) {
        QKeyEvent override(QEvent::ShortcutOverride, k, Qt::ControlModifier);
        QApplication::sendEvent(target, &override);
        QKeyEvent press(QEvent::KeyPress, k, Qt::ControlModifier);
        QApplication::sendEvent(target, &press);
        ViewFixture::Settle(); // the posted command
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(f.view->StartTextEdit(text, Point(310, 210)));
        auto* editor = dynamic_cast<CFOTextEdit*>(text->GetEditor());
        ASSERT_NE(editor, nullptr);
        f.view->ClearSelection();
        if (c.selectProtected) {
            ASSERT_TRUE(f.view->AddToSelection(protectedShape));
        }
        if (c.selectCopyable) {
            ASSERT_TRUE(f.view->AddToSelection(copyable));
        }
        editor->SetWindowText(QStringLiteral("alpha beta gamma"));
        editor->SetSel(6, 10);
        OfferData(new QMimeData);

        key(editor, Qt::Key_C);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("beta"));
        EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(FOGetShapeClipFormat()));
        key(editor, Qt::Key_X);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("beta"));
        EXPECT_EQ(editor->GetWindowText(), QStringLiteral("alpha  gamma"));
        editor->SetSel(0, 5);
        key(editor, Qt::Key_V);
        EXPECT_EQ(editor->GetWindowText(), QStringLiteral("beta  gamma"));
        EXPECT_EQ(ShapeCount(), 3);
        EXPECT_EQ(f.model->GetUndoCount(), 0);
        f.view->EndTextEdit(0, 0, 0);
        ASSERT_EQ(text->GetCaption(), QStringLiteral("beta  gamma"));
        ASSERT_TRUE(f.model->Undo());
    }
}

// The cap on the shapes of a record counts every group's members at every depth: groups of 999 rectangles each, with
// or without one rectangle more, read up to the cap and not past it. A group that other groups name again (a
// back-reference of a few bytes in each) is held by the first only, so naming it costs nothing.
TEST(ShapeRecord, TheShapeCapCountsTheGroupsMembers) {
    RegisterModelClasses();
    constexpr int Rects = 999;
    const auto groupOfRects = [] {
        auto* group = new CFOGroupShape;
        for (int i = 0; i < Rects; ++i) {
            auto* rect = new CFORectShape;
            rect->Create(Rect(i, 0, i + 10, 10), QString());
            group->AddMember(rect);
        }
        return group;
    };
    constexpr int Groups = FOClipLimit::MaxShapes / (1 + Rects);
    static_assert(Groups * (1 + Rects) == FOClipLimit::MaxShapes);
    for (const bool bOneMore : {false, true}) {
        SCOPED_TRACE(bOneMore ? "one rectangle past the cap" : "at the cap");
        CFOCompList list;
        for (int i = 0; i < Groups; ++i)
            list.AddTail(groupOfRects());
        if (bOneMore)
            list.AddTail(new CFORectShape);
        CFOCompList read;
        EXPECT_EQ(FOReadShapeRecord(FOWriteShapeRecord(list), read), !bOneMore);
        EXPECT_EQ(read.GetCount(), bOneMore ? 0 : Groups);
    }

    auto* shared = groupOfRects();
    CFOCompList list;
    list.AddTail(shared);
    for (int i = 0; i < 2 * Groups; ++i) {
        auto* holder = new CFOGroupShape;
        holder->AddMember(shared);
        list.AddTail(holder);
    }
    CFOCompList read;
    ASSERT_TRUE(FOReadShapeRecord(FOWriteShapeRecord(list), read));
    ASSERT_EQ(read.GetCount(), 1 + 2 * Groups);
    EXPECT_EQ(static_cast<CFOGroupShape*>(read.GetHead())->GetMemberCount(), Rects);
    EXPECT_EQ(static_cast<CFOGroupShape*>(read.GetTail())->GetMemberCount(), 0);
}

// Every shape reached from the list, once per way it is reached, and the distinct ones with the bounds of those that
// are no group.
struct Census {
    size_t visits = 0;
    std::set<const CFODrawShape*> shapes;
    std::multiset<std::tuple<int, int, int, int>> leaves;

    void Walk(const CFOCompList& list, int dx = 0, int dy = 0) {
        for (auto pos = list.GetHeadPosition(); pos;) {
            auto* shape = static_cast<CFODrawShape*>(list.GetNext(pos));
            ++visits;
            if (!shapes.insert(shape).second)
                continue;
            if (const auto* group = dynamic_cast<const CFOGroupShape*>(shape)) {
                Walk(group->GetMembers(), dx, dy);
            } else {
                const Rect r = shape->GetPointsBoundRect();
                leaves.insert({r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
            }
        }
    }
};

// A record whose groups name one shape in two holders (two groups, the list and a group, a group directly and through
// a member group, groups level after level holding the same two of the level below) pastes as a tree: every shape
// once, moved by the paste offset once; the page saves and reads back equal, and undo gives the page back.
TEST_F(ClipboardTest, ARecordNamingAShapeInTwoHoldersPastesEachShapeOnce) {
    const auto rect = [](int x, int y) {
        auto* shape = new CFORectShape;
        shape->Create(Rect(x, y, x + 30, y + 20), QString());
        return shape;
    };
    const auto group = [](std::initializer_list<CFODrawShape*> members) {
        auto* shape = new CFOGroupShape;
        for (CFODrawShape* member : members)
            shape->AddMember(member);
        return shape;
    };
    const struct Case {
        const char* name;
        std::function<void(CFOCompList&)> fill;
    } cases[] = {
        {"two groups",
         [&](CFOCompList& list) {
             CFORectShape* shared = rect(0, 0);
             list.AddTail(group({shared, rect(50, 0)}));
             list.AddTail(group({rect(100, 0), shared}));
         }},
        {"the list and a group",
         [&](CFOCompList& list) {
             CFORectShape* shared = rect(0, 0);
             list.AddTail(shared);
             list.AddTail(group({rect(50, 0), shared}));
         }},
        {"directly and through a member group",
         [&](CFOCompList& list) {
             CFORectShape* shared = rect(0, 0);
             list.AddTail(group({group({shared}), shared}));
         }},
        {"15 levels",
         [&](CFOCompList& list) {
             CFODrawShape* a = rect(0, 0);
             CFODrawShape* b = rect(40, 40);
             for (int i = 0; i < 15; ++i) {
                 CFODrawShape* nextA = group({a, b});
                 b = group({a, b});
                 a = nextA;
             }
             list.AddTail(a);
             list.AddTail(b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.model->ClearUndoRedo();
        const QByteArray empty = RecordBytes(*f.model);
        Census written;
        {
            CFOCompList list;
            c.fill(list);
            written.Walk(list, 12, 12);
            ASSERT_GT(written.visits, written.shapes.size());
            auto* data = new QMimeData;
            data->setData(FOGetShapeClipFormat(), FOWriteShapeRecord(list));
            OfferData(data);
        }
        f.view->m_pasteOffset = Point(12, 12);
        f.view->OnEditPaste();
        Census pasted;
        pasted.Walk(f.model->GetShapes());
        ASSERT_EQ(pasted.visits, pasted.shapes.size());
        EXPECT_EQ(pasted.shapes.size(), written.shapes.size());
        EXPECT_EQ(pasted.leaves, written.leaves);

        const QByteArray page = RecordBytes(*f.model);
        {
            CFODataModel other;
            platform::Archive in(page);
            other.Serialize(in);
            EXPECT_EQ(RecordBytes(other), page);
        }
        ASSERT_NE(f.model->Undo(), nullptr);
        EXPECT_EQ(RecordBytes(*f.model), empty);
        ASSERT_NE(f.model->Redo(), nullptr);
        EXPECT_EQ(RecordBytes(*f.model), page);
        ASSERT_NE(f.model->Undo(), nullptr);
    }
}

TEST(ShapeRecord, PicturesSurviveTheRecord) {
    RegisterModelClasses();
    auto* image = new CFOImageShape;
    image->AddRef();
    image->Create(Rect(5, 5, 69, 69), QString());
    QImage picture(7, 3, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    ASSERT_TRUE(image->SetBitmap(picture, 0xFFFFFF));
    EXPECT_EQ(image->GetBoundRect(), Rect(5, 5, 12, 8));
    CFOCompList list;
    list.AddTail(image);
    image->Release();
    CFOCompList read;
    ASSERT_TRUE(FOReadShapeRecord(FOWriteShapeRecord(list), read));
    ASSERT_EQ(read.GetCount(), 1);
    auto* copy = dynamic_cast<CFOImageShape*>(static_cast<CFODrawShape*>(read.GetHead()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPicture().size(), QSize(7, 3));
    EXPECT_EQ(qAlpha(copy->GetPicture().pixel(0, 0)), 0) << "white is transparent";
    EXPECT_EQ(copy->GetPicture().pixel(1, 1), qRgb(1, 2, 3));
}

} // namespace

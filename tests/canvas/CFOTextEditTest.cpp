// The in-place text editor over a text shape, on Qt's offscreen platform: it opens over the shape in the view's
// window, takes typed text, commits on Enter and on Esc alike through the view, breaks lines where it should, copies
// and cuts the selection (Cut removes what it copied; with nothing selected the clipboard and the text stay alone),
// refuses to paste over the private format, keeps to its text limit, and survives the edit being ended from inside
// its own key handler. Its undo and redo take back and make again the typing, whatever the Font bar and the repaints
// did to the layout in between.
#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "canvas/EditorViewDouble.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>

using platform::Rect;

namespace {

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    // The editor may have been detached by the press; the release goes nowhere then.
    if (QPointer<QWidget> alive = w; alive && alive->isVisible()) {
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(w, &release);
    }
}

void Type(QWidget* w, const QString& text) {
    for (QChar c : text)
        Key(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

void SetClipboardText(const QString& text) {
    QApplication::clipboard()->setText(text);
}

// A text shape being edited in a view, the view holding the only reference.
class TextEditFixture : public ::testing::Test {
protected:
    void SetUp() override { Open(QStringLiteral("Hello"), true); }
    void TearDown() override {
        view.EndTextEdit();
        EditorViewDouble::Settle();
    }

    void Open(const QString& text, bool wrap) {
        shape = new CFOStaticShape;
        shape->GetCompProperties()->SetFaceName(QStringLiteral("DejaVu Sans"));
        shape->GetCompProperties()->SetValue(FOProp::WordWrap, FOIntValue(wrap ? 1 : 0));
        shape->Create(Rect(20, 30, 220, 80), text);
        ASSERT_TRUE(view.BeginEdit(shape));
        editor = view.Editor();
        ASSERT_NE(editor, nullptr);
    }

    EditorViewDouble view;
    CFOStaticShape* shape = nullptr;
    QPointer<CFOTextEdit> editor;
};

} // namespace

TEST_F(TextEditFixture, OpensOverTheShapeTakesTypingAndCommitsOnEnter) {
    EXPECT_EQ(editor->parentWidget(), view.GetViewWindow());
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("Hello"));
    EXPECT_TRUE(editor->textCursor().hasSelection()); // the whole text selected

    view.Paint(shape);
    const QRect placed = editor->geometry();
    EXPECT_NEAR(placed.left(), 20 + 1, 4); // the box's left, past the line width and the left margin
    EXPECT_NEAR(placed.top(), 30 + 1, 4);
    EXPECT_GE(placed.width(), 200);
    EXPECT_TRUE(editor->isVisible());

    Type(editor, QStringLiteral("World"));
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("World"));
    EXPECT_EQ(shape->GetCaption(), QStringLiteral("Hello")); // nothing stored while typing

    Key(editor, Qt::Key_Return);
    EditorViewDouble::Settle(); // the view hears of it after the key handler returned
    EXPECT_EQ(view.endCalls, 1);
    ASSERT_EQ(view.committed.size(), 1u);
    EXPECT_EQ(view.committed[0], QStringLiteral("World"));
    EXPECT_EQ(view.Editing(), nullptr);
    EXPECT_TRUE(editor.isNull()); // deleted once control returned to the event loop
}

TEST_F(TextEditFixture, EscEndsTheEditLikeEnterAndTheTypedTextIsStored) {
    auto* kept = shape;
    kept->AddRef();
    Type(editor, QStringLiteral("xyz"));
    Key(editor, Qt::Key_Escape);
    EditorViewDouble::Settle();
    EXPECT_EQ(view.Editing(), nullptr);
    EXPECT_EQ(view.endCalls, 1);
    ASSERT_EQ(view.committed.size(), 1u);
    EXPECT_EQ(view.committed[0], QStringLiteral("xyz"));
    EXPECT_FALSE(kept->IsEditing());
    kept->Release();
}

TEST_F(TextEditFixture, EnterEndsTheEditUnlessShiftBreaksAWrappedLine) {
    struct Row {
        bool wrap;
        Qt::KeyboardModifiers mods;
        bool ends;
    };
    const Row rows[] = {{true, Qt::NoModifier, true},
                        {true, Qt::ShiftModifier, false},
                        {false, Qt::ShiftModifier, true},
                        {true, Qt::ControlModifier, true}};
    for (const Row& row : rows) {
        view.EndTextEdit();
        EditorViewDouble::Settle();
        Open(QStringLiteral("ab"), row.wrap);
        editor->SetSel(1, 1);
        Key(editor, Qt::Key_Return, row.mods);
        EditorViewDouble::Settle();
        EXPECT_EQ(view.Editing() == nullptr, row.ends) << row.wrap << " " << int(row.mods);
        if (!row.ends) {
            EXPECT_EQ(editor->GetWindowText(), QStringLiteral("a\r\nb"));
        }
    }
}

TEST_F(TextEditFixture, CtrlJBreaksTheLineAndCommitsPlainText) {
    view.EndTextEdit();
    EditorViewDouble::Settle();
    // A long wrapped text: soft wraps never become part of the committed text.
    Open(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"), true);
    view.Paint(shape);
    editor->SetSel(7, 7);
    Key(editor, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(editor->GetWindowText(),
              QStringLiteral("one two\r\n three four five six seven eight nine ten eleven twelve"));
    Key(editor, Qt::Key_Return);
    EditorViewDouble::Settle();
    ASSERT_EQ(view.committed.size(), 1u);
    EXPECT_EQ(view.committed[0], QStringLiteral("one two\r\n three four five six seven eight nine ten eleven twelve"));
}

TEST_F(TextEditFixture, CopyAndCutTakeTheSelectionCutRemovesIt) {
    struct Row {
        int key;
        Qt::KeyboardModifiers mods;
        int selStart, selEnd;
        const char* clipboard; // afterwards
        const char* left;      // the editor's text afterwards
    };
    const Row rows[] = {
        {Qt::Key_C, Qt::ControlModifier, 6, 10, "beta", "alpha beta\r\ngamma"},     // a part selected
        {Qt::Key_C, Qt::ControlModifier, 3, 3, "other", "alpha beta\r\ngamma"},     // nothing selected
        {Qt::Key_C, Qt::ControlModifier, 6, 13, "beta\nga", "alpha beta\r\ngamma"}, // over the line break
        {Qt::Key_X, Qt::ControlModifier, 6, 10, "beta", "alpha \r\ngamma"},
        {Qt::Key_X, Qt::ControlModifier, 3, 3, "other", "alpha beta\r\ngamma"},
        {Qt::Key_Delete, Qt::ShiftModifier, 0, 5, "alpha", " beta\r\ngamma"}, // Shift+Delete cuts a selection
    };
    for (const Row& row : rows) {
        editor->SetWindowText(QStringLiteral("alpha beta\r\ngamma"));
        editor->SetSel(row.selStart, row.selEnd);
        SetClipboardText(QStringLiteral("other"));
        Key(editor, row.key, row.mods);
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromLatin1(row.clipboard)) << row.key << row.selStart;
        EXPECT_EQ(editor->GetWindowText(), QString::fromLatin1(row.left)) << row.key << row.selStart;
    }
}

TEST_F(TextEditFixture, AnEmptyTextLeavesTheClipboardAlone) {
    editor->SetWindowText(QString());
    SetClipboardText(QStringLiteral("keep me"));
    Key(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("keep me"));
    Key(editor, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("keep me"));
    EXPECT_FALSE(editor->Copy());
    EXPECT_FALSE(editor->Cut());
}

TEST_F(TextEditFixture, PastesPlainTextButNotOverThePrivateFormat) {
    editor->SetWindowText(QStringLiteral("ab"));
    editor->SetSel(1, 1);
    SetClipboardText(QStringLiteral("X\r\nY"));
    Key(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("aX\r\nYb"));

    auto* data = new QMimeData;
    data->setText(QStringLiteral("never"));
    data->setData(CFOTextEdit::PrivateFormat(), QByteArray("shapes"));
    QApplication::clipboard()->setMimeData(data);
    EXPECT_FALSE(editor->CanPaste());
    Key(editor, Qt::Key_V, Qt::ControlModifier);
    Key(editor, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_FALSE(editor->Paste());
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("aX\r\nYb"));
    EXPECT_EQ(CFOTextEdit::PrivateFormat().left(8), QStringLiteral("Labedit "));
}

TEST_F(TextEditFixture, KeepsToItsTextLimit) {
    editor->SetWindowText(QString(CFOTextEdit::TextLimit - 1, QChar('x')));
    editor->SetSel(0, 0);
    Type(editor, QStringLiteral("ab"));
    EXPECT_EQ(editor->GetWindowText().size(), CFOTextEdit::TextLimit);
    EXPECT_TRUE(editor->GetWindowText().startsWith(QStringLiteral("ax")));

    // A pasted text is shortened to what fits; a line break takes two characters.
    editor->SetWindowText(QString(CFOTextEdit::TextLimit - 3, QChar('x')));
    editor->SetSel(0, 0);
    SetClipboardText(QStringLiteral("a\nbcdef"));
    Key(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->GetWindowText().size(), CFOTextEdit::TextLimit);
    EXPECT_TRUE(editor->GetWindowText().startsWith(QStringLiteral("a\r\nx")));
}

TEST_F(TextEditFixture, KeysItUsesNeverReachTheFrameShortcuts) {
    for (int key : {int(Qt::Key_Left), int(Qt::Key_Up), int(Qt::Key_L), int(Qt::Key_Delete)}) {
        QKeyEvent probe(QEvent::ShortcutOverride, key, Qt::NoModifier);
        probe.ignore();
        QApplication::sendEvent(editor, &probe);
        EXPECT_TRUE(probe.isAccepted()) << key;
    }
    QKeyEvent ctrlC(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    ctrlC.ignore();
    QApplication::sendEvent(editor, &ctrlC);
    EXPECT_TRUE(ctrlC.isAccepted());

    editor->SetWindowText(QStringLiteral("abc"));
    editor->SetSel(3, 3);
    Key(editor, Qt::Key_Left);
    int start = 0;
    int end = 0;
    editor->GetSel(start, end);
    EXPECT_EQ(start, 2);
}

// The view ends the edit synchronously from the editor's notification, inside the editor's key handler, and drops
// the last reference to the shape there: neither the shape nor the editor may be used afterwards (run under the
// sanitised build as well).
TEST_F(TextEditFixture, EndingTheEditFromTheKeyHandlerIsSafe) {
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        view.EndTextEdit();
        EditorViewDouble::Settle();
        Open(QStringLiteral("direct"), true);
        QObject::connect(editor, &CFOTextEdit::EditNotify, [this](int, int) { view.EndTextEdit(); });
        Type(editor, QStringLiteral("typed"));
        Key(editor, key);
        EXPECT_EQ(view.Editing(), nullptr);
        EXPECT_FALSE(editor.isNull()); // still there: deleted later, not under its own feet
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(editor->GetOwner(), nullptr);
        EditorViewDouble::Settle(); // the queued notification finds no edit open
        EXPECT_TRUE(editor.isNull());
        ASSERT_EQ(view.committed.size(), 1u) << "Esc keeps the typed text as Enter does";
        EXPECT_EQ(view.committed[0], QStringLiteral("typed"));
        view.committed.clear();
    }
}

namespace {
// Opens the editor's menu as the Menu key does and runs the step from the event loop while the menu is open (from
// inside the menu's own loop, were it run in one); then closes what is left of the menu, from the loop again. False
// when the step never ran.
bool WithMenuOpen(CFOTextEdit* editor, const std::function<void(QMenu*)>& step) {
    QObject scope;
    bool done = false;
    QTimer::singleShot(0, &scope, [&]() {
        step(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        QTimer::singleShot(0, &scope, [&]() {
            if (QWidget* left = QApplication::activePopupWidget())
                left->close();
            done = true;
        });
    });
    const QPoint at(4, 4);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, editor->mapToGlobal(at));
    QApplication::sendEvent(editor, &request);
    const bool ran = test::WaitUntil([&]() { return done; }, 5000);
    EditorViewDouble::Settle();
    return ran;
}

QAction* MenuAction(QMenu* menu, const char* name) {
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}
} // namespace

// A Stop of presenting, a zoom or a resize ends the edit while the box's menu is open: the editor goes, and its menu
// with it, once (run under the sanitised build as well).
TEST_F(TextEditFixture, EndingTheEditWhileItsMenuIsOpenIsSafe) {
    view.Paint(shape);
    Type(editor, QStringLiteral("typed"));
    QPointer<QMenu> menu;
    ASSERT_TRUE(WithMenuOpen(editor, [&](QMenu* open) {
        menu = open;
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->parentWidget(), editor.data());
        view.EndTextEdit();
    }));
    EXPECT_EQ(view.Editing(), nullptr);
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(menu.isNull());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_EQ(view.committed.size(), 1u);
    EXPECT_EQ(view.committed[0], QStringLiteral("typed"));
}

// The menu's Undo and Redo take back and make again the box's typing, and are offered only when there is a step;
// a closed menu is deleted.
TEST_F(TextEditFixture, TheMenuUndoesAndRedoesTheTypingOfTheBox) {
    view.Paint(shape);
    Type(editor, QStringLiteral("abc"));
    struct Row {
        const char* action;
        bool enabled;
        const char* text;
    };
    const Row rows[] = {{"edit-redo", false, "abc"},
                        {"edit-undo", true, "Hello"},
                        {"edit-undo", false, "Hello"},
                        {"edit-redo", true, "abc"}};
    for (const Row& row : rows) {
        QPointer<QMenu> menu;
        ASSERT_TRUE(WithMenuOpen(editor, [&](QMenu* open) {
            menu = open;
            ASSERT_NE(open, nullptr);
            QAction* action = MenuAction(open, row.action);
            ASSERT_NE(action, nullptr) << row.action;
            EXPECT_EQ(action->isEnabled(), row.enabled) << row.action << " to " << row.text;
            if (action->isEnabled()) {
                // Chosen with the keyboard, as the menu opened: the menu closes and runs the action.
                open->setActiveAction(action);
                Key(open, Qt::Key_Return);
                EXPECT_FALSE(open->isVisible());
            }
        }));
        EXPECT_EQ(editor->GetWindowText(), QString::fromLatin1(row.text)) << row.action;
        EXPECT_TRUE(menu.isNull()) << row.action;
    }
}

TEST_F(TextEditFixture, BecomesActiveOnlyWhileItsWindowExists) {
    EXPECT_TRUE(editor->SetActive(true));
    EXPECT_TRUE(editor->IsActive());
    EXPECT_FALSE(editor->SetActive(false));
    EXPECT_TRUE(editor->SetActive(true));
    EXPECT_TRUE(editor->Refresh());

    // An editor whose window was never made (its parent never shown) cannot become active, nor refresh.
    CFOTextEdit unshown(nullptr, nullptr);
    EXPECT_FALSE(unshown.SetActive(true));
    EXPECT_FALSE(unshown.IsActive());
    EXPECT_FALSE(unshown.Refresh());

    // A closed editor's window is gone: it stays inactive until it is deleted.
    CFOTextEdit* closing = editor;
    view.EndTextEdit();
    EXPECT_FALSE(closing->IsActive());
    EXPECT_FALSE(closing->SetActive(true));
    EXPECT_FALSE(closing->Refresh());
    EditorViewDouble::Settle();
    EXPECT_TRUE(editor.isNull());
}

TEST_F(TextEditFixture, RefreshKeepsTheSelectionAndTheUndoHistory) {
    editor->SetSel(1, 3);
    Type(editor, QStringLiteral("z")); // the key release refreshes
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("Hzlo"));
    editor->SetSel(0, 2);
    ASSERT_TRUE(editor->Refresh());
    int nStart = -1;
    int nEnd = -1;
    editor->GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 0);
    EXPECT_EQ(nEnd, 2);
    editor->Undo();
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("Hello"));
}

// ---- The editor's own history: its typing, never its layout ----

namespace {

// What the Font bar does to an open box: the style set again and a new look with the font chosen.
void ChangeFont(CFOTextEdit* editor, int nPixels, const QString& face) {
    editor->SetEditStyle(editor->GetEditStyle());
    FOTextEditorLook look;
    look.font.height = -nPixels;
    look.font.faceName = face;
    editor->SetLook(look);
}

// Whether every line of the editor stands one whole font height below the last.
bool LinesKeepTheFontsPitch(CFOTextEdit* editor) {
    const int pitch = QFontMetrics(editor->font()).height();
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        if (format.lineHeightType() != QTextBlockFormat::FixedHeight || format.lineHeight() != pitch)
            return false;
    }
    return true;
}

struct FontBarCase {
    const char* name;
    int nPixels;
    const char* face;
};

void PrintTo(const FontBarCase& c, std::ostream* os) {
    *os << c.name;
}

class FontBarChange : public TextEditFixture, public ::testing::WithParamInterface<FontBarCase> {
protected:
    void ChangeFont() { ::ChangeFont(editor, GetParam().nPixels, QString::fromLatin1(GetParam().face)); }
    // The repaints of the view, each of which places the editor (and lays its text out) again.
    void Repaint(int nTimes = 3) {
        for (int i = 0; i < nTimes; ++i)
            view.Paint(shape);
    }
};

} // namespace

TEST_P(FontBarChange, UndoAfterItTakesBackTheTypingAndRepaintsKeepTheRedo) {
    Type(editor, QStringLiteral("abc")); // replaces the selected "Hello"
    Repaint();
    ChangeFont();
    Repaint();
    ASSERT_TRUE(editor->CanUndo());
    EXPECT_TRUE(editor->Undo());
    Repaint();
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("Hello"));
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_FALSE(editor->Undo());
    Repaint();
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("Hello"));
    ASSERT_TRUE(editor->CanRedo());
    EXPECT_TRUE(editor->Redo());
    Repaint();
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("abc"));
    EXPECT_FALSE(editor->CanRedo());
    EXPECT_TRUE(LinesKeepTheFontsPitch(editor));
}

TEST_P(FontBarChange, TypingRunsOnEitherSideAreStepsAndTheLayoutStays) {
    Type(editor, QStringLiteral("abc"));
    ChangeFont();
    Repaint();
    Type(editor, QStringLiteral("de"));
    Key(editor, Qt::Key_J, Qt::ControlModifier, QString(QChar(10))); // a line break in the same run
    Type(editor, QStringLiteral("f"));
    Repaint();
    Key(editor, Qt::Key_Backspace);
    Key(editor, Qt::Key_Backspace); // one run of Backspace: the "f" and the line break
    Repaint();
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("abcde"));

    // Each step back, then each step forward: the text of each step, the layout kept on every line.
    auto walk = [&](bool bBack, std::initializer_list<QString> texts) {
        for (const QString& expected : texts) {
            ASSERT_TRUE(bBack ? editor->Undo() : editor->Redo()) << expected.toStdString();
            Repaint();
            EXPECT_EQ(editor->GetWindowText(), expected);
            EXPECT_TRUE(LinesKeepTheFontsPitch(editor)) << expected.toStdString();
        }
        EXPECT_FALSE(bBack ? editor->CanUndo() : editor->CanRedo());
    };
    walk(true, {QStringLiteral("abcde\r\nf"), QStringLiteral("abc"), QStringLiteral("Hello")});
    // What the first step replaced comes back selected, as when the box opened: typing replaces it again.
    int nStart = -1;
    int nEnd = -1;
    editor->GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 0);
    EXPECT_EQ(nEnd, 5);
    walk(false, {QStringLiteral("abc"), QStringLiteral("abcde\r\nf"), QStringLiteral("abcde")});
    // New typing after an undo drops what was left to redo.
    editor->Undo();
    Type(editor, QStringLiteral("g"));
    EXPECT_FALSE(editor->CanRedo());
}

TEST_P(FontBarChange, OnlyAChangeOfTheTextIsToldNotOneOfItsLayout) {
    int told = 0;
    QObject::connect(editor, &CFOTextEdit::EditChange, [&told]() { ++told; });
    const int invalidations = view.invalidations;
    // The first placings, the change and the placings after it lay the text out anew: no change of the text.
    Repaint();
    ChangeFont();
    Repaint();
    EXPECT_EQ(told, 0);
    EXPECT_EQ(view.invalidations, invalidations); // the box's own handler was not called either
    // Typing, undo and redo change it: each change is told once, to the box and to the view.
    Type(editor, QStringLiteral("ab"));
    Repaint();
    EXPECT_TRUE(editor->Undo());
    EXPECT_TRUE(editor->Redo());
    Repaint();
    EXPECT_EQ(told, 4);
    EXPECT_EQ(view.invalidations, invalidations + 4);
}

INSTANTIATE_TEST_SUITE_P(SizeAndFace, FontBarChange,
                         ::testing::Values(FontBarCase{"Size", 40, "DejaVu Sans"},
                                           FontBarCase{"Face", 16, "DejaVu Serif"}),
                         [](const ::testing::TestParamInfo<FontBarCase>& info) { return info.param.name; });

TEST_F(TextEditFixture, WithoutAFontChangeASecondUndoAndARepaintKeepTheRedo) {
    Type(editor, QStringLiteral("abc"));
    view.Paint(shape);
    EXPECT_TRUE(editor->Undo());
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("Hello"));
    EXPECT_FALSE(editor->Undo()); // nothing before the typing: no step of the layout either
    view.Paint(shape);
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("Hello"));
    ASSERT_TRUE(editor->CanRedo());
    // Ctrl+Shift+Z in the box makes the typing again.
    Key(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(26)));
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("abc"));
    EXPECT_FALSE(editor->CanRedo());
}

TEST_F(TextEditFixture, ANewTextStartsTheHistoryAfresh) {
    Type(editor, QStringLiteral("abc"));
    editor->SetWindowText(QStringLiteral("given"));
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_FALSE(editor->CanRedo());
    Type(editor, QStringLiteral("x"));
    EXPECT_TRUE(editor->Undo());
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("given"));
}

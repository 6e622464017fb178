// The check the texts-fit tests of both programs rely on: it reports a text wider or taller than the room its control
// gives it, and a control cut off by the widget it lies in, and passes texts that show whole (a picture-only button
// shows no text).
#include "support/TextFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(TextFitCheck, ReportsTextsThatDoNotShowWholeAndPassesTheRest) {
    const QString longText = QStringLiteral("A text much longer than the control it stands in");
    struct Case {
        const char* name;
        std::function<void(QWidget&)> make;
        bool fits;
    };
    // A centred, optionally wrapped label at a fixed rectangle; the label cases vary only its room
    // and wrapping.
    const auto label = [](QWidget& w, const QString& text, QRect place, bool wrap) {
        auto* l = new QLabel(text, &w);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(wrap);
        l->setGeometry(place);
    };
    // The window is 400 wide, so the label at x 380 with width 100 ends at 480 and is cut off even
    // though its short text fits the label. A single long word cannot wrap, so it overflows a
    // 60-pixel label of any height.
    const Case cases[] = {
        {"a label with room", [&](QWidget& w) { label(w, QStringLiteral("Short"), QRect(10, 10, 200, 30), false); },
         true},
        {"a centred label too narrow", [&](QWidget& w) { label(w, longText, QRect(10, 10, 120, 30), false); }, false},
        {"a wrapped label with room for its lines",
         [&](QWidget& w) { label(w, longText, QRect(10, 10, 150, 120), true); }, true},
        {"a wrapped label too low for its lines", [&](QWidget& w) { label(w, longText, QRect(10, 10, 150, 20), true); },
         false},
        {"a wrapped label with a word wider than it",
         [&](QWidget& w) { label(w, QStringLiteral("Präsentationsbereichsauswahl"), QRect(10, 10, 60, 120), true); },
         false},
        {"a label reaching past the window's edge",
         [&](QWidget& w) { label(w, QStringLiteral("Short"), QRect(380, 10, 100, 30), false); }, false},
        {"a push button too narrow", [&](QWidget& w) { (new QPushButton(longText, &w))->setGeometry(10, 10, 100, 30); },
         false},
        {"a check box too narrow", [&](QWidget& w) { (new QCheckBox(longText, &w))->setGeometry(10, 10, 100, 30); },
         false},
        {"a check box with room",
         [&](QWidget& w) { (new QCheckBox(QStringLiteral("Short"), &w))->setGeometry(10, 10, 200, 30); }, true},
        {"a tool button's text under its picture, too narrow",
         [&](QWidget& w) {
             auto* b = new QToolButton(&w);
             b->setText(longText);
             QPixmap picture(16, 16);
             picture.fill(Qt::red);
             b->setIcon(QIcon(picture));
             // With text under the icon the text is shown, so 80 pixels is too narrow for it.
             b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
             b->setGeometry(10, 10, 80, 60);
         },
         false},
        {"a picture-only tool button named by a long text",
         [&](QWidget& w) {
             auto* b = new QToolButton(&w);
             b->setText(longText);
             QPixmap picture(16, 16);
             picture.fill(Qt::red);
             b->setIcon(QIcon(picture));
             // A tool button shows only its picture by default, so the long text is never drawn
             // and must not be reported.
             b->setGeometry(10, 10, 24, 24);
         },
         true},
    };
    for (const Case& c : cases) {
        // A fresh window for each case keeps one case's widgets from affecting the next.
        QWidget window;
        window.resize(400, 200);
        c.make(window);
        window.show();
        // Handling the pending events lets the shown widgets settle before the texts are measured.
        QApplication::processEvents();
        const auto unfit = testsupport::TextsThatDoNotFit(&window);
        // On a wrong result the message names the case and, when there is one, the first text
        // reported.
        EXPECT_EQ(unfit.empty(), c.fits) << c.name << (unfit.empty() ? "" : ": " + unfit.front());
    }
}

} // namespace

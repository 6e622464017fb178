// The drawing tool bar: each tool button (and the brush and marker drop-downs) arms the view; the width, style and
// arrow picks store their option and have the view restyle, also with no view (option only); Esc returns to select
// mode and Enter does nothing, but an open drop-down keeps Esc and Enter for itself; the pane is resized only for
// differences of 11 pixels or more; the system's texts; every button shows its picture and is named by its text;
// Export follows its update handler.
#include "viewer/CDlgDrawtoolsBar.h"
#include "annotation/canvas/CFOCommandRouter.h"
#include "annotation/shapes/FODrawStyle.h"
#include "shared/COptions.h"
#include "support/ShownViewTest.h"
#include "support/WaitUntil.h"
#include "text/StringTable.h"
#include "viewer/CControlButtonArrow.h"
#include "viewer/CDrawingPane.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CFOLineTypeWnd.h"
#include "viewer/CFOLineWidthWnd.h"
#include "viewer/CTKFloatCommandBars.h"
#include "viewer/CViewDrawToolsTarget.h"
#include "viewer/CZephraDoc.h"
#include "viewer/CZephraView.h"
#include "viewer/ViewerClasses.h"
#include "viewer/ViewerTools.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace C = ViewerToolCommand;

class DrawToolsBarTest : public test::ShownViewTest {
protected:
    void SetUp() override {
        ShownViewTest::SetUp();
        options.m_nLineWidth = 3;
        options.m_nDashStyle = 0;
        options.m_nArrowType = 0;
        ASSERT_NO_FATAL_FAILURE(ShowView());
        target.SetView(view.get());
        bar = std::make_unique<CDlgDrawtoolsBar>(options, &target);
        bar->OnInitDialog();
        bar->CreateBars();
        bar->resize(200, 120);
    }
    void TearDown() override {
        bar.reset();
        ShownViewTest::TearDown();
    }
    void TriggerMenuCommand(int nButton, int nCommand) {
        QMenu* menu = bar->FindDropDown(nButton);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->data().toInt() == nCommand) {
                action->trigger();
                return;
            }
        }
        FAIL() << "no action " << nCommand;
    }

    CViewDrawToolsTarget target;
    std::unique_ptr<CDlgDrawtoolsBar> bar;
};

TEST_F(DrawToolsBarTest, EachToolButtonArmsTheView) {
    struct Case {
        int command, tool, shapeType;
    };
    const Case cases[] = {
        {C::Pen, 2, 37},       {C::Brush, 10, 43},        {C::Line, 0, 24},           {C::Polyline, 1, 26},
        {C::Rectangle, 5, 30}, {C::Ellipse, 6, 23},       {C::SolidRectangle, 7, 30}, {C::SolidEllipse, 8, 23},
        {C::Text, 3, 2},       {C::NumbersTool, 12, 6600}};
    for (const Case& c : cases) {
        QToolButton* button = bar->FindButton(c.command);
        ASSERT_NE(button, nullptr) << c.command;
        EXPECT_FALSE(button->toolTip().isEmpty());
        button->click();
        EXPECT_EQ(view->GetCurrentTool(), c.tool) << c.command;
        EXPECT_EQ(view->m_shapeType, c.shapeType) << c.command;
        EXPECT_TRUE(view->IsToolCursorInUse());
    }
    bar->FindButton(C::SelectMode)->click();
    EXPECT_EQ(view->m_shapeType, 0);

    TriggerMenuCommand(C::Brush, C::DownwardDiagonal);
    EXPECT_EQ(options.m_nBrushKind, 3);
    EXPECT_EQ(view->m_shapeType, 43);
    TriggerMenuCommand(C::NumbersTool, C::FirstMarkerStyle + 2);
    EXPECT_EQ(options.m_nMarkerStyle, 2);
    EXPECT_EQ(view->m_shapeType, 6500);
}

TEST_F(DrawToolsBarTest, PicksReachTheOptionsAndTheArmedTool) {
    bar->FindButton(C::Rectangle)->click();
    CFOLineWidthWnd* widths = bar->GetLineWidthPicker();
    ASSERT_NE(widths, nullptr);
    const auto five = std::find(CFOLineWidthWnd::Widths.begin(), CFOLineWidthWnd::Widths.end(), 5);
    widths->PickRow(int(five - CFOLineWidthWnd::Widths.begin()));
    EXPECT_EQ(options.m_nLineWidth, 5);
    FODrawStyle style;
    FOGetDefaultDrawStyle(style);
    EXPECT_EQ(style.m_nLineWidth, 5);
    EXPECT_FALSE(bar->FindDropDown(C::LineWidth)->isVisible());

    emit bar->GetLineTypePicker()->stylePicked(2);
    EXPECT_EQ(options.m_nDashStyle, 2);
    FOGetDefaultDrawStyle(style);
    EXPECT_EQ(style.m_nLineStyle, 2);

    // Arrow kind 4: the line tool with a solid triangle at the end only.
    QToolButton* arrow = bar->FindButton(C::FirstArrowButton + 3);
    ASSERT_NE(arrow, nullptr);
    arrow->click();
    EXPECT_EQ(options.m_nArrowType, 4);
    EXPECT_EQ(view->GetCurrentTool(), 0);
    EXPECT_EQ(view->m_shapeType, 25);
    FOGetDefaultDrawStyle(style);
    EXPECT_EQ(style.m_nStartArrow, 0);
    EXPECT_EQ(style.m_nEndArrow, 5);

    // The width dialog's value is held to the range.
    bar->SetWidthDialog([](int) { return std::optional<int>(99); });
    emit widths->moreRequested(5);
    EXPECT_EQ(options.m_nLineWidth, 30);
    bar->SetWidthDialog([](int) { return std::optional<int>(); });
    emit widths->moreRequested(30);
    EXPECT_EQ(options.m_nLineWidth, 30);
}

// Records what reaches the view; without a view the picks only store their option.
class RecordingTarget : public IDrawToolsTarget {
public:
    void OnDrawToolsCommand(int nCommand) override { commands.push_back(nCommand); }
    bool HasView() const override { return hasView; }
    void OnLineWidthPicked() override { ++restyles; }
    void OnDashPicked() override { ++restyles; }
    void OnArrowPicked() override { ++restyles; }
    void OnColorPicked(platform::COLORREF) override { ++restyles; }
    std::vector<int> commands;
    bool hasView = false;
    int restyles = 0;
};

TEST_F(DrawToolsBarTest, WithoutAViewPicksOnlyStoreTheirOption) {
    RecordingTarget recorder;
    bar->SetTarget(&recorder);
    bar->OnLineWidthPicked(7);
    bar->OnLineStylePicked(3);
    bar->OnArrowCommand(C::LastArrowButton);
    bar->SetWidthDialog([](int) { return std::optional<int>(9); });
    bar->OnMoreLineWidth(7);
    EXPECT_EQ(options.m_nLineWidth, 7);
    EXPECT_EQ(options.m_nDashStyle, 3);
    EXPECT_EQ(options.m_nArrowType, 8);
    EXPECT_EQ(recorder.restyles, 0);
    bar->OnArrowCommand(C::LastArrowButton + 1); // not an arrow button
    EXPECT_EQ(options.m_nArrowType, 8);
}

TEST_F(DrawToolsBarTest, EscSelectsAndEnterDoesNothing) {
    RecordingTarget recorder;
    bar->SetTarget(&recorder);
    QToolButton* button = bar->FindButton(C::Ellipse);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(button, &esc);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(recorder.commands, std::vector<int>{C::SelectMode});
}

// An open drop-down keeps its own keys: Esc closes it and leaves the armed tool as it was, and Enter picks the item
// it marks. (The bar's Esc/Enter handling reached into the drop-downs: Esc chose select mode and the menu stayed open.)
TEST_F(DrawToolsBarTest, AnOpenDropDownHandlesEscAndEnterItself) {
    auto openDropDown = [this](int nButton) {
        QMenu* menu = bar->FindDropDown(nButton);
        menu->popup(bar->FindButton(nButton)->mapToGlobal(QPoint(0, 0)));
        EXPECT_TRUE(test::WaitUntil([menu] { return menu->isVisible(); })) << nButton;
        return menu;
    };
    bar->show();
    bar->FindButton(C::NumbersTool)->click();
    for (int nButton : {C::Brush, C::Line, C::NumbersTool, C::LineWidth, C::LineType, C::PenColor}) {
        QMenu* menu = openDropDown(nButton);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(menu, &esc);
        EXPECT_TRUE(test::WaitUntil([menu] { return !menu->isVisible(); })) << nButton;
        EXPECT_EQ(view->GetCurrentTool(), 12) << nButton;
        EXPECT_EQ(view->m_shapeType, 6600) << nButton;
    }

    QMenu* menu = openDropDown(C::NumbersTool);
    for (QAction* action : menu->actions())
        if (action->data().toInt() == C::FirstMarkerStyle + 2)
            menu->setActiveAction(action);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(menu, &enter);
    EXPECT_TRUE(test::WaitUntil([menu] { return !menu->isVisible(); }));
    EXPECT_EQ(options.m_nMarkerStyle, 2);
    EXPECT_EQ(view->m_shapeType, 6500);
}

// What the bar asks of its target, in order: "command N", "restyle" and "keys" (the keyboard given back).
class OrderTarget : public IDrawToolsTarget {
public:
    void OnDrawToolsCommand(int nCommand) override { log.push_back("command " + std::to_string(nCommand)); }
    bool HasView() const override { return true; }
    void OnLineWidthPicked() override { log.push_back("restyle"); }
    void OnDashPicked() override { log.push_back("restyle"); }
    void OnArrowPicked() override { log.push_back("restyle"); }
    void OnColorPicked(platform::COLORREF) override { log.push_back("restyle"); }
    void ReturnKeyboard() override { log.push_back("keys"); }
    std::vector<std::string> log;
};

// A click on a button, a pick in a drop-down, in the colour grid or in a picker, and the width dialog closed either
// way: the keys go back to the view once the command has acted, and only then.
TEST_F(DrawToolsBarTest, EveryPaneCommandGivesTheKeysBackAfterIt) {
    OrderTarget recorder;
    bar->SetTarget(&recorder);
    auto swatch = [&](const QString& name) -> QToolButton* {
        for (QToolButton* b : bar->FindDropDown(C::PenColor)->findChildren<QToolButton*>())
            if (b->accessibleName() == name)
                return b;
        return nullptr;
    };
    const std::string undo = "command " + std::to_string(C::Undo);
    const std::string brush = "command " + std::to_string(C::DownwardDiagonal);
    const std::string select = "command " + std::to_string(C::SelectMode);
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"Undo clicked", [&] { bar->FindButton(C::Undo)->click(); }, {undo, "keys"}},
        {"a brush kind from its drop-down", [&] { TriggerMenuCommand(C::Brush, C::DownwardDiagonal); }, {brush, "keys"}},
        {"a colour of the grid",
         [&] {
             QToolButton* blue = swatch(QStringLiteral("#0000ff"));
             ASSERT_NE(blue, nullptr);
             blue->click();
         },
         {"restyle", "keys"}},
        {"a width from the picker", [&] { bar->GetLineWidthPicker()->PickRow(2); }, {"restyle", "keys"}},
        {"a dash style from the picker", [&] { emit bar->GetLineTypePicker()->stylePicked(1); }, {"restyle", "keys"}},
        {"an arrow kind", [&] { bar->FindButton(C::FirstArrowButton + 1)->click(); }, {"restyle", "keys"}},
        {"the width dialog closed with OK",
         [&] {
             bar->SetWidthDialog([](int) { return std::optional<int>(12); });
             emit bar->GetLineWidthPicker()->moreRequested(3);
         },
         {"restyle", "keys"}},
        {"the width dialog cancelled",
         [&] {
             bar->SetWidthDialog([](int) { return std::optional<int>(); });
             emit bar->GetLineWidthPicker()->moreRequested(3);
         },
         {"keys"}},
        {"Esc in the bar",
         [&] {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(bar->FindButton(C::Pen), &esc);
         },
         {select, "keys"}},
    };
    for (const Case& c : cases) {
        recorder.log.clear();
        c.act();
        EXPECT_EQ(recorder.log, c.log) << c.what;
    }
}

// The bar in a window of its own that has the keys, as in the pane: after a click on a button the view's window is
// the active one and the view has the keys, also after a command that does not move the focus itself (Select).
TEST_F(DrawToolsBarTest, AfterAClickInTheBarTheViewHasTheKeys) {
    bar->show();
    ASSERT_TRUE(test::WaitUntil([&] { return bar->windowHandle() && bar->windowHandle()->isExposed(); }));
    for (int command : {C::ZoomIn25, C::SelectMode, C::Rectangle}) {
        bar->activateWindow();
        ASSERT_TRUE(test::WaitUntil([&] { return bar->isActiveWindow(); })) << command;
        QToolButton* button = bar->FindButton(command);
        ASSERT_TRUE(button && button->isEnabled()) << command;
        button->click();
        EXPECT_TRUE(test::WaitUntil([&] { return view->isActiveWindow() && view->hasFocus(); }, 5000)) << command;
    }
}

TEST_F(DrawToolsBarTest, PaneFollowsTheBarsOnlyForDifferencesOf11OrMore) {
    const int cases[][4] = {{44, 22, 36, 30}, {44, 22, 56, 0}, {22, 22, 55, -11}, {22, 22, 33, 11}, {22, 22, 54, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CDlgDrawtoolsBar::FitDifference(c[0], c[1], c[2]), c[3]) << c[2];

    std::vector<int> resizes;
    QObject::connect(bar.get(), &CDlgDrawtoolsBar::paneResizeRequested, [&](int d) { resizes.push_back(d); });
    bar->OnSize(1000, 44); // one row each: 44 needed
    EXPECT_TRUE(resizes.empty());
    const int narrow = CDlgDrawtoolsBar::ButtonSize * 2 + 12;
    const int needed = bar->GetToolsBar()->heightForWidth(narrow) + bar->GetCommandsBar()->heightForWidth(narrow);
    bar->OnSize(narrow, needed - 30);
    EXPECT_EQ(resizes, std::vector<int>{30});
    bar->OnSize(narrow, needed - 10);
    EXPECT_EQ(resizes.size(), 1u);
}

// The bars' own texts come from the language file's [String] section, as every text of the string table does: the
// drawing bar's buttons and its colour pop-up, and the Font bar's title, boxes and buttons.
TEST_F(DrawToolsBarTest, BarTextsComeFromTheLanguageFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("German.lng"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Language]\nLanguage=1031\n[String]\n"
               "34143=Stiftfarbe\\nStiftfarbe\n9949=Weitere Farben...\n34052=Auswahl\n"
               "151=Schrift\n34778=Schriftgrad\n34779=F\n");
    file.close();
    SetCurrentLanguageFile(path);
    CDlgDrawtoolsBar localized(options, &target);
    localized.OnInitDialog();
    localized.CreateBars();
    CFOCommandRouter router;
    QWidget frame;
    CTKFloatCommandBars bars(&frame);
    ASSERT_TRUE(bars.CreateFontBar(router, {}));
    SetCurrentLanguageFile(QString());

    EXPECT_EQ(localized.FindButton(C::SelectMode)->toolTip(), "Auswahl");
    EXPECT_EQ(localized.FindButton(C::PenColor)->toolTip(), "Stiftfarbe");
    EXPECT_EQ(localized.FindButton(C::PenColor)->accessibleName(), "Stiftfarbe");
    QStringList colourMenu;
    for (QAction* action : localized.FindDropDown(C::PenColor)->actions())
        colourMenu << action->text();
    EXPECT_TRUE(colourMenu.contains("Weitere Farben...")) << colourMenu.join('|').toStdString();
    EXPECT_EQ(bars.GetFontBar()->windowTitle(), "Schrift");
    EXPECT_EQ(bars.GetFontSizeBox()->toolTip(), "Schriftgrad");
    EXPECT_EQ(bars.GetFontNameBox()->toolTip(), "Font"); // no text in the file: the built-in one
    QStringList buttons;
    for (QAction* action : bars.GetFontBar()->actions())
        buttons << action->text();
    EXPECT_TRUE(buttons.contains("F")) << buttons.join('|').toStdString();

    // Without the file, the built-in English texts again.
    EXPECT_EQ(CDlgDrawtoolsBar::ToolTipText(C::PenColor), "Pen Color");
    EXPECT_EQ(CDlgDrawtoolsBar::ToolTipText(C::MoreColors), "More Colors...");
}

// The kit's own texts in the pane's caption and in the width list come from the language file's [String] section as
// well: Roll Up, Roll Out and Close name the caption's buttons, More... is the width list's last row.
TEST(DrawingPaneTexts, KitTextsComeFromTheLanguageFile) {
    const auto captionButtons = [](const CDrawingPane& pane) {
        QStringList names;
        for (const QToolButton* button : pane.findChildren<QToolButton*>())
            names << button->accessibleName() + QLatin1Char('|') + button->toolTip();
        return names;
    };
    // The width list's last row as drawn.
    const auto moreRow = [] {
        CFOLineWidthWnd list;
        const QImage image = list.grab().toImage();
        const int rowHeight = CFOLineWidthWnd::Height / int(CFOLineWidthWnd::Widths.size() + 1);
        return image.copy(0, image.height() - rowHeight, image.width(), rowHeight);
    };
    const QImage builtInMore = moreRow();
    {
        CDrawingPane pane(QStringLiteral("Drawing Tools"));
        EXPECT_EQ(captionButtons(pane), QStringList({"Roll Up|Roll Up", "Close|Close"}));
        pane.RollUp(false);
        EXPECT_EQ(captionButtons(pane), QStringList({"Roll Out|Roll Out", "Close|Close"}));
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("German.lng"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Language]\nLanguage=1031\n[String]\n"
               "9950=Aufrollen\n9951=Ausrollen\n9952=Schlie\xc3\x9f"
               "en\n9953=Weitere Breiten\n");
    file.close();
    SetCurrentLanguageFile(path);
    CDrawingPane pane(QStringLiteral("Zeichenwerkzeuge"));
    const QStringList rolledOut = captionButtons(pane);
    pane.RollUp(false);
    const QStringList rolledUp = captionButtons(pane);
    pane.RollOut(false);
    const QStringList rolledOutAgain = captionButtons(pane);
    const QImage localizedMore = moreRow();
    SetCurrentLanguageFile(QString());

    EXPECT_EQ(rolledOut, QStringList({"Aufrollen|Aufrollen", QStringLiteral("Schließen|Schließen")}));
    EXPECT_EQ(rolledUp, QStringList({"Ausrollen|Ausrollen", QStringLiteral("Schließen|Schließen")}));
    EXPECT_EQ(rolledOutAgain, rolledOut);
    EXPECT_NE(localizedMore, builtInMore) << "the width list's More... row shows the language file's text";
    EXPECT_EQ(moreRow(), builtInMore) << "and the built-in one again without the file";
}

TEST_F(DrawToolsBarTest, ButtonsCarryTheSystemsTexts) {
    EXPECT_EQ(bar->FindButton(C::SolidRectangle)->toolTip(), "Solid Rectangle");
    EXPECT_EQ(bar->FindButton(C::ZoomIn25)->toolTip(), "Zoom +25%");
    QStringList brushes;
    for (QAction* action : bar->FindDropDown(C::Brush)->actions())
        brushes << action->text();
    EXPECT_EQ(brushes, (QStringList{"Higlihter Brush", "Upward Diagonal", "Downward Diagonal", "Diagonal Cross"}));
    // The Line drop-down holds the eight arrow kinds.
    for (int command = C::FirstArrowButton; command <= C::LastArrowButton; ++command)
        EXPECT_NE(bar->FindButton(command), nullptr) << command;
}

// A picture is drawn, not one flat colour (a blank button is a fault).
bool IsDrawn(const QIcon& icon, int size) {
    const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
        }
    }
    return false;
}

TEST_F(DrawToolsBarTest, EveryButtonShowsItsPictureAndIsNamedByItsText) {
    int buttons = 0;
    for (QWidget* row : {bar->GetToolsBar(), bar->GetCommandsBar()}) {
        for (QToolButton* button : row->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            const int command = button->property("orvCommand").toInt();
            SCOPED_TRACE(command);
            ++buttons;
            EXPECT_FALSE(button->toolTip().isEmpty());
            EXPECT_EQ(button->accessibleName(), button->toolTip());
            EXPECT_EQ(button->text(), button->toolTip());
            EXPECT_TRUE(IsDrawn(button->icon(), CDlgDrawtoolsBar::IconSize));
            EXPECT_TRUE(IsDrawn(button->icon(), 2 * CDlgDrawtoolsBar::IconSize));
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
    }
    EXPECT_EQ(buttons, 23);
    // The pop-up bars' commands have their pictures too.
    for (int command : {C::Brush, C::NumbersTool, C::PenColor}) {
        for (QAction* action : bar->FindDropDown(command)->actions()) {
            if (action->data().toInt() != 0) {
                EXPECT_TRUE(IsDrawn(action->icon(), CDlgDrawtoolsBar::IconSize)) << action->text().toStdString();
            }
        }
    }
    for (int command = C::FirstArrowButton; command <= C::LastArrowButton; ++command)
        EXPECT_FALSE(bar->FindButton(command)->accessibleName().isEmpty()) << command;
}

TEST_F(DrawToolsBarTest, PenColorPictureShowsTheDrawingColour) {
    for (platform::COLORREF cr : {0x0000FFu, 0x00FF00u}) {
        options.m_crDrawing = cr;
        bar->FindDropDown(C::PenColor)->aboutToShow();
        const QImage image = bar->FindButton(C::PenColor)->icon().pixmap(16, 16).toImage();
        EXPECT_EQ(image.pixelColor(8, 13), QColor(int(cr & 0xFF), int((cr >> 8) & 0xFF), int(cr >> 16))) << cr;
    }
}

TEST_F(DrawToolsBarTest, ExportIsEnabledOnlyWhileTheFrameShows) {
    QToolButton* exportButton = bar->FindButton(C::Export);
    ASSERT_NE(exportButton, nullptr);
    bar->UpdateButtons();
    EXPECT_FALSE(exportButton->isEnabled()) << "a view without a frame on screen";
    QWidget frame;
    view->setParent(&frame);
    frame.show();
    bar->UpdateButtons();
    EXPECT_TRUE(exportButton->isEnabled());
    for (int command : {C::Pen, C::ClearAll, C::PenColor, C::LineWidth, C::LineType, C::ShortcutKeys})
        EXPECT_TRUE(bar->FindButton(command)->isEnabled()) << command;
    frame.hide();
    bar->UpdateButtons();
    EXPECT_FALSE(exportButton->isEnabled());
    view->setParent(nullptr);
}

TEST(ArrowButtonPreview, DrawsTheKindsEnds) {
    // Kind 4: a solid triangle at the end only; kind 5 at both ends; kind 0 the plain line.
    auto inked = [](const QImage& image, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += qAlpha(image.pixel(x, y)) != 0;
        return n;
    };
    const QSize size(CControlButtonArrow::Width, CControlButtonArrow::Height);
    const QImage plain = CControlButtonArrow::RenderPreview(0, size);
    const QImage endOnly = CControlButtonArrow::RenderPreview(4, size);
    const QImage both = CControlButtonArrow::RenderPreview(5, size);
    EXPECT_EQ(inked(plain, 0, 30), inked(plain, 90, 120));
    EXPECT_EQ(inked(endOnly, 0, 30), inked(plain, 0, 30));
    EXPECT_GT(inked(endOnly, 90, 120), inked(plain, 90, 120) + 10);
    EXPECT_GT(inked(both, 0, 30), inked(plain, 0, 30) + 10);
    EXPECT_EQ(qRed(plain.pixel(60, 9)), 18);
}

} // namespace

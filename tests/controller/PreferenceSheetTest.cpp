// The preference sheet over an options record: hot-key capture and registration, the frame rate kept in its range,
// Cancel keeping every stored value (the pointer picture too), the Cursor page's sizes and picture choice, and the
// save after the sheet (a failed save is reported and changes nothing), and F1 opening the help of the page in front
// wherever the keyboard is.
#include "controller/CDlgPointer.h"
#include "controller/CPgeOptDrawing.h"
#include "controller/CPgeOptHotKey.h"
#include "controller/CPictureCtrl.h"
#include "controller/CPreferenceSheet.h"
#include "platform/VirtualKeys.h"
#include "shared/COptions.h"
#include "support/FakeHotKeyRegistrar.h"
#include "widgets/WebAddress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

namespace vk = platform::vk;
using platform::HotKeyRegistrar;

void PressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &press);
}

void TypeText(QLineEdit* edit, const QString& text) {
    edit->clear();
    edit->insert(text); // as typed: the edit reports textEdited
}

class PreferenceSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        HotKeyRegistrar::Install(&registrar);
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        for (const char* name : {"a-0.png", "b.png", "c.png"})
            image.save(pictures.filePath(name), "PNG");
        options.m_hkStartPause.Set(1, 1, 0, 1, '9', 0, 0);
        options.m_hkStop.Set(1, 1, 0, 1, '0', 0, 0);
        options.m_hkStartPause.Register(COptions::HotKeyStartPause);
        options.m_hkStop.Register(COptions::HotKeyStop);
    }
    void TearDown() override {
        options.UnregisterHotKeys();
        HotKeyRegistrar::Install(nullptr);
    }
    // The sheet shown on the page (which initialises it).
    std::unique_ptr<CPreferenceSheet> OpenSheet(int page = 0) {
        auto sheet = std::make_unique<CPreferenceSheet>(options, nullptr, pictures.path());
        sheet->show();
        sheet->Tabs()->setCurrentIndex(page);
        QCoreApplication::processEvents();
        return sheet;
    }

    platform::FakeHotKeyRegistrar registrar;
    QTemporaryDir pictures;
    COptions options;
};

TEST_F(PreferenceSheetTest, HotKeyEditsCaptureCombinationsAndApplyRegistersOnlyTheChangedKey) {
    auto sheet = OpenSheet();
    CPgeOptHotKey& page = sheet->PresentingPage();
    EXPECT_EQ(page.StartPauseEdit()->text(), "Ctrl + Shift + 9");

    // A lone modifier changes nothing; any other key is captured with the modifiers held, never typed.
    for (int modifierKey : {Qt::Key_Alt, Qt::Key_Shift, Qt::Key_Control})
        PressKey(page.StopEdit(), modifierKey, Qt::AltModifier);
    EXPECT_EQ(page.StopEdit()->text(), "Ctrl + Shift + 0");
    EXPECT_FALSE(sheet->ApplyButton()->isEnabled());
    PressKey(page.StopEdit(), Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page.StopEdit()->text(), "Ctrl + Shift + F5");
    EXPECT_TRUE(sheet->ApplyButton()->isEnabled());

    const int registered = registrar.RegisterCalls();
    ASSERT_TRUE(sheet->ApplyPages());
    EXPECT_EQ(registrar.RegisterCalls(), registered + 1);
    EXPECT_EQ(registrar.Registrations().at(COptions::HotKeyStop).virtualKey, vk::F1 + 4);
    EXPECT_EQ(registrar.Registrations().at(COptions::HotKeyStartPause).virtualKey, '9');
    EXPECT_FALSE(sheet->ApplyButton()->isEnabled());

    // Delete alone clears the key; on Apply it is released and stays so.
    PressKey(page.StartPauseEdit(), Qt::Key_Delete);
    EXPECT_EQ(page.StartPauseEdit()->text(), "");
    ASSERT_TRUE(sheet->ApplyPages());
    EXPECT_FALSE(options.m_hkStartPause.m_bEnabled);
    EXPECT_EQ(registrar.Registrations().count(COptions::HotKeyStartPause), 0u);
}

TEST_F(PreferenceSheetTest, KeyHeldByAnotherProgramShowsItsConflict) {
    registrar.HoldElsewhere(HotKeyRegistrar::ModControl | HotKeyRegistrar::ModAlt, 'P');
    auto sheet = OpenSheet();
    CPgeOptHotKey& page = sheet->PresentingPage();
    PressKey(page.StartPauseEdit(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(sheet->ApplyPages());
    EXPECT_EQ(options.m_hkStartPause.GetDisplayText(), "Ctrl + Alt + P (Conflict)");
    EXPECT_EQ(page.StartPauseEdit()->text(), "Ctrl + Alt + P (Conflict)");
    // Shown so again the next time the sheet opens.
    auto again = OpenSheet();
    EXPECT_EQ(again->PresentingPage().StartPauseEdit()->text(), "Ctrl + Alt + P (Conflict)");
}

TEST_F(PreferenceSheetTest, FrameRateIsHeldToItsRange) {
    struct Case {
        QString typed;
        int slider, stored;
    };
    for (const Case& c : {Case{"3", 4, 4}, Case{"99", 50, 50}, Case{"25", 25, 25}}) {
        auto sheet = OpenSheet();
        CPgeOptHotKey& page = sheet->PresentingPage();
        TypeText(page.FrameEdit(), c.typed);
        EXPECT_EQ(page.FrameSlider()->value(), c.slider) << c.typed.toStdString();
        EXPECT_EQ(page.FrameEdit()->text(), c.typed); // the typed text stays until applied
        ASSERT_TRUE(sheet->ApplyPages());
        EXPECT_EQ(options.m_nFramesPerSecond, c.stored) << c.typed.toStdString();
    }
    // An emptied edit keeps the frame rate.
    auto sheet = OpenSheet();
    TypeText(sheet->PresentingPage().FrameEdit(), "");
    ASSERT_TRUE(sheet->ApplyPages());
    EXPECT_EQ(options.m_nFramesPerSecond, 25);
}

TEST_F(PreferenceSheetTest, CancelKeepsEveryStoredValueAndStillSavesTheFile) {
    options.m_strPointerFile = "/elsewhere/gone.png";
    options.m_bDrawOverShapes = 1;
    QTemporaryDir data;
    {
        auto sheet = OpenSheet(1);
        sheet->DrawingPage().DrawOverCheck()->click();
        sheet->Tabs()->setCurrentIndex(2);
        QCoreApplication::processEvents();
        // The page shows the first picture in place of the missing one, but only on the page.
        EXPECT_EQ(sheet->CursorPage().GetPicturePath(), pictures.filePath("a-0.png"));
        EXPECT_EQ(options.m_strPointerFile, "/elsewhere/gone.png");
        sheet->reject();
    }
    std::vector<QString> reports;
    EXPECT_TRUE(CPreferenceSheet::SaveAndReload(options, data.path(), nullptr, nullptr,
                                                [&](const QString& text) { reports.push_back(text); }));
    EXPECT_TRUE(reports.empty());
    COptions stored;
    stored.Load(data.path());
    EXPECT_EQ(stored.m_strPointerFile, "/elsewhere/gone.png");
    EXPECT_EQ(stored.m_bDrawOverShapes, 1);
}

TEST_F(PreferenceSheetTest, FailedSaveIsReportedAndKeepsTheOldFile) {
    QTemporaryDir data;
    options.m_nFramesPerSecond = 20;
    ASSERT_TRUE(options.Save(data.path()));
    const QByteArray before = [&] {
        QFile file(COptions::FilePath(data.path()));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // The temporary file cannot be made where a folder of its name stands.
    const QString blocked = data.path() + "/blocked";
    QFile(blocked).open(QIODevice::WriteOnly);
    options.m_nFramesPerSecond = 30;
    std::vector<QString> reports;
    EXPECT_FALSE(CPreferenceSheet::SaveAndReload(options, blocked, nullptr, nullptr,
                                                 [&](const QString& text) { reports.push_back(text); }));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], CPreferenceSheet::SaveFailedText());
    QFile file(COptions::FilePath(data.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(options.m_nFramesPerSecond, 30);
}

TEST_F(PreferenceSheetTest, DrawingPageStoresInkInvertedAndOnlyWhenApplied) {
    options.m_bDigitalInk = 1;
    options.m_bSmallToolCursor = 0;
    auto sheet = OpenSheet(1);
    CPgeOptDrawing& page = sheet->DrawingPage();
    EXPECT_FALSE(page.NoInkCheck()->isChecked());
    page.NoInkCheck()->click();
    page.HideCursorCheck()->click();
    EXPECT_EQ(options.m_bDigitalInk, 1);
    ASSERT_TRUE(sheet->ApplyPages());
    EXPECT_EQ(options.m_bDigitalInk, 0);
    EXPECT_EQ(options.m_bSmallToolCursor, 1);
}

TEST_F(PreferenceSheetTest, CursorPageSizesShapeAndPictureChoice) {
    options.m_strPointerFile = pictures.filePath("B.PNG"); // the grid's b.png in other letter case
    auto sheet = OpenSheet(2);
    CDlgPointer& page = sheet->CursorPage();
    EXPECT_EQ(page.Popup().Control().GetSelectedPath(), pictures.filePath("b.png"));
    EXPECT_EQ(options.m_strPointerFile, pictures.filePath("B.PNG"));
    ASSERT_EQ(page.ShapeCombo()->count(), 4);
    EXPECT_EQ(page.ShapeCombo()->itemText(3), "Rectangle");

    TypeText(page.PointerSizeEdit(), "20");
    EXPECT_EQ(page.PointerSizeSlider()->value(), 32);
    TypeText(page.HighlightSizeEdit(), "500");
    EXPECT_EQ(page.HighlightSizeSlider()->value(), 128);

    // A picture chosen in the pop-up shows in the control and is stored on Apply.
    page.ShowPopup();
    ASSERT_TRUE(page.Popup().isVisible());
    page.Popup().Control().SelectById(2);
    page.Popup().Control().Choose(2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.Popup().isVisible());
    EXPECT_EQ(page.PictureControl()->GetPicturePath(), pictures.filePath("c.png"));
    EXPECT_FALSE(page.PictureControl()->GetPicture().isNull());

    // From the keyboard: Space on the picture opens the pop-up with the picture in use marked, whatever was selected
    // when it last closed; Esc closes it choosing nothing.
    page.Popup().Control().SelectById(0);
    PressKey(page.PictureControl(), Qt::Key_Space);
    ASSERT_TRUE(page.Popup().isVisible());
    EXPECT_EQ(page.Popup().Control().GetSelectedPath(), pictures.filePath("c.png"));
    PressKey(&page.Popup(), Qt::Key_Right);
    PressKey(&page.Popup(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.Popup().isVisible());
    EXPECT_EQ(page.PictureControl()->GetPicturePath(), pictures.filePath("c.png"));
    ASSERT_TRUE(sheet->ApplyPages());
    EXPECT_EQ(options.m_strPointerFile, pictures.filePath("c.png"));
    EXPECT_EQ(options.m_nPointerSize, 32);
    EXPECT_EQ(options.m_nHighlightSize, 500);
}

TEST_F(PreferenceSheetTest, F1OpensTheHelpOfThePageInFrontAlsoWithTheKeyboardOnTheTabsOrButtons) {
    std::vector<QUrl> opened;
    SetAddressOpenerForTest([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        int page;
        bool onTabs; // the keyboard on the tab bar, else on the OK button
        const char* help; // empty: the page has no help page
    };
    const Case cases[] = {{0, true, "presenting.html"}, {0, false, "presenting.html"}, {2, true, "main-window.html"},
                          {2, false, "main-window.html"}, {1, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << (c.onTabs ? " tabs" : " OK button"));
        opened.clear();
        auto sheet = OpenSheet(c.page);
        QWidget* focus = c.onTabs ? static_cast<QWidget*>(sheet->Tabs()->tabBar())
                                  : sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // As the key is delivered: to the widget with the keyboard, then up its parents while nobody takes it.
        PressKey(focus, Qt::Key_F1);
        if (*c.help) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].fileName(), QLatin1String(c.help));
        } else {
            EXPECT_TRUE(opened.empty());
        }
        EXPECT_TRUE(sheet->isVisible());
    }
    SetAddressOpenerForTest({});
}

TEST_F(PreferenceSheetTest, EscapeAndEnterOnTheCursorPageKeepTheSheetOpen) {
    auto sheet = OpenSheet(2);
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        PressKey(sheet->CursorPage().PointerSizeEdit(), key);
        QCoreApplication::processEvents();
        EXPECT_TRUE(sheet->isVisible()) << key;
        EXPECT_EQ(sheet->result(), 0);
    }
}

TEST_F(PreferenceSheetTest, EmptyPointerFolderLeavesTheStoredPicture) {
    QTemporaryDir empty;
    options.m_strPointerFile = "/kept.png";
    CPreferenceSheet sheet(options, nullptr, empty.path());
    sheet.show();
    sheet.Tabs()->setCurrentIndex(2);
    sheet.CursorPage().ShowPopup();
    EXPECT_FALSE(sheet.CursorPage().Popup().isVisible());
    ASSERT_TRUE(sheet.ApplyPages());
    EXPECT_EQ(options.m_strPointerFile, "/kept.png");
}

} // namespace

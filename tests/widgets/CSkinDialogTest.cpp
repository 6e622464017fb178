// Skinned dialogs: style lookup by control number, class kind and "every control", the bold fonts, the background
// fills, and the skins of the options' skin commands.
#include "widgets/CSkinDialog.h"

#include "text/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using platform::MakeRGB;
// This value is passed where a style sets no background or text colour, and a lookup reports it
// back in place of a colour.
constexpr platform::COLORREF None = CSkinDialogBase::None;

// Gives a control the number that SetControlStyle and AddBackgroundColor match against, and
// returns the same widget so the call can be nested.
QWidget* WithId(QWidget* w, int id) {
    w->setProperty("ctrlId", id);
    return w;
}

// The widgets are children of a stack parent and are deleted with it. Check boxes and group boxes
// count as buttons, combo boxes and text edits as edits, and a plain widget as other.
TEST(CSkinDialog, ClassKinds) {
    QWidget parent;
    EXPECT_EQ(CSkinDialogBase::ClassKind(new QPushButton(&parent)), CSkinDialogBase::KindButton);
    EXPECT_EQ(CSkinDialogBase::ClassKind(new QCheckBox(&parent)), CSkinDialogBase::KindButton);
    EXPECT_EQ(CSkinDialogBase::ClassKind(new QGroupBox(&parent)), CSkinDialogBase::KindButton);
    EXPECT_EQ(CSkinDialogBase::ClassKind(new QLabel(&parent)), CSkinDialogBase::KindStatic);
    EXPECT_EQ(CSkinDialogBase::ClassKind(new QLineEdit(&parent)), CSkinDialogBase::KindEdit);
    EXPECT_EQ(CSkinDialogBase::ClassKind(new QComboBox(&parent)), CSkinDialogBase::KindEdit);
    EXPECT_EQ(CSkinDialogBase::ClassKind(new QTextEdit(&parent)), CSkinDialogBase::KindEdit);
    EXPECT_EQ(CSkinDialogBase::ClassKind(new QWidget(&parent)), CSkinDialogBase::KindOther);
}

// A lookup tries the control's own number first, then its kind, then the every-control style, and
// returns null when none of them is set.
TEST(CSkinDialog, StyleLookupPrefersNumberThenKindThenAll) {
    CSkinDialog dialog;
    const platform::COLORREF red = MakeRGB(255, 0, 0);
    const platform::COLORREF green = MakeRGB(0, 255, 0);
    const platform::COLORREF blue = MakeRGB(0, 0, 255);
    dialog.SetControlStyle(1001, red, nullptr, None);
    dialog.SetControlStyle(CSkinDialogBase::KindButton, green, nullptr, None);
    // This check comes before the every-control style is added, because after that every lookup
    // finds at least that style.
    EXPECT_EQ(dialog.LookupStyle(1002, CSkinDialogBase::KindStatic), nullptr);
    dialog.SetControlStyle(CSkinDialogBase::KindAll, blue, nullptr, None);

    struct Case {
        int32_t id;
        int32_t kind;
        platform::COLORREF background;
    };
    const Case cases[] = {
        {1001, CSkinDialogBase::KindButton, red},   // own number over kind 21
        {1003, CSkinDialogBase::KindButton, green}, // kind
        {1002, CSkinDialogBase::KindStatic, blue},  // every control
        {0, CSkinDialogBase::KindEdit, blue},
        {0, CSkinDialogBase::KindButton, green}, // no number: its kind before every control's
    };
    for (const Case& c : cases) {
        const CSkinDialogBase::Style* style = dialog.LookupStyle(c.id, c.kind);
        ASSERT_NE(style, nullptr) << c.id;
        EXPECT_EQ(style->background, c.background) << c.id;
    }
    // Replacing a style keeps one entry per target.
    dialog.SetControlStyle(1001, None, nullptr, green);
    EXPECT_EQ(dialog.LookupStyle(1001, CSkinDialogBase::KindButton)->background, None);
}

TEST(CSkinDialog, StyleAppliesColoursAndBrushes) {
    CSkinDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = static_cast<QLabel*>(WithId(new QLabel(QStringLiteral("label")), 1675));
    auto* edit = static_cast<QLineEdit*>(WithId(new QLineEdit, 1676));
    layout->addWidget(label);
    layout->addWidget(edit);
    dialog.SetControlStyle(1675, None, nullptr, MakeRGB(0x12, 0x34, 0x56));
    dialog.SetControlStyle(CSkinDialogBase::KindEdit, MakeRGB(0xAB, 0xCD, 0xEF), nullptr, None);

    // No background colour: the text colour only, no brush.
    EXPECT_EQ(dialog.OnCtlColor(label), nullptr);
    EXPECT_EQ(label->styleSheet(), QStringLiteral("color: #123456;"));
    const QBrush* brush = dialog.OnCtlColor(edit);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->color(), QColor(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(edit->styleSheet(), QStringLiteral("background-color: #abcdef;"));
    // A sheet the control got elsewhere is left alone.
    auto* own = WithId(new QLabel, 1677);
    own->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(own);
    dialog.SetControlStyle(1677, None, nullptr, MakeRGB(1, 2, 3));
    // The control's existing sheet stays as it was, even though a text colour style matches its
    // number.
    dialog.OnCtlColor(own);
    EXPECT_EQ(own->styleSheet(), QStringLiteral("color: red;"));
}

// With an 11-pixel base, FontHeight gives -11, a negative pixel height, and the three bold fonts
// come out at 11, 12 and 15 pixels. ScaleFontHeight keeps the sign: -20 * 1.15 = -23.
TEST(CSkinDialog, FontsApplyToTheTargetAndBoldFontsScaleTheHeight) {
    CSkinDialog dialog;
    QFont base = dialog.font();
    base.setPixelSize(11);
    dialog.setFont(base);
    auto* layout = new QVBoxLayout(&dialog);
    auto* button = new QPushButton;
    auto* label = WithId(new QLabel, 1675);
    layout->addWidget(button);
    layout->addWidget(label);
    // The fonts are made after the base size is set, so they derive from 11 pixels.
    dialog.CreateFonts();
    EXPECT_EQ(CSkinDialogBase::FontHeight(base), -11);
    EXPECT_EQ(dialog.GetBoldFont().pixelSize(), 11);
    EXPECT_EQ(dialog.GetLargerBoldFont().pixelSize(), 12);
    EXPECT_EQ(dialog.GetLargestBoldFont().pixelSize(), 15);
    EXPECT_EQ(dialog.GetLargestBoldFont().weight(), QFont::Bold);
    EXPECT_EQ(CSkinDialogBase::ScaleFontHeight(-20, 1.15), -23);

    const QFont largest = dialog.GetLargestBoldFont();
    // A style for number 1675 sets the font on that label only; the button keeps its own size.
    dialog.SetControlStyle(1675, None, &largest, None);
    EXPECT_EQ(label->font().pixelSize(), 15);
    EXPECT_NE(button->font().pixelSize(), 15);
    const QFont bold = dialog.GetBoldFont();
    // The button kind's font reaches the button, while the label keeps the 15 pixels from its
    // own-number style.
    dialog.SetControlStyle(CSkinDialogBase::KindButton, None, &bold, None);
    EXPECT_EQ(button->font().weight(), QFont::Bold);
    EXPECT_EQ(label->font().pixelSize(), 15);
}

TEST(CSkinDialog, FillsPaintTheClientAreaAndControlsInOrder) {
    CSkinDialog dialog;
    dialog.resize(200, 100);
    auto* label = WithId(new QLabel(&dialog), 1021);
    // The label covers x 20 to 59 and y 30 to 39.
    label->setGeometry(20, 30, 40, 10);
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::black);

    QPainter painter(&image);
    // The result stays false while nothing is filled, including when the only fill names a control
    // that does not exist.
    EXPECT_FALSE(dialog.OnEraseBkgnd(painter));
    dialog.AddBackgroundColor(999, MakeRGB(255, 0, 0));  // no such control: skipped
    EXPECT_FALSE(dialog.OnEraseBkgnd(painter));
    // Number 0 stands for the client area itself.
    dialog.AddBackgroundColor(0, MakeRGB(255, 255, 255));
    dialog.AddBackgroundColor(1021, MakeRGB(0, 0, 255));
    // The client area is filled first and the control after it, so the label's blue is not painted
    // over by the white.
    EXPECT_TRUE(dialog.OnEraseBkgnd(painter));
    // Ending the painter finishes the drawing before any pixels are read.
    painter.end();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(25, 35), QColor(Qt::blue));
    // x 60 is just past the label's right edge, so that pixel shows the client fill.
    EXPECT_EQ(image.pixelColor(60, 35), QColor(Qt::white));
}

// Neighbours of the listed commands, zero and a negative value name no scheme.
TEST(CSkinDialog, SkinCommandsNameTheSchemes) {
    const std::pair<int32_t, const char*> names[] = {
        {34203, "Default"}, {34204, "Blue"}, {34205, "LightBlue"}, {34206, "Aqua"}, {34207, "Silver"},
        {0, ""},           {34202, ""},     {34208, ""},          {-1, ""},
    };
    for (const auto& [command, name] : names)
        EXPECT_EQ(CSkinDialog::SkinName(command), QString::fromLatin1(name)) << command;
}

TEST(CSkinDialog, StyleSheetTakesOnlyValidColoursOfTheScheme) {
    // The Bad value holds text that would close the rule and start another, not a colour.
    const IniFile scheme = IniFile::Parse("[Colors]\nWindow=#BFDBFF\nText=#123\nBad=red; } * { image: url(x)\n");
    // Each placeholder between @ signs becomes the scheme's [Colors] value written as six
    // lower-case hex digits, so #123 becomes #112233.
    EXPECT_EQ(CSkinDialog::FillStyleSheet("A { c: @Window@; d: @Text@ }", scheme),
              QStringLiteral("A { c: #bfdbff; d: #112233 }"));
    EXPECT_EQ(CSkinDialog::FillStyleSheet("no placeholders", scheme), QStringLiteral("no placeholders"));
    // A missing name, or a value that is not a colour, empties the whole result instead of leaving
    // it partly filled.
    EXPECT_TRUE(CSkinDialog::FillStyleSheet("A { c: @Missing@ }", scheme).isEmpty());
    EXPECT_TRUE(CSkinDialog::FillStyleSheet("A { c: @Bad@ }", scheme).isEmpty());
}

TEST(CSkinDialog, ShippedSkinsCarryTheirSchemeColours) {
    // The resource folder beside the test program (the build tree's copy of resources/).
    EXPECT_TRUE(CSkinDialog::SkinStyleSheet(34203).isEmpty());
    EXPECT_TRUE(CSkinDialog::SkinStyleSheet(12345).isEmpty());
    const std::pair<int32_t, const char*> windows[] = {
        {34204, "#bfdbff"}, {34205, "#dfe9f5"}, {34206, "#c9e8ec"}, {34207, "#dde0e6"}};
    for (const auto& [command, window] : windows) {
        const QString sheet = CSkinDialog::SkinStyleSheet(command);
        EXPECT_TRUE(sheet.contains(QLatin1String(window))) << command;
        // No @ left in the sheet means every placeholder in the shipped sheets was filled.
        EXPECT_FALSE(sheet.contains(u'@')) << command;
    }
}

}  // namespace

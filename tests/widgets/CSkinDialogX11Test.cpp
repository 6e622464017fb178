// A skinned dialog on the test display, grabbed as it renders: the dialog in the scheme's window colour, a control
// with a background style in its own colour, and a background fill over the skin.
#include "widgets/CSkinDialog.h"

#include "platform/Folders.h"
#include "support/WaitUntil.h"
#include "text/IniFile.h"

#include <QLabel>
#include <QPixmap>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(CSkinDialogX11, RendersWithTheSchemeColours) {
    const auto scheme = IniFile::Load(platform::ResourceFolder() + "styles/Blue.ini");
    ASSERT_TRUE(scheme.has_value());
    const QColor window(scheme->Value("Colors", "Window").value_or(QString()));
    ASSERT_TRUE(window.isValid());

    CSkinDialog dialog(102);
    dialog.resize(300, 200);
    dialog.SetSkin(34204);
    auto* label = new QLabel(QString(), &dialog);
    label->setProperty("ctrlId", 1021);
    label->setGeometry(20, 20, 60, 30);
    auto* strip = new QLabel(QString(), &dialog);
    strip->setProperty("ctrlId", 1022);
    strip->setGeometry(20, 100, 60, 30);
    dialog.SetControlStyle(1021, platform::MakeRGB(200, 30, 40), nullptr, CSkinDialogBase::None);
    dialog.AddBackgroundColor(1022, platform::MakeRGB(10, 120, 20));
    dialog.show();
    ASSERT_TRUE(test::WaitUntil([&] { return dialog.isVisible() && dialog.windowHandle()->isExposed(); }));

    const QImage image = dialog.grab().toImage();
    EXPECT_EQ(image.pixelColor(200, 150), window);
    EXPECT_EQ(image.pixelColor(5, 5), window);
    EXPECT_EQ(image.pixelColor(50, 35), QColor(200, 30, 40));
    EXPECT_EQ(image.pixelColor(50, 115), QColor(10, 120, 20));

    // The plain look drops the scheme.
    dialog.SetSkin(34203);
    EXPECT_NE(dialog.grab().toImage().pixelColor(200, 150), window);
}

}  // namespace

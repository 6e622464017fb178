// The Drawing Tools pane's texts fit their controls, in the built-in texts and in every language file the programs
// ship: the pane with its caption and both bars, and the Font bar a text box's edit brings up.
#include "annotation/canvas/CFOCommandRouter.h"
#include "support/ShippedLanguages.h"
#include "support/ShownViewTest.h"
#include "support/TextFit.h"
#include "text/StringTable.h"
#include "viewer/CDlgDrawtoolsBar.h"
#include "viewer/CDrawingPane.h"
#include "viewer/CTKFloatCommandBars.h"
#include "viewer/CViewDrawToolsTarget.h"
#include "viewer/ViewerCommandIds.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using testsupport::ShippedLanguage;

class DrawingPaneTextsFitTest : public test::ShownViewTest, public ::testing::WithParamInterface<ShippedLanguage> {
protected:
    void SetUp() override {
        ShownViewTest::SetUp();
        ASSERT_TRUE(m_config.isValid());
        ASSERT_EQ(testsupport::StartLanguage(GetParam(), m_config.path()), GetParam().id)
            << GetParam().name << " is not taken";
        ASSERT_NO_FATAL_FAILURE(ShowView());
    }
    void TearDown() override {
        testsupport::StartLanguage({"built-in", 0}, m_config.path());
        ShownViewTest::TearDown();
    }

    QTemporaryDir m_config;
};

TEST_P(DrawingPaneTextsFitTest, ThePanesAndTheFontBarsTextsFit) {
    CViewDrawToolsTarget target(view.get());
    auto* bar = new CDlgDrawtoolsBar(options, &target);
    bar->OnInitDialog();
    // The caption as the viewer's frame makes it.
    RegisterDefaultStrings({{unsigned(ViewerRes::DrawingPaneTitle), QStringLiteral("Drawing Tools")}});
    CDrawingPane pane(GetString(unsigned(ViewerRes::DrawingPaneTitle)));
    pane.SetContent(bar);
    bar->CreateBars();
    pane.Open();
    QApplication::processEvents();
    const auto unfit = testsupport::TextsThatDoNotFit(&pane);
    EXPECT_TRUE(unfit.empty()) << GetParam().name << ", pane" << testsupport::Lines(unfit);

    CFOCommandRouter router;
    QWidget frame;
    CTKFloatCommandBars bars(&frame);
    ASSERT_TRUE(bars.CreateFontBar(router, {}));
    QToolBar* fontBar = bars.GetFontBar();
    fontBar->show();
    QApplication::processEvents();
    const auto unfitFont = testsupport::TextsThatDoNotFit(fontBar->window());
    EXPECT_TRUE(unfitFont.empty()) << GetParam().name << ", Font bar" << testsupport::Lines(unfitFont);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DrawingPaneTextsFitTest, ::testing::ValuesIn(testsupport::ShippedLanguages()),
                         [](const auto& info) { return testsupport::ShippedLanguageName(info.param); });

} // namespace

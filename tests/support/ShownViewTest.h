// A viewer view over a new page, shown on its own at 400x300 (not presenting), with the options it reads; the draw
// style that new shapes take is put back after each test (ProcessStateTest). For the viewer's tests of the tools and
// their bar.
//
// The test's SetUp sets the options it needs, then calls ShowView.
#pragma once

#include "shared/COptions.h"
#include "support/ProcessStateTest.h"
#include "support/WaitUntil.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CZephraDoc.h"
#include "viewer/CZephraView.h"
#include "viewer/ViewerClasses.h"

#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace test {

class ShownViewTest : public ProcessStateTest {
protected:
    static void SetUpTestSuite() { RegisterViewerClasses(); }
    void ShowView() {
        ASSERT_TRUE(doc.OnNewDocument());
        ZephraViewServices services;
        services.pOptions = &options;
        view = MakeView(std::move(services));
        view->resize(400, 300);
        view->show();
        test::WaitUntil([&] { return view->windowHandle() && view->windowHandle()->isExposed(); });
        view->SetCurrentModel(doc.GetDataManager()->GetCurrentModel());
    }
    // The view the test works with (a test may count what it does).
    virtual std::unique_ptr<CZephraView> MakeView(ZephraViewServices services) {
        return std::make_unique<CZephraView>(std::move(services));
    }
    void TearDown() override { view.reset(); }

    COptions options;
    CZephraDoc doc;
    std::unique_ptr<CZephraView> view;
};

} // namespace test

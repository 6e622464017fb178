// A viewer view over a fresh page of a given size, not presenting (the page background is the model's own), with
// the options it reads and the presenter's messages collected instead of shown. For the tests of what the view does
// with the page: picture export and tablet ink.
#pragma once

#include "annotation/model/CFODataModel.h"
#include "shared/CCaptureTarget.h"
#include "shared/COptions.h"
#include "support/ProcessStateTest.h"
#include "support/WaitUntil.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CExtDataModel.h"
#include "viewer/CZephraDoc.h"
#include "viewer/CZephraView.h"
#include "viewer/ViewerClasses.h"

#include <QStringList>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

class MessageCollectingView : public CZephraView {
public:
    using CZephraView::CZephraView;
    void ShowMessage(const QString& text) override { messages << text; }
    QStringList messages;
};

class PageViewFixture {
public:
    // bTablet and bInk: the computer's stylus and the digital-ink option, read when the view starts.
    PageViewFixture(int width, int height, bool bTablet = false, bool bInk = false) {
        RegisterViewerClasses();
        options.m_bDigitalInk = bInk ? 1 : 0;
        options.m_crDrawing = 0x0000FF;
        options.m_nLineWidth = 4;
        options.m_nZoomState = 0;
        EXPECT_TRUE(doc.OnNewDocument());
        ZephraViewServices services;
        services.pOptions = &options;
        services.pTarget = &target;
        services.bTablet = bTablet;
        view = std::make_unique<MessageCollectingView>(std::move(services));
        view->resize(400, 300);
        view->show();
        test::WaitUntil([&] { return view->windowHandle() && view->windowHandle()->isExposed(); });
        view->SetCurrentModel(doc.GetDataManager()->GetCurrentModel());
        view->OnInitialUpdate();
        Page()->SetFormRect(platform::Rect(0, 0, width, height));
        view->UpdateScrollSizesFromModel();
        view->ApplyScale();
    }

    CExtDataModel* Page() const { return dynamic_cast<CExtDataModel*>(view->GetCurrentModel()); }

    test::KeptProcessState kept; // first: put back after the view goes
    CCaptureTarget target;
    COptions options;
    CZephraDoc doc;
    std::unique_ptr<MessageCollectingView> view;
};

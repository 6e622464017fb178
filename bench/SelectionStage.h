// The stage of the selection step benchmarks: a page and a shown viewer view over it on Qt's offscreen platform, the
// clipboard offer of a shape record, and a drag across a rectangle of the view.
#pragma once

#include "BenchTiming.h"
#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/shapes/CFOViewServices.h"
#include "shared/COptions.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CViewDrawToolsTarget.h"
#include "viewer/CZephraDoc.h"
#include "viewer/CZephraView.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QWindow>

#include <memory>

inline void Offer(const QByteArray& record) {
    auto* data = new QMimeData;
    data->setData(FOGetShapeClipFormat(), record);
    QApplication::clipboard()->setMimeData(data);
}

// A page and a shown viewer view over it, with the options the view reads and the pane's target.
struct Stage {
    COptions options;
    CZephraDoc doc;
    std::unique_ptr<CZephraView> view;
    std::unique_ptr<CViewDrawToolsTarget> pane;

    bool Show() {
        options.m_crDrawing = 0x00FF00;
        options.m_nLineWidth = 3;
        if (!doc.OnNewDocument())
            return false;
        ZephraViewServices services;
        services.pOptions = &options;
        view = std::make_unique<CZephraView>(std::move(services));
        view->resize(1280, 1024);
        view->show();
        const BenchClock::time_point start = BenchClock::now();
        while (!(view->windowHandle() && view->windowHandle()->isExposed())) {
            if (MillisecondsSince(start) > 30000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        view->SetCurrentModel(doc.GetDataManager()->GetCurrentModel());
        view->OnInitialUpdate();
        pane = std::make_unique<CViewDrawToolsTarget>(view.get());
        return true;
    }
    ~Stage() {
        pane.reset();
        view.reset();
    }
    CFODataModel* Model() const { return view->GetCurrentModel(); }
};

// A drag with the left button from above the rectangle's top left corner, across its middle in steps of 20, to below
// its bottom right corner.
inline void DragAcross(CZephraView& view, const platform::Rect& across) {
    view.OnLButtonDown(FOMouseFlag::LButton, platform::Point(across.left - 20, across.top - 20));
    for (int x = across.left; x <= across.right; x += 20)
        view.OnMouseMove(FOMouseFlag::LButton, platform::Point(x, across.CenterPoint().y));
    view.OnLButtonUp(0, platform::Point(across.right + 20, across.bottom + 20));
}


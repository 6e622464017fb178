// What the canvas tests share: a page model with a 1600 x 900 canvas in design mode, and a drawing view on Qt's
// offscreen platform whose client area is exactly the size asked for (no scroll bars take room), whose pointer
// position the test sets, and which counts its zoom-changed hooks and repaint requests.
#pragma once

#include "annotation/canvas/CFODrawView.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/FO_VALUE.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

class TestView : public CFODrawView {
public:
    platform::Point GetPointerPosition() const override { return pointer; }
    void ShowMessage(const QString& text) override { messages.push_back(text); }
    void OnZoomChanged(int nKind) override { zoomHooks.push_back(nKind); }
    void InvalidateDeviceRect(const platform::Rect& rect, bool bErase, bool bUpdateNow) override {
        repaints.push_back(rect);
        CFODrawView::InvalidateDeviceRect(rect, bErase, bUpdateNow);
    }

    // Paints the view at once, as the window system's paint would.
    void PaintNow() {
        const int before = paints;
        viewport()->repaint();
        if (paints == before) // not exposed yet: wait for the window system
            test::WaitUntil([&]() {
                viewport()->repaint();
                return paints != before;
            });
    }

    platform::Point pointer;
    int paints = 0;
    std::vector<int> zoomHooks;
    std::vector<platform::Rect> repaints;
    std::vector<QString> messages; // what the view told the presenter

protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        CFODrawView::paintEvent(e);
    }
};

class ViewFixture {
public:
    explicit ViewFixture(int clientWidth = 400, int clientHeight = 300, int canvasWidth = 1600,
                         int canvasHeight = 900) {
        RegisterModelClasses();
        model = std::make_unique<CFODataModel>();
        model->SetFormRect(platform::Rect(0, 0, canvasWidth, canvasHeight));
        model->SetDesignMode(true);
        view = std::make_unique<TestView>();
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->resize(clientWidth, clientHeight);
        view->show();
        test::WaitUntil([&]() { return view->windowHandle() && view->windowHandle()->isExposed(); });
        Settle();
        view->SetCurrentModel(model.get());
        view->OnInitialUpdate();
        view->ApplyScale();
        Settle();
    }
    ~ViewFixture() {
        view.reset();
        model.reset();
        Settle();
    }

    // Runs what was posted: layouts, queued notifications, then the deletions they caused.
    static void Settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<CFODataModel> model;
    std::unique_ptr<TestView> view;
};

// Sets a Boolean property of the shape (hidden, protected, locked ...).
inline void SetFlag(CFODrawShape* shape, int nPropId, bool bOn = true) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Bool;
    value.m_bValue = bOn ? 1 : 0;
    shape->SetPropValue(nPropId, value);
}

// A new shape of the class over the rectangle, added to the model (which holds it).
template <class Shape> Shape* Add(CFODataModel& model, const platform::Rect& r) {
    auto* shape = new Shape;
    shape->Create(r, QString());
    EXPECT_TRUE(model.AddShape(shape));
    return shape;
}

// A line (or another shape of points) through the points (logical), added to the model.
template <class Shape = CFOLineShape>
Shape* AddLine(CFODataModel& model, std::initializer_list<platform::Point> points) {
    auto* line = new Shape;
    const std::vector<platform::Point> p(points);
    line->Create(platform::Rect(p.front(), p.back()), QString());
    line->SetPointsPtr(p.data(), static_cast<int>(p.size()));
    line->UpdateArea();
    EXPECT_TRUE(model.AddShape(line));
    return line;
}

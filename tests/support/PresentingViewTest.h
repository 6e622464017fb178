// The viewer presenting on the test display, in this process: the view shows monitor 1's area (0, 0)-(1024, 768) on
// monitor 2 at 100 % inside its presenting frame, with the pointer hidden, and the test reads what the audience sees
// through a screen capture of its own. For the viewer's X tests; the display is the harness's (monitor 2, 1024x768,
// to the right of monitor 1).
//
// SetUpScreens first (it registers the viewer's classes and makes the screenshot capture), then the test's own
// windows, then StartPresenting. TearDown stops presenting and closes the frame before the test's members go.
#pragma once

#include "platform/CursorSource.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenSource.h"
#include "platform/WindowTracker.h"
#include "shared/CCaptureTarget.h"
#include "shared/COptions.h"
#include "support/ColourWindow.h"
#include "support/ProcessStateTest.h"
#include "support/WaitUntil.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CMainFrame.h"
#include "viewer/CZephraDoc.h"
#include "viewer/CZephraView.h"
#include "viewer/ViewerClasses.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test {

class PresentingViewTest : public ProcessStateTest {
protected:
    void SetUpScreens() {
        RegisterViewerClasses();
        m_monitors = platform::ScreenSource::Current().Monitors();
        ASSERT_GE(m_monitors.size(), 2u);
        m_audience = m_monitors[1].rect;
        ASSERT_EQ(m_audience, platform::Rect(1280, 0, 2304, 768));
        m_screen = platform::ScreenCapture::Create();
        ASSERT_TRUE(m_screen);
    }

    // Makes the frame and the view over a new page, at that frame rate; the view captures through pCapture (the
    // screenshot capture when null), which outlives the view.
    void CreateView(int nFramesPerSecond, platform::ScreenCapture* pCapture = nullptr) {
        ASSERT_TRUE(m_target.SetMonitors(m_monitors[0].handle, m_monitors[1].handle));
        ASSERT_TRUE(m_target.SetArea(0, 0, 1024, 768));
        m_target.SetCaptureKind(CCaptureTarget::CaptureArea);
        m_target.SetPointerType(CCaptureTarget::PointerHidden);
        m_options.m_nFramesPerSecond = nFramesPerSecond;
        m_options.m_nZoomState = 0;
        m_cursor = platform::CursorSource::Create();
        ASSERT_TRUE(m_doc.OnNewDocument());
        ZephraViewServices services;
        services.pCapture = pCapture ? pCapture : m_screen.get();
        services.pCursor = m_cursor.get();
        services.pWindows = &platform::WindowTracker::Current();
        services.pTarget = &m_target;
        services.pOptions = &m_options;
        m_frame = std::make_unique<CMainFrame>(m_target);
        m_view = new CZephraView(std::move(services));
        m_frame->SetView(m_view);
        m_view->SetCurrentModel(m_doc.GetDataManager()->GetCurrentModel());
        m_view->OnInitialUpdate();
    }
    // Shows the frame on monitor 2 and starts presenting.
    void StartPresenting() {
        m_frame->ShowPresenting();
        m_view->StartPresenting();
    }

    void TearDown() override {
        if (m_view)
            m_view->StopPresenting(false);
        m_frame.reset();
        m_view = nullptr;
    }

    // A pixel of the display as it is now (after this process's pending paints).
    QRgb Pixel(const platform::Point& p) {
        QCoreApplication::processEvents();
        const auto frame = m_screen->Capture(platform::Rect(p.x, p.y, p.x + 1, p.y + 1));
        return frame.IsNull() ? QRgb(0) : frame.image.pixel(0, 0) | 0xFF000000u;
    }
    // A pixel of monitor 2, in its own coordinates.
    QRgb AudiencePixel(const platform::Point& p) {
        return Pixel(platform::Point(m_audience.left + p.x, m_audience.top + p.y));
    }
    // Monitor 2 as it is now, a copy of its own (RGB32).
    QImage AudienceShot() {
        QCoreApplication::processEvents();
        return m_screen->Capture(m_audience).image.copy().convertToFormat(QImage::Format_RGB32);
    }

    std::vector<platform::MonitorInfo> m_monitors;
    platform::Rect m_audience;
    std::unique_ptr<platform::ScreenCapture> m_screen; // screenshots, and the view's capture unless it was given one
    std::unique_ptr<platform::CursorSource> m_cursor;
    CCaptureTarget m_target;
    COptions m_options;
    CZephraDoc m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    CZephraView* m_view = nullptr; // owned by the frame
};

} // namespace test

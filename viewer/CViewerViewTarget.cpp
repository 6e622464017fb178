#include "viewer/CViewerViewTarget.h"

#include "viewer/CDrawingPane.h"
#include "viewer/CMainFrame.h"
#include "viewer/CZephraView.h"

#include <QCoreApplication>

bool CViewerViewTarget::IsFrameVisible() const {
    return m_frame.isVisible();
}

IViewerCommandTarget::PresentingState CViewerViewTarget::GetPresentingState() const {
    return m_view.GetPresentingState();
}

void CViewerViewTarget::StartPresenting() {
    // The frame first, so that the view has the audience monitor's size when the zoom is applied.
    m_frame.ShowPresenting();
    m_view.StartPresenting();
}

void CViewerViewTarget::StopPresenting(bool bNotify) {
    m_frame.hide();
    m_view.StopPresenting(bNotify);
}

void CViewerViewTarget::PausePresenting() {
    m_view.PausePresenting();
}

void CViewerViewTarget::StopIfMonitorsInvalid() {
    const bool bWasStopped = m_view.GetPresentingState() == Stopped;
    m_view.StopIfMonitorsInvalid();
    if (!bWasStopped && m_view.GetPresentingState() == Stopped)
        m_frame.hide();
}

void CViewerViewTarget::EnterDrawMode(const platform::Rect* pPanePlacement) {
    // The first annotation floats the drawing pane at its place and shows it; the tool is armed by the view's tools.
    if (pPanePlacement) {
        CDrawingPane* pane = m_frame.GetDrawingPane();
        pane->setGeometry(pPanePlacement->left, pPanePlacement->top, pPanePlacement->Width(), pPanePlacement->Height());
        pane->Open();
    }
}

void CViewerViewTarget::LeaveDrawMode() {
    m_view.ClearAllAnnotation();
    m_frame.GetDrawingPane()->Close();
}

void CViewerViewTarget::ClearAllAnnotation() {
    m_view.ClearAllAnnotation();
}

void CViewerViewTarget::ZoomIn() {
    m_view.ZoomIn();
}

void CViewerViewTarget::ZoomOut() {
    m_view.ZoomOut();
}

void CViewerViewTarget::ZoomToActualSize() {
    m_view.ZoomTo(100.0, false);
}

void CViewerViewTarget::ZoomToFitPage() {
    m_view.ZoomToFitPage();
}

void CViewerViewTarget::UpdateScrollSizes() {
    m_view.UpdateScrollSizes();
}

void CViewerViewTarget::ZoomToBetterView(int32_t nZoomType) {
    m_view.ZoomToBetterView(nZoomType);
}

void CViewerViewTarget::RebuildPicturePointer() {
    m_view.RebuildPicturePointer();
}

void CViewerViewTarget::ApplyReloadedOptions() {
    m_view.ApplyReloadedOptions();
}

void CViewerViewTarget::PlaceFrameOnViewerMonitor() {
    m_frame.PlaceOnViewerMonitor();
}

void CViewerViewTarget::CloseMainWindow() {
    m_frame.CloseForExit();
    QCoreApplication::quit();
}

#include "viewer/CViewerViewTarget.h"

#include "viewer/CDrawingPane.h"
#include "viewer/CMainFrame.h"
#include "viewer/CZephraView.h"
#include "viewer/ViewerTools.h"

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
    // The pen until the presenter has chosen a tool; later annotations arm the tool chosen last.
    CDrawingPane* pane = m_frame.GetDrawingPane();
    if (pPanePlacement)
        pane->setGeometry(pPanePlacement->left, pPanePlacement->top, pPanePlacement->Width(), pPanePlacement->Height());
    // The first annotation opens the pane; a later one brings it back when the presenter has closed it.
    if (pPanePlacement || !pane->IsOpen())
        m_frame.OpenDrawingPane();
    const int nTool = m_view.GetCurrentTool();
    m_view.SelectDrawingTool(nTool == ViewerTool::None ? ViewerTool::Pen : nTool);
}

void CViewerViewTarget::LeaveDrawMode() {
    m_view.ClearAllAnnotation();
    m_view.OnSelectMode();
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

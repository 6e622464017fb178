/*
 * Sends each event to the linked remote-control object while the QPointer still holds it, and
 * falls back to the notifier's message once that object is gone or was never set.
 */
#include "viewer/CViewerEvents.h"

#include "viewer/CControllerNotifier.h"
#include "viewer/CORVVControl.h"

CViewerEvents::CViewerEvents(CControllerNotifier* pNotifier) : m_pNotifier(pNotifier) {}

void CViewerEvents::SetControlObject(CORVVControl* pObject) {
    m_pObject = pObject;
}

CORVVControl* CViewerEvents::GetControlObject() const {
    return m_pObject.data();
}

// With neither a live object nor a notifier the event is dropped.
void CViewerEvents::FireStopped() {
    if (m_pObject)
        m_pObject->FireStopped();
    else if (m_pNotifier)
        m_pNotifier->PostStopped();
}

void CViewerEvents::FireZoomChanged(int32_t nState, int32_t nPercent) {
    if (m_pObject)
        m_pObject->FireZoomChanged(nState, nPercent);
    else if (m_pNotifier)
        m_pNotifier->PostZoomChanged(nState, nPercent);
}

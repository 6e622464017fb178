// Where the view's events go: the stopped event (presenting stopped by the viewer itself) and the zoom-changed event.
// When a remote-control object is linked (the most recently created one, SetControlObject), they go out as that
// object's signals; otherwise, as the event message to the controller's window (CControllerNotifier).
//
// The link is not an owner and follows the object's life: once the linked object is released (its client left the
// bus), the events go by message again, as when no object was ever linked. An older object that is still alive does
// not take the link back.
//
// UI thread only.
#pragma once

#include <QPointer>

#include <cstdint>

class CControllerNotifier;
class CORVVControl;

class CViewerEvents {
public:
    // The notifier outlives this object (it may be null: no events by message).
    explicit CViewerEvents(CControllerNotifier* pNotifier);

    void SetControlObject(CORVVControl* pObject);
    CORVVControl* GetControlObject() const;

    void FireStopped();
    void FireZoomChanged(int32_t nState, int32_t nPercent);

private:
    CControllerNotifier* m_pNotifier;
    QPointer<CORVVControl> m_pObject;
};

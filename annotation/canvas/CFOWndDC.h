// A device context for drawing on a view's window outside painting. The window's pixels are the view's front image
// (the picture the next paint shows), so what is drawn here appears at the next paint and stays until the view
// paints that area again from its paint buffer: an outline drawn twice with NOTXOR leaves the screen as it was, and
// one drawn once disappears with the next repaint of its area.
//
// With bPrepare the context takes the view's zoom mapping (OnPrepareDC); otherwise it is in device (client) units.
// The context lives on the stack for one drawing step; while it exists the view must not paint (single thread: it
// cannot). When the view has no front image yet (no client area) it draws into a scratch image that nobody sees.
#pragma once

#include "platform/DeviceContext.h"

#include <QImage>

class CFODrawView;

class CFOWndDC : public platform::DeviceContext {
public:
    CFOWndDC(CFODrawView* pView, bool bPrepare);
    // Asks the view's window to show the front image again: all of it, or only the client rectangle given here.
    ~CFOWndDC();
    // Limits the showing to the client rectangle that the drawing touched (the union of the calls).
    void LimitUpdate(const platform::Rect& client);

private:
    static QImage* Target(CFODrawView* pView);
    CFODrawView* m_pView;
    platform::Rect m_update; // empty: the whole window
};

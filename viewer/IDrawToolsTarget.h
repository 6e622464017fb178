// What the drawing tool bar (CDlgDrawtoolsBar) asks of the view it serves. The frame gives the bar an
// implementation that reaches the active view (CViewDrawToolsTarget); tests give a recording one.
//
// The bar has already stored the option (line width, dash style, arrow kind) when it calls the picked operations.
// UI thread only.
#pragma once

#include "platform/Geometry.h"

class IDrawToolsTarget {
public:
    virtual ~IDrawToolsTarget() = default;
    // A button's command, routed as the frame routes commands (through the active view first).
    virtual void OnDrawToolsCommand(int nCommand) = 0;
    // Whether there is a view to act on; without one the picks store their option and do nothing more.
    virtual bool HasView() const = 0;
    // The line width option changed: the view refreshes its draw style and gives the selection the width.
    virtual void OnLineWidthPicked() = 0;
    // The dash style option changed: the same with the dash style.
    virtual void OnDashPicked() = 0;
    // The arrow kind option changed: the view chooses the line tool and gives the selection the dash style.
    virtual void OnArrowPicked() = 0;
    // A colour chosen in the colour selector becomes the drawing colour.
    virtual void OnColorPicked(platform::COLORREF cr) = 0;
    // A command of the bar is done: the keys go back to the view (the bar never keeps them).
    virtual void ReturnKeyboard() {}
    // The state a button of the command shows, from the command's update handler (enabled, checked); without
    // one a button stays enabled and unchecked.
    virtual void UpdateCommand(int nCommand, bool& bEnabled, bool& bChecked) const {
        (void)nCommand;
        bEnabled = true;
        bChecked = false;
    }
};

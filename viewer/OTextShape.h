// The viewer's text box: the kit's text shape whose in-place edit also switches the main frame's keyboard shortcuts
// off (so that typed letters reach the editor, not the tool keys) and shows the "Font" tool bar just above the box;
// ending the edit switches them back and hides the bar. The frame is reached through FrameHooks, which the main frame
// installs at start-up; without them (no frame, or a test) the edit works and those steps are skipped.
//
// Record: the kit's text-shape record, unchanged. UI thread only.
#pragma once

#include "annotation/shapes/CFOStaticShape.h"

#include <QPoint>

#include <functional>

class OTextShape : public CFOStaticShape {
    ORV_DECLARE_SERIAL(OTextShape)

public:
    // What a text edit asks of the main frame; any member may be empty.
    struct FrameHooks {
        std::function<void(bool bEnable)> enableShortcuts;
        // The screen point of the box's top-left corner: the bar ends 5 pixels above it.
        std::function<void(const QPoint& screenPoint)> showFontBar;
        std::function<void()> hideFontBar;
    };
    static void SetFrameHooks(FrameHooks hooks);
    static const FrameHooks& GetFrameHooks();

    OTextShape();
    OTextShape(const OTextShape& source);
    // An edit still open is ended, so the frame gets its shortcuts back.
    ~OTextShape() override;

    CFODrawShape* Clone() const override;

    // The kit's edit, then shortcuts off and the Font bar at the screen point of the box's top-left corner in the
    // given view (the active view when none is given). False, with the frame left as it was, when no editor opened.
    bool StartEdit(CFOViewServices* pView, int nArg1 = 0, int nArg2 = 0) override;
    // The kit's end of edit, then shortcuts on and the Font bar hidden.
    void EndEdit() override;
    // Gives the open editor the shape's alignment (1002: 0 left, 2 right, else centre) and its font at the view's
    // zoom; nothing when no editor is open.
    virtual void ApplyEditorFont(CFOViewServices* pView);
};

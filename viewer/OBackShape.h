// The page background of the viewer's page model: the kit's page background without grid and without form-mode
// frame, whatever the canvas's design mode says (the viewer's view edits in design mode, and the captured picture
// must not be covered by grid dots). It draws the canvas fill and, with the viewer's canvas settings, no drop shadow.
// Its drawing runs under the catch convention (class "OBackShape"), and it stores nothing in an archive: its record is
// the class tag alone.
#pragma once

#include "annotation/model/CFOBackShape.h"

class OBackShape : public CFOBackShape {
    ORV_DECLARE_SERIAL(OBackShape)

public:
    // The owning model is not passed on: the model hands itself to the background each time it draws it.
    explicit OBackShape(CFODataModel* pOwner = nullptr);
    ~OBackShape() override;

    // Stores and loads nothing.
    void Serialize(platform::Archive& ar) override;
    // The kit's canvas fill (and shadow, which the viewer's canvas switches off), guarded.
    void OnDrawBack(platform::DeviceContext* pDC, const platform::Rect& rcClip) override;
    // No grid and no form-mode frame.
    void DrawGrid(platform::DeviceContext* pDC, const platform::Rect& rcGrid, const platform::Rect& rcClip) override;
    void DrawFormFrame(platform::DeviceContext* pDC, const platform::Rect& rcDevice) override;
};

/*
 * A text shape that ties editing to frame-level hooks. Starting an edit turns shortcuts off and
 * shows the font bar at the shape's top-left on screen; ending one turns them back on and hides
 * the bar. Every text shape shares the same hooks, held in one function-local static that
 * SetFrameHooks replaces, and any hook left unset is skipped.
 */
#include "viewer/OTextShape.h"

#include "annotation/canvas/CFODrawView.h"
#include "annotation/shapes/FOPropertyIds.h"

ORV_IMPLEMENT_SERIAL(OTextShape, &CFOStaticShape::classInfo, FOIUnknown::Schema)

namespace {

OTextShape::FrameHooks& Hooks() {
    static OTextShape::FrameHooks hooks;
    return hooks;
}

} // namespace

void OTextShape::SetFrameHooks(FrameHooks hooks) {
    Hooks() = std::move(hooks);
}

const OTextShape::FrameHooks& OTextShape::GetFrameHooks() {
    return Hooks();
}

OTextShape::OTextShape() = default;

OTextShape::OTextShape(const OTextShape& source) : CFOStaticShape(source) {}

// A shape destroyed mid-edit ends the edit, so shortcuts do not stay off and the font bar does not
// stay open.
OTextShape::~OTextShape() {
    if (IsEditing())
        OTextShape::EndEdit();
}

CFODrawShape* OTextShape::Clone() const {
    return new OTextShape(*this);
}

bool OTextShape::StartEdit(CFOViewServices* pView, int nArg1, int nArg2) {
    if (!CFOStaticShape::StartEdit(pView, nArg1, nArg2))
        return false;
    const FrameHooks& hooks = Hooks();
    if (hooks.enableShortcuts)
        hooks.enableShortcuts(false);
    // Without a view argument the active view is used; a view that is not a CFODrawView gives
    // null, and no font bar is shown.
    CFODrawView* pDrawView = pView ? dynamic_cast<CFODrawView*>(pView) : FOGetActiveView();
    if (pDrawView && hooks.showFontBar) {
        const platform::Rect bounds = GetBoundRect();
        const platform::Point device = pDrawView->LogicalToDevice(platform::Point(bounds.left, bounds.top));
        QPoint screen(device.x, device.y);
        if (QWidget* pWindow = pDrawView->GetViewWindow())
            screen = pWindow->mapToGlobal(screen);
        hooks.showFontBar(screen);
    }
    return true;
}

void OTextShape::EndEdit() {
    CFOStaticShape::EndEdit();
    const FrameHooks& hooks = Hooks();
    if (hooks.enableShortcuts)
        hooks.enableShortcuts(true);
    if (hooks.hideFontBar)
        hooks.hideFontBar();
}

void OTextShape::ApplyEditorFont(CFOViewServices* pView) {
    FOTextEditor* pEditor = GetEditor();
    if (!pEditor || !pView)
        return;
    const int nAlign = GetStyleInt(FOProp::HorzAlign);
    // HorzAlign 0 gives left, 2 gives right, and any other value centre; only the three alignment
    // bits of the edit style are replaced.
    const int nChosen = nAlign == 0 ? FOEditStyle::Left : nAlign == 2 ? FOEditStyle::Right : FOEditStyle::Center;
    const int nMask = FOEditStyle::Left | FOEditStyle::Center | FOEditStyle::Right;
    pEditor->SetEditStyle((pEditor->GetEditStyle() & ~nMask) | nChosen);
    // MakeEditorLook builds the font at the view's zoom and keeps it as the editor font (the old one is dropped).
    pEditor->SetLook(MakeEditorLook(pView));
}

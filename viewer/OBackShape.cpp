/*
 * The viewer's page background: serialization stores nothing, grid and form frame draw nothing,
 * and only the kit's background drawing runs, inside the guard macro.
 */
#include "viewer/OBackShape.h"

#include "shared/CFAppAssist.h"

ORV_IMPLEMENT_SERIAL(OBackShape, &CFOBackShape::classInfo, CFOBackShape::Schema)

OBackShape::OBackShape(CFODataModel*) : CFOBackShape(nullptr) {}

OBackShape::~OBackShape() = default;

void OBackShape::Serialize(platform::Archive&) {}

void OBackShape::OnDrawBack(platform::DeviceContext* pDC, const platform::Rect& rcClip) {
    ORV_GUARDED("OBackShape", "OnDrawBack", { CFOBackShape::OnDrawBack(pDC, rcClip); });
}

void OBackShape::DrawGrid(platform::DeviceContext*, const platform::Rect&, const platform::Rect&) {}

void OBackShape::DrawFormFrame(platform::DeviceContext*, const platform::Rect&) {}

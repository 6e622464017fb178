/*
 * Runs a model-bound macro under a LinksAreaHold and keeps the macro's own invalid rectangle by
 * the same rule as single actions.
 */
#include "annotation/model/CFOActionMacro.h"

#include "annotation/model/CFOAction.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/shapes/FOGeometry.h"

ORV_IMPLEMENT_ABSTRACT(CFOActionMacro, &CFOBaseActionMacro::classInfo, 0)

CFOActionMacro::CFOActionMacro(CFODataModel* pModel) : m_pModel(pModel) {}

bool CFOActionMacro::Execute() {
    // Alive for the whole base run, so every child's SetInvalidRect leaves out the link bounds.
    const CFOAction::LinksAreaHold hold;
    return CFOBaseActionMacro::Execute();
}

void CFOActionMacro::SetInvalidRect(const platform::Rect& rect) {
    m_rcInvalid = FOUnionRect(CFOAction::LinksAreaHold::LinksArea(m_pModel), rect);
}

/*
 * Builds the invalid rectangle of single actions. A thread-local count of live LinksAreaHold
 * objects decides whether SetInvalidRect adds the model's link-shape bounds or takes the rectangle
 * alone.
 */
#include "annotation/model/CFOAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/shapes/FOGeometry.h"

ORV_IMPLEMENT_ABSTRACT(CFOAction, &CFOBaseAction::classInfo, 0)

CFOAction::CFOAction(CFODataModel* pModel) : m_pModel(pModel) {}

namespace {
// Kept per thread, so a hold on one thread does not hide the links from actions run on another.
thread_local int t_nLinksAreaHolds = 0;
} // namespace

CFOAction::LinksAreaHold::LinksAreaHold() {
    ++t_nLinksAreaHolds;
}

CFOAction::LinksAreaHold::~LinksAreaHold() {
    --t_nLinksAreaHolds;
}

bool CFOAction::LinksAreaHold::IsHeld() {
    return t_nLinksAreaHolds > 0;
}

platform::Rect CFOAction::LinksAreaHold::LinksArea(const CFODataModel* pModel) {
    return pModel && !IsHeld() ? pModel->GetLinksBoundRect() : platform::Rect();
}

void CFOAction::SetInvalidRect(const platform::Rect& rect) {
    m_rcInvalid = FOUnionRect(LinksAreaHold::LinksArea(m_pModel), rect);
}

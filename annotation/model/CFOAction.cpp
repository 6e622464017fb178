#include "annotation/model/CFOAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/shapes/FOGeometry.h"

ORV_IMPLEMENT_ABSTRACT(CFOAction, &CFOBaseAction::classInfo, 0)

CFOAction::CFOAction(CFODataModel* pModel) : m_pModel(pModel) {}

void CFOAction::SetInvalidRect(const platform::Rect& rect) {
    const platform::Rect rcLinks = m_pModel ? m_pModel->GetLinksBoundRect() : platform::Rect();
    m_rcInvalid = FOUnionRect(rcLinks, rect);
}

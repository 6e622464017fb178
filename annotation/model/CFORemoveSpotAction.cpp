/*
 * Constructs the remove-point action, passing false to CFOSpotAction, which does all the work.
 */
#include "annotation/model/CFORemoveSpotAction.h"

ORV_IMPLEMENT_ABSTRACT(CFORemoveSpotAction, &CFOShapeAction::classInfo, 0)

CFORemoveSpotAction::CFORemoveSpotAction(CFODataModel* pModel, CFODrawShape* pShape)
    : CFOSpotAction(pModel, pShape, false) {}

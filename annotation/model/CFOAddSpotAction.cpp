/*
 * A spot action built with the flag set to true; CFOSpotAction does the insertion.
 */
#include "annotation/model/CFOAddSpotAction.h"

ORV_IMPLEMENT_ABSTRACT(CFOAddSpotAction, &CFOShapeAction::classInfo, 0)

CFOAddSpotAction::CFOAddSpotAction(CFODataModel* pModel, CFODrawShape* pShape) : CFOSpotAction(pModel, pShape, true) {}

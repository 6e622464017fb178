// Removes a point of a line or polyline (type 30, "Remove Spot"); undone by inserting the same point again at the
// same index. The canvas sets the index after construction, before the action runs; the point is read when it runs
// (CFOSpotAction does the work).
#pragma once

#include "annotation/model/CFOSpotAction.h"

class CFORemoveSpotAction : public CFOSpotAction {
    ORV_DECLARE_ABSTRACT(CFORemoveSpotAction)

public:
    CFORemoveSpotAction(CFODataModel* pModel, CFODrawShape* pShape);
};

// Inserts a point into a line or polyline (type 29, "Add New Spot"); undone by removing it again. The canvas sets the
// index and the point after construction, before the action runs (CFOSpotAction does the work).
#pragma once

#include "annotation/model/CFOSpotAction.h"

class CFOAddSpotAction : public CFOSpotAction {
    ORV_DECLARE_ABSTRACT(CFOAddSpotAction)

public:
    CFOAddSpotAction(CFODataModel* pModel, CFODrawShape* pShape);

    void SetPoint(const platform::Point& point) { m_point = point; }
};

// Changes an integer property of one shape (type 39, "INT Action"); the new and old values are -1 at construction. The
// constructor takes the model and the shape; whoever builds the action then sets the property id and the new value.
#pragma once

#include "annotation/model/CFOShapePropAction.h"

class CFOShapeIntAction : public CFOShapePropAction {
    ORV_DECLARE_ABSTRACT(CFOShapeIntAction)

public:
    CFOShapeIntAction(CFODataModel* pModel, CFODrawShape* pShape);

    int GetType() const override { return FOActionType::ShapeInt; }
    void Sprint(QString& text) const override;

    void SetNewValue(int32_t x) { m_newValue.m_nValue = x; }
    int32_t GetNewValue() const { return m_newValue.m_nValue; }
    int32_t GetOldValue() const { return m_oldValue.m_nValue; }

protected:
    CFOShapePropAction* NewAction() const override;
};

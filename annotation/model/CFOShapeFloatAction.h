// Changes a float property of one shape (type 41, "float Action"); the new and old values are 0 at construction. The
// constructor takes the model and the shape; whoever builds the action then sets the property id and the new value.
#pragma once

#include "annotation/model/CFOShapePropAction.h"

class CFOShapeFloatAction : public CFOShapePropAction {
    ORV_DECLARE_ABSTRACT(CFOShapeFloatAction)

public:
    CFOShapeFloatAction(CFODataModel* pModel, CFODrawShape* pShape);

    int GetType() const override { return FOActionType::ShapeFloat; }
    void Sprint(QString& text) const override;

    void SetNewValue(float x) { m_newValue.m_fValue = x; }
    float GetNewValue() const { return m_newValue.m_fValue; }
    float GetOldValue() const { return m_oldValue.m_fValue; }

protected:
    CFOShapePropAction* NewAction() const override;
};

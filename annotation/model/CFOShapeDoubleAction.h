// Changes a double property of one shape (type 42, "double Action"); the new and old values are 0 at construction. The
// constructor takes the model and the shape; whoever builds the action then sets the property id and the new value.
#pragma once

#include "annotation/model/CFOShapePropAction.h"

class CFOShapeDoubleAction : public CFOShapePropAction {
    ORV_DECLARE_ABSTRACT(CFOShapeDoubleAction)

public:
    CFOShapeDoubleAction(CFODataModel* pModel, CFODrawShape* pShape);

    int GetType() const override { return FOActionType::ShapeDouble; }
    void Sprint(QString& text) const override;

    void SetNewValue(double x) { m_newValue.m_dValue = x; }
    double GetNewValue() const { return m_newValue.m_dValue; }
    double GetOldValue() const { return m_oldValue.m_dValue; }

protected:
    CFOShapePropAction* NewAction() const override;
};

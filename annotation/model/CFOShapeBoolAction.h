// Changes a Boolean (BOOL) property of one shape (type 38, "BOOL Action"); the new and old values are TRUE at
// construction. The constructor takes the model and the shape; whoever builds the action then sets the property id and
// the new value.
#pragma once

#include "annotation/model/CFOShapePropAction.h"

class CFOShapeBoolAction : public CFOShapePropAction {
    ORV_DECLARE_ABSTRACT(CFOShapeBoolAction)

public:
    CFOShapeBoolAction(CFODataModel* pModel, CFODrawShape* pShape);

    int GetType() const override { return FOActionType::ShapeBool; }
    void Sprint(QString& text) const override;

    void SetNewValue(bool x) { m_newValue.m_bValue = x ? 1 : 0; }
    bool GetNewValue() const { return m_newValue.m_bValue != 0; }
    bool GetOldValue() const { return m_oldValue.m_bValue != 0; }

protected:
    CFOShapePropAction* NewAction() const override;
};

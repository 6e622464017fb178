// Changes a date-time property of one shape (type 44, "DateTime Action"); the new and old values are the current local
// time at construction. The constructor takes the model and the shape; whoever builds the action then sets the property
// id and the new value.
#pragma once

#include "annotation/model/CFOShapePropAction.h"

class CFOShapeDateTimeAction : public CFOShapePropAction {
    ORV_DECLARE_ABSTRACT(CFOShapeDateTimeAction)

public:
    CFOShapeDateTimeAction(CFODataModel* pModel, CFODrawShape* pShape);

    int GetType() const override { return FOActionType::ShapeDateTime; }
    void Sprint(QString& text) const override;

    void SetNewValue(const FODateTime& x) { m_newValue.m_dtValue = x; }
    FODateTime GetNewValue() const { return m_newValue.m_dtValue; }
    FODateTime GetOldValue() const { return m_oldValue.m_dtValue; }

protected:
    CFOShapePropAction* NewAction() const override;
};

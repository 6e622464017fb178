// Changes a colour property of one shape (type 45, "Color Action"); the new and old values are 0 (black) at
// construction. The constructor takes the model and the shape; whoever builds the action then sets the property id and
// the new value.
#pragma once

#include "annotation/model/CFOShapePropAction.h"

class CFOShapeColorAction : public CFOShapePropAction {
    ORV_DECLARE_ABSTRACT(CFOShapeColorAction)

public:
    CFOShapeColorAction(CFODataModel* pModel, CFODrawShape* pShape);

    int GetType() const override { return FOActionType::ShapeColor; }
    void Sprint(QString& text) const override;

    void SetNewValue(platform::COLORREF x) { m_newValue.m_crValue = x; }
    platform::COLORREF GetNewValue() const { return m_newValue.m_crValue; }
    platform::COLORREF GetOldValue() const { return m_oldValue.m_crValue; }

protected:
    CFOShapePropAction* NewAction() const override;
};

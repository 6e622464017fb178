// Changes an unsigned 32-bit property of one shape (type 43, "DWord Action"); the new and old values are 0 at
// construction. The constructor takes the model and the shape; whoever builds the action then sets the property id and
// the new value.
#pragma once

#include "annotation/model/CFOShapePropAction.h"

class CFOShapeDWordAction : public CFOShapePropAction {
    ORV_DECLARE_ABSTRACT(CFOShapeDWordAction)

public:
    CFOShapeDWordAction(CFODataModel* pModel, CFODrawShape* pShape);

    int GetType() const override { return FOActionType::ShapeDWord; }
    void Sprint(QString& text) const override;

    void SetNewValue(uint32_t x) { m_newValue.m_dwValue = x; }
    uint32_t GetNewValue() const { return m_newValue.m_dwValue; }
    uint32_t GetOldValue() const { return m_oldValue.m_dwValue; }

protected:
    CFOShapePropAction* NewAction() const override;
};

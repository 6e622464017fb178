// One change of a canvas property (a property of the model's own property objects, such as the canvas properties
// 5020), the child of a model-property macro. Execute reads the current value, keeps it as the old value and sets the
// new one; the inverse sets the old value again. Fails when no property object of the model holds the property, so
// that nothing is recorded; a value that the property's range rule ignores is a step that changes nothing.
#pragma once

#include "annotation/model/CFOAction.h"
#include "annotation/shapes/FO_VALUE.h"

class CFOModelPropAction : public CFOAction {
    ORV_DECLARE_ABSTRACT(CFOModelPropAction)

public:
    CFOModelPropAction(CFODataModel* pModel, int nPropId, const FO_VALUE& newValue);
    ~CFOModelPropAction() override = default;

    int GetType() const override { return FOActionType::ModelProp; }
    bool Execute() override;
    // The same property with the old value read by Execute.
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;

    int GetPropId() const { return m_nPropId; }
    const FO_VALUE& GetNewValue() const { return m_newValue; }
    const FO_VALUE& GetOldValue() const { return m_oldValue; }

private:
    int m_nPropId;
    FO_VALUE m_newValue;
    FO_VALUE m_oldValue;
};

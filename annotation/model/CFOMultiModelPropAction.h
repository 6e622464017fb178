// A change of canvas properties as one undoable step (type 70, "Change Model Property"): one child per property whose
// value really changes. The model builds it (SetModelPropertyWithUndo) and hands it to the undo core; the canvas
// repaints everything after it ran.
#pragma once

#include "annotation/model/CFOActionMacro.h"
#include "annotation/shapes/FODateTime.h"
#include "platform/Geometry.h"

#include <QString>

#include <cstdint>

class FO_VALUE;

class CFOMultiModelPropAction : public CFOActionMacro {
    ORV_DECLARE_ABSTRACT(CFOMultiModelPropAction)

public:
    explicit CFOMultiModelPropAction(CFODataModel* pModel);
    ~CFOMultiModelPropAction() override = default;

    int GetType() const override { return FOActionType::MultiModelProp; }
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;

    // Adds a child that sets the property to the value, unless the model already holds that value (compared under
    // the value's tag). A property the model cannot read still gets a child (its Execute then fails). A value with a
    // tag outside 0..7 adds nothing. True when a child was added.
    virtual bool AddModelProperty(const FO_VALUE& value, int nPropId);
    bool AddModelBoolProperty(bool bValue, int nPropId);
    bool AddModelIntProperty(int32_t nValue, int nPropId);
    bool AddModelStringProperty(const QString& strValue, int nPropId);
    bool AddModelFloatProperty(float fValue, int nPropId);
    bool AddModelDoubleProperty(double dValue, int nPropId);
    bool AddModelDWordProperty(uint32_t dwValue, int nPropId);
    bool AddModelDateTimeProperty(const FODateTime& dtValue, int nPropId);
    bool AddModelColorProperty(platform::COLORREF crValue, int nPropId);
};

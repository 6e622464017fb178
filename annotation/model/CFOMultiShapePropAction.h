// A change of one style property of one or several shapes as one step (type 55, "Change Shape Property"): one single
// property action per shape whose value differs, each paired with its shape in the shape list. The model makes it
// (its property setters with undo, and empty for the Format dialogs and the text commit of the canvas); whoever fills
// it hands it to the undo core.
//
// A shape that already has the value adds no child. A shape without the property, and a value that the property's
// range rule ignores, do add one, which changes nothing. A macro without children still runs and is recorded: a
// change that found every shape at the value is one step that undoes to nothing.
#pragma once

#include "annotation/model/CFOShapeListMacro.h"
#include "annotation/shapes/FODateTime.h"
#include "platform/Geometry.h"

#include <QString>

#include <cstdint>

class FO_VALUE;

class CFOMultiShapePropAction : public CFOShapeListMacro {
    ORV_DECLARE_ABSTRACT(CFOMultiShapePropAction)

public:
    explicit CFOMultiShapePropAction(CFODataModel* pModel);

    int GetType() const override { return FOActionType::MultiShapeProp; }
    // The invalid rectangle covers the listed shapes; then the children run, and the groups holding their shapes fit
    // their frames once when all have run. True, also without children; false only when a child failed (no model;
    // the changes already made are put back).
    bool Execute() override;
    void Sprint(QString& text) const override;

    // A group first passes the call on to its members. Adds a child (the single property action of the value's tag)
    // that sets the shape's property to the value, and the shape to the shape list; nothing for a null shape, a tag
    // outside 0..7, or a shape that holds the property and already has the value (compared under the value's tag).
    // True when a child was added.
    virtual bool AddShapeProperty(CFODrawShape* pShape, const FO_VALUE& value, int nPropId);
    bool AddShapeBoolProperty(CFODrawShape* pShape, bool bValue, int nPropId);
    bool AddShapeIntProperty(CFODrawShape* pShape, int32_t nValue, int nPropId);
    bool AddShapeIntProperty2(CFODrawShape* pShape, int32_t nValue, int nPropId);
    bool AddShapeStringProperty(CFODrawShape* pShape, const QString& strValue, int nPropId);
    bool AddShapeFloatProperty(CFODrawShape* pShape, float fValue, int nPropId);
    bool AddShapeDoubleProperty(CFODrawShape* pShape, double dValue, int nPropId);
    bool AddShapeDWordProperty(CFODrawShape* pShape, uint32_t dwValue, int nPropId);
    bool AddShapeDateTimeProperty(CFODrawShape* pShape, const FODateTime& dtValue, int nPropId);
    bool AddShapeColorProperty(CFODrawShape* pShape, platform::COLORREF crValue, int nPropId);
    // The canvas's name for the text commit: AddShapeStringProperty.
    bool AddStringChange(CFODrawShape* pShape, const QString& strValue, int nPropId) {
        return AddShapeStringProperty(pShape, strValue, nPropId);
    }

    // AddShapeProperty for every shape of the list, head to tail; the number of children added.
    virtual int AddShapesProperty(const CFOCompList& shapes, const FO_VALUE& value, int nPropId);
    int AddShapesBoolProperty(const CFOCompList& shapes, bool bValue, int nPropId);
    int AddShapesIntProperty(const CFOCompList& shapes, int32_t nValue, int nPropId);
    int AddShapesIntProperty2(const CFOCompList& shapes, int32_t nValue, int nPropId);
    int AddShapesStringProperty(const CFOCompList& shapes, const QString& strValue, int nPropId);
    int AddShapesFloatProperty(const CFOCompList& shapes, float fValue, int nPropId);
    int AddShapesDoubleProperty(const CFOCompList& shapes, double dValue, int nPropId);
    int AddShapesDWordProperty(const CFOCompList& shapes, uint32_t dwValue, int nPropId);
    int AddShapesDateTimeProperty(const CFOCompList& shapes, const FODateTime& dtValue, int nPropId);
    int AddShapesColorProperty(const CFOCompList& shapes, platform::COLORREF crValue, int nPropId);

protected:
    CFOShapeListMacro* NewEmpty(bool bInverse) const override;
};

// Changes a string property (the text of a text shape, for one) of one shape (type 40, "String Action"); the new and
// old values are empty at construction. The constructor takes the model and the shape; whoever builds the action then
// sets the property id and the new value.
#pragma once

#include "annotation/model/CFOShapePropAction.h"

class CFOShapeStringAction : public CFOShapePropAction {
    ORV_DECLARE_ABSTRACT(CFOShapeStringAction)

public:
    CFOShapeStringAction(CFODataModel* pModel, CFODrawShape* pShape);

    int GetType() const override { return FOActionType::ShapeString; }
    void Sprint(QString& text) const override;

    void SetNewValue(const QString& x) { m_newValue.m_strValue = x; }
    QString GetNewValue() const { return m_newValue.m_strValue; }
    QString GetOldValue() const { return m_oldValue.m_strValue; }

protected:
    CFOShapePropAction* NewAction() const override;
};

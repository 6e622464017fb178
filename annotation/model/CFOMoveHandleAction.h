// What the five control-handle actions share ("Move Handle Size"): a shape and an offset; Execute moves one control
// handle of the shape through the model, the inverse moves it back by the negated offset. Each concrete class names
// the handle it moves and its own type number.
#pragma once

#include "annotation/model/CFOShapeAction.h"

class CFOMoveHandleAction : public CFOShapeAction {
    ORV_DECLARE_ABSTRACT(CFOMoveHandleAction)

public:
    CFOMoveHandleAction(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy);

    // The invalid rectangle covers the shape before the move; false when the shape is not in the model.
    bool Execute() override;
    // The same class with (-dx, -dy), resp. (dx, dy).
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;

    int GetOffsetX() const { return m_nOffsetX; }
    int GetOffsetY() const { return m_nOffsetY; }

protected:
    // A new action of the concrete class on the same model and shape.
    virtual CFOMoveHandleAction* NewAction(int dx, int dy) const = 0;
    // The model's move of this class's handle.
    virtual bool MoveHandle(int dx, int dy) = 0;

    int32_t m_nOffsetX;
    int32_t m_nOffsetY;
};

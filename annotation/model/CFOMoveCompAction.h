// Moves one shape by an offset (type 5, "Move Shape"); undone by the negated offset. Also the child of the align
// macro, which sets the offset it measured before the child runs.
#pragma once

#include "annotation/model/CFOShapeAction.h"

// The shape's point bounds grown on each side by its extra margin: what a single-shape edit repaints.
platform::Rect FOGetShapeInvalidRect(const CFODrawShape& shape);
// Whether the shape is a link shape (by its run-time class or a base named CFOLinkShape). This system makes none; the
// scale and align macros leave such shapes to the shapes they connect.
bool FOIsLinkShape(const CFODrawShape* pShape);

class CFOMoveCompAction : public CFOShapeAction {
    ORV_DECLARE_ABSTRACT(CFOMoveCompAction)

public:
    CFOMoveCompAction(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy);

    int GetType() const override { return FOActionType::MoveComp; }
    // The model's OffsetShape: false when the shape is not in the model. The invalid rectangle covers the shape
    // where it was. An offset that would take the shape past the coordinate bound is shortened first and kept so.
    bool Execute() override;
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;

    int GetOffsetX() const { return m_nOffsetX; }
    int GetOffsetY() const { return m_nOffsetY; }
    void SetOffset(int dx, int dy) {
        m_nOffsetX = dx;
        m_nOffsetY = dy;
    }

protected:
    int32_t m_nOffsetX;
    int32_t m_nOffsetY;
};

// Moves a list of shapes by one offset (type 6, "Move Shape"): the end of a move drag and the arrow keys. The model
// may correct the offset to keep the shapes inside the canvas, and shortens it where a shape would pass the coordinate
// bound; the action keeps the offset actually applied, which its inverse negates.
#pragma once

#include "annotation/model/CFOShapeListAction.h"

class CFOMoveCompsAction : public CFOShapeListAction {
    ORV_DECLARE_ABSTRACT(CFOMoveCompsAction)

public:
    // Copies the list (one reference per shape).
    CFOMoveCompsAction(CFODataModel* pModel, const CFOCompList& shapes, int dx, int dy);

    int GetType() const override { return FOActionType::MoveComps; }
    // False when the (corrected) offset is (0, 0) or nothing was moved; the invalid rectangle covers the shapes where
    // they were.
    bool Execute() override;
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;

    int GetOffsetX() const { return m_nOffsetX; }
    int GetOffsetY() const { return m_nOffsetY; }

protected:
    int32_t m_nOffsetX;
    int32_t m_nOffsetY;
};

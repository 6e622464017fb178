// Changes the drawing order of one shape (type 13): bring to front (kind 1), send to back (2), bring forward one place
// (3), send backward one place (4); kind 0 does nothing. Once it ran, its kind is the opposite of what ran, which is
// also what its text then names.
//
// The inverse puts the shape back at the drawing position it had before the step, not merely at the other end of the
// order: undoing "bring to front" of a highlighter that lay under a text puts it under the text again. The copy
// repeats the step.
#pragma once

#include "annotation/model/CFOShapeAction.h"

class CFOOrderSingleAction : public CFOShapeAction {
    ORV_DECLARE_ABSTRACT(CFOOrderSingleAction)

public:
    enum Kind { None = 0, BringToFront = 1, SendToBack = 2, BringForward = 3, SendBackward = 4 };

    CFOOrderSingleAction(CFODataModel* pModel, CFODrawShape* pShape);

    int GetType() const override { return FOActionType::OrderSingle; }
    // Keeps the shape's drawing position, moves it (to the restore position when one is set, else by the kind) and
    // turns the kind into its opposite (1 and 2, 3 and 4 swap; any other value becomes 0). False when the shape is not
    // in the model (nothing changes).
    bool Execute() override;
    // The same shape with the current kind, restoring the position the shape had before Execute.
    CFOBaseAction* GetUndoAction() const override;
    // The same shape with the executed kind (and the same restore position, if any).
    CFOBaseAction* GetRedoAction() const override;
    // By the current kind: "None action", "Bring Shape To Front", "Send Shapeto Back", "Bring Shape Forward",
    // "Send Shape Backward", else "*Unknown Action".
    void Sprint(QString& text) const override;

    void SetKind(int nKind) { m_nKind = nKind; }
    int GetKind() const { return m_nKind; }
    int GetExecutedKind() const { return m_nExecutedKind; }
    // A drawing position (0 = bottom) to move the shape to in place of the kind's step; -1 for none.
    void SetRestoreIndex(int nIndex) { m_nRestoreIndex = nIndex; }
    int GetRestoreIndex() const { return m_nRestoreIndex; }

    // Moves a shape of the model one place at a time until it is at the drawing position (clamped to the list).
    // False when the shape is not in the model.
    static bool MoveToIndex(CFODataModel* pModel, CFODrawShape* pShape, int nIndex);

protected:
    int32_t m_nKind = None;
    int32_t m_nExecutedKind = None;
    int32_t m_nRestoreIndex = -1;
    int32_t m_nFormerIndex = -1; // the position before Execute
};

// Lines a list of shapes up with a reference shape as one step (type 8): their tops (kind 1), vertical centres (2),
// bottoms (3), left edges (4), horizontal centres (5) or right edges (6) move to the reference shape's, one move-one
// child (CFOMoveCompAction) per shape. The canvas builds it, sets the kind, adds the selection and the reference shape
// (one of the listed shapes), then hands it to the undo core.
//
// The inverse and the copy carry kind 0: they replay the offsets their children carry (the negated or the same
// offsets of the first run) instead of measuring again, and their text is "*Unknown Action".
#pragma once

#include "annotation/model/CFOShapeListMacro.h"

class CFOAlignAction : public CFOShapeListMacro {
    ORV_DECLARE_ABSTRACT(CFOAlignAction)

public:
    enum Kind { Replay = 0, Top = 1, Middle = 2, Bottom = 3, Left = 4, Center = 5, Right = 6 };

    explicit CFOAlignAction(CFODataModel* pModel);
    // Releases the reference shape.
    ~CFOAlignAction() override;

    int GetType() const override { return FOActionType::Align; }
    // The invalid rectangle covers the listed shapes; every child not of a link shape gets the offset that lines its
    // shape up (an offset of (0, 0) leaves the child's own); then the children run. True, also when there is nothing
    // to align (no shapes); false when a measuring kind has no reference shape, or when a child failed (its shape is
    // no longer in the model; the moves already made are put back).
    bool Execute() override;
    // By the kind: "Align Top" ... "Align Right"; any other kind "*Unknown Action".
    void Sprint(QString& text) const override;

    void SetAlignKind(int nKind) { m_nAlignKind = nKind; }
    int GetAlignKind() const { return m_nAlignKind; }
    // The shape the others line up with. The macro holds a reference on it while it keeps it.
    virtual void SetReferenceShape(CFODrawShape* pShape);
    CFODrawShape* GetReferenceShape() const { return m_pReferenceShape; }
    // Ignores null and a shape already listed; otherwise appends the shape and a move-one child (0, 0).
    virtual void AddShape(CFODrawShape* pShape);
    // A move-one child (0, 0) for every shape of the list, head to tail; then the whole list joins the shape list.
    virtual void AddShapes(const CFOCompList& shapes);
    // The canvas's names for AddShapes and SetReferenceShape.
    void SetShapes(const CFOCompList& shapes) { AddShapes(shapes); }
    void SetAnchorShape(CFODrawShape* pShape) { SetReferenceShape(pShape); }

protected:
    CFOShapeListMacro* NewEmpty(bool bInverse) const override;

    int32_t m_nAlignKind = Replay;
    CFODrawShape* m_pReferenceShape = nullptr; // one reference
};

// What the scale, order, align and property macros share: a list of the shapes their children work on (one reference
// per shape; the list is released before the children go), and their inverse and copy, which take children and
// shapes pairwise: child list and shape list walked together from the tail (inverse) or from the head (copy), up to
// the end of the shorter list.
#pragma once

#include "annotation/model/CFOActionMacro.h"
#include "annotation/shapes/CFODrawShape.h"
#include "annotation/shapes/CFOTypedShapeObList.h"

class CFOShapeListMacro : public CFOActionMacro {
    ORV_DECLARE_ABSTRACT(CFOShapeListMacro)

public:
    explicit CFOShapeListMacro(CFODataModel* pModel);
    // Releases the shape list, then the children are deleted.
    ~CFOShapeListMacro() override;

    // The children's inverses (copies) with their shapes, in a new macro from NewEmpty; null when a child could not
    // make one.
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;

    CFOTypedShapeObList<CFODrawShape*>& GetShapes() { return m_shapes; }
    const CFOTypedShapeObList<CFODrawShape*>& GetShapes() const { return m_shapes; }

protected:
    // A new, empty macro of the concrete class with what it carries besides children and shapes.
    virtual CFOShapeListMacro* NewEmpty(bool bInverse) const = 0;

    CFOTypedShapeObList<CFODrawShape*> m_shapes;

private:
    CFOBaseAction* MakePaired(bool bInverse) const;
};

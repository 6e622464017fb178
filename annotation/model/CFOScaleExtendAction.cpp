/*
 * Checks and runs one shape's resize through the model, and builds its inverse from the reciprocal
 * factors, with the anchor mirrored wherever a factor flips the shape.
 */
#include "annotation/model/CFOScaleExtendAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/shapes/CFODrawShape.h"

#include <cmath>

ORV_IMPLEMENT_ABSTRACT(CFOScaleExtendAction, &CFOShapeAction::classInfo, 0)

CFOScaleExtendAction::CFOScaleExtendAction(CFODataModel* pModel, CFODrawShape* pShape, double sx, double sy,
                                           unsigned nAnchor)
    : CFOShapeStepAction(pModel, pShape), m_dScaleX(sx), m_dScaleY(sy), m_nAnchor(nAnchor) {}

// A factor of zero or one that is not finite has no reciprocal, so an action holding one neither
// runs nor yields an undo.
bool CFOScaleExtendAction::IsInvertible(double sx, double sy) {
    return std::isfinite(sx) && std::isfinite(sy) && sx != 0.0 && sy != 0.0;
}

unsigned CFOScaleExtendAction::MirrorAnchor(unsigned nAnchor, bool bFlipX, bool bFlipY) {
    if (nAnchor > 7)
        return nAnchor; // the centre stays the centre
    // The eight points as (column, row) on a 3 x 3 grid; a flip reverses the column or the row.
    static constexpr int kColumn[8] = {0, 1, 2, 2, 2, 1, 0, 0};
    static constexpr int kRow[8] = {0, 0, 0, 1, 2, 2, 2, 1};
    // Example: anchor 2 (top-right, column 2, row 0) with bFlipX becomes column 0, row 0, which
    // the loop finds at index 0 (top-left).
    const int nColumn = bFlipX ? 2 - kColumn[nAnchor] : kColumn[nAnchor];
    const int nRow = bFlipY ? 2 - kRow[nAnchor] : kRow[nAnchor];
    for (unsigned n = 0; n < 8; ++n) {
        if (kColumn[n] == nColumn && kRow[n] == nRow)
            return n;
    }
    return nAnchor;
}

bool CFOScaleExtendAction::Execute() {
    if (!m_pModel || !m_pShape || !IsInvertible(m_dScaleX, m_dScaleY))
        return false;
    // Factors of 1 on both axes change nothing, so the action refuses and no empty step is
    // recorded.
    if (m_dScaleX == 1.0 && m_dScaleY == 1.0)
        return false;
    platform::Rect rect = m_pShape->GetBoundRect();
    const int nMargin = m_pShape->GetExtraMargin();
    // The bounds are widened by the shape's extra margin so that what it draws outside them is
    // repainted too.
    rect.InflateRect(nMargin, nMargin);
    SetInvalidRect(rect);
    return m_pModel->ScaleShape(m_pShape, m_dScaleX, m_dScaleY, m_nAnchor);
}

CFOBaseAction* CFOScaleExtendAction::GetUndoAction() const {
    if (!IsInvertible(m_dScaleX, m_dScaleY))
        return nullptr;
    const double sx = 1.0 / m_dScaleX;
    const double sy = 1.0 / m_dScaleY;
    // Example: sx = -2 gives an inverse sx of -0.5, which flips the X axis, so anchor 0 (top-left)
    // becomes 2 (top-right).
    return new CFOScaleExtendAction(m_pModel, m_pShape, sx, sy, MirrorAnchor(m_nAnchor, sx < 0.0, sy < 0.0));
}

CFOBaseAction* CFOScaleExtendAction::GetRedoAction() const {
    return new CFOScaleExtendAction(m_pModel, m_pShape, m_dScaleX, m_dScaleY, m_nAnchor);
}

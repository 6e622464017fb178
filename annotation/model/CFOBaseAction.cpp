/*
 * Gives the abstract action root its run-time class, an empty Serialize and a base Execute that
 * always succeeds, and builds the description from Sprint; it also computes the area a list of
 * shapes covers, with each shape's extra margin included.
 */
#include "annotation/model/CFOBaseAction.h"

#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFODrawShape.h"
#include "annotation/shapes/FOGeometry.h"

ORV_IMPLEMENT_ABSTRACT(CFOBaseAction, nullptr, 0)

void CFOBaseAction::Serialize(platform::Archive&) {}

bool CFOBaseAction::Execute() {
    return true;
}

QString CFOBaseAction::GetDescription() const {
    QString text;
    Sprint(text);
    return text;
}

platform::Rect GetShapeListRect(const CFOCompList& list) {
    platform::Rect rect;
    CFOCompList::POSITION pos = list.GetHeadPosition();
    while (pos) {
        // Every entry of a shape list is a draw shape (the typed lists read and insert only those).
        auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
        if (!pShape)
            continue;
        platform::Rect rcShape = pShape->GetPointsBoundRect();
        const int nMargin = pShape->GetExtraMargin();
        // A shape whose point bounds are (10,10)-(20,20) and whose extra margin is 2 adds
        // (8,8)-(22,22) to the union.
        rcShape.InflateRect(nMargin, nMargin);
        rect = FOUnionRect(rect, rcShape);
    }
    return rect;
}

// The inverse of removing a list of shapes: adds the shapes back (type 2, "Add Shape", like any list add) and puts
// each at the drawing position and under the tab number it had before the removal, so that the drawing order (and
// the tab order) is the one the shapes had.
#pragma once

#include "annotation/model/CFOAddCompsAction.h"

#include <utility>
#include <vector>

class CFOInsertCompsAction : public CFOAddCompsAction {
    ORV_DECLARE_ABSTRACT(CFOInsertCompsAction)

public:
    // Where a shape goes back: its drawing position (0 = bottom) and its tab number; -1 (or 0 for the tab) for none,
    // which leaves the shape on top with the next tab number.
    struct Place {
        int index = -1;
        int tab = 0;
    };

    // Copies the list; places[i] belongs to the list's i-th shape (missing entries count as none).
    CFOInsertCompsAction(CFODataModel* pModel, const CFOCompList& shapes, std::vector<Place> places);

    // The list add (false when every shape is in the model already); then the shapes it added go back to their
    // places.
    bool Execute() override;
    // The same shapes and places.
    CFOBaseAction* GetRedoAction() const override;

    const std::vector<Place>& GetPlaces() const { return m_places; }

    // Where the shape is now in the model (the index -1 when it is not there).
    static Place PlaceOf(CFODataModel* pModel, CFODrawShape* pShape);
    // Moves shapes just added on top back to their places: lowest position first, so that each goes below the ones
    // still on top and over the ones already placed, which rebuilds the former order; and the tab numbers opened up
    // again in ascending order, the reverse of the close-up the removal made. One walk over the page for each of the
    // two, however many shapes go back; a shape listed twice goes back to its first place.
    static void Restore(CFODataModel* pModel, std::vector<std::pair<Place, CFODrawShape*>> shapes);

protected:
    std::vector<Place> m_places;

private:
    // The two halves of Restore; the shapes come sorted by position.
    static void RestoreDrawingOrder(CFOTypedShapeObList<CFODrawShape*>& list,
                                    const std::vector<std::pair<Place, CFODrawShape*>>& shapes);
    static void RestoreTabOrder(const CFOTypedShapeObList<CFODrawShape*>& list,
                                const std::vector<std::pair<Place, CFODrawShape*>>& shapes);
};

// What the eight single property actions share: a change of one property of one shape's property objects (the style
// record), carried as an FO_VALUE under the tag of the concrete class. Execute reads the shape's value through the
// model, keeps it as the old value and sets the new one; the inverse sets the old value again, the copy the new one.
// The concrete classes differ only in the kind of value they carry (their tag), their type number and their text.
//
// On a line, setting a value through the model rebuilds the line ends from the style (their sizes follow the line
// width), whatever sizes, pens and brushes the ends had: a record holds ends of its own (a link's heads as the link
// maker lays them are narrower than the style makes them), and setting the old value again does not give them back.
// When a run of the action changes how the ends draw, it keeps the ends it replaced, and its inverse puts copies of
// them back after setting the old value, as long as the line still has the ends that run left (a restyle made since
// outside the undo rings, such as the viewer's pane, leaves the ends the style makes). The kept ends are shared by
// the action, its copies (a redo keeps what it replaced there in turn) and its inverses; nothing is kept when the ends
// draw as they did.
#pragma once

#include "annotation/model/CFOShapeAction.h"
#include "annotation/shapes/FOLineShapeCore.h"
#include "annotation/shapes/FO_VALUE.h"

#include <cstdint>
#include <memory>

class CFOShapePropAction : public CFOShapeAction {
    ORV_DECLARE_ABSTRACT(CFOShapePropAction)

public:
    // The new and old values start as the given value, under the tag.
    CFOShapePropAction(CFODataModel* pModel, CFODrawShape* pShape, int nTag, const FO_VALUE& initial);

    // The shape's value read through the model is kept as the old value and the model's SetShapeValueDirect sets the
    // new one; true, also when the shape does not hold the property or its range rule ignored the value (the shape
    // is then unchanged and the inverse sets what it had). False only without a model or shape. A line's ends are
    // kept or put back as the header says.
    bool Execute() override;
    // The same class, shape and property with the old value read by Execute (and the ends it replaced).
    CFOBaseAction* GetUndoAction() const override;
    // The same class, shape, property and new value.
    CFOBaseAction* GetRedoAction() const override;

    void SetPropId(int nPropId) { m_nPropId = nPropId; }
    int GetPropId() const { return m_nPropId; }
    int GetTag() const { return m_nTag; }
    // The value to set: its member of this class's kind is taken, under this class's tag.
    void SetNewPropValue(const FO_VALUE& value);
    const FO_VALUE& GetNewPropValue() const { return m_newValue; }
    const FO_VALUE& GetOldPropValue() const { return m_oldValue; }

    // The member that the tag names, copied from the source (the other members and the tag stay).
    static void CopyMember(FO_VALUE& target, const FO_VALUE& source, int nTag);

protected:
    // A new action of the concrete class on the same model and shape.
    virtual CFOShapePropAction* NewAction() const = 0;

    int32_t m_nTag;
    FO_VALUE m_newValue;
    FO_VALUE m_oldValue;
    int32_t m_nPropId = -1;

private:
    // The line ends the latest forward run replaced, and the line's ends stamp after that run.
    struct ReplacedEnds {
        FOLineShapeCore::EndsState ends;
        uint64_t nStamp = 0;
    };
    // A new action of the class with this one's property, the value given and the kept ends.
    CFOShapePropAction* NewStep(const FO_VALUE& value, bool bPutsEndsBack) const;

    std::shared_ptr<ReplacedEnds> m_pReplacedEnds; // null until a run replaced ends that drew otherwise
    bool m_bPutsEndsBack = false;                  // an inverse: puts the kept ends back instead of keeping any
};

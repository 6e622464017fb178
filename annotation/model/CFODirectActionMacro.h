// The macro with which removals are recorded (the model's ClearAll, the canvas's delete command and its eraser): a
// list of single actions run in order as one step, type 33, "Macro Action".
#pragma once

#include "annotation/model/CFOActionMacro.h"

#include <QString>

#include <unordered_set>

class CFODirectActionMacro : public CFOActionMacro {
    ORV_DECLARE_ABSTRACT(CFODirectActionMacro)

public:
    explicit CFODirectActionMacro(CFODataModel* pModel);
    ~CFODirectActionMacro() override = default;

    int GetType() const override { return FOActionType::DirectMacro; }
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;

    // Appends the action unless it is null or already a child; the macro owns it from then on. False when ignored
    // (the action then stays the caller's).
    virtual bool AddAction(CFOBaseAction* pAction);
    // Appends every action of the list, head to tail (no duplicate test); the macro owns them.
    virtual void AddActions(const ActionList& actions);
    // Deletes every child.
    virtual void RemoveAllActions();

    // True once a child is (or derives from) one of the geometric actions (align, form size, move, rotate, scale,
    // size, size spot, spacing); stays true once found.
    bool HasGeometryAction();
    // The union of the children's invalid rectangles and the model's link-shape bounds.
    void GetInvalidRect(platform::Rect& rect) const;

private:
    bool m_bGeometry = false;
    // The children, for the duplicate test of AddAction; made again from the list when its count is not the list's
    // (the list changed through another way).
    std::unordered_set<const CFOBaseAction*> m_children;
};

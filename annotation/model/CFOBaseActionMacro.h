// A macro: child actions run in order as one step. The macro owns its children.
//
// Execute runs the children head to tail. When one fails, the children that already ran are undone again (their
// inverses, newest first) and the macro fails: a macro is recorded whole or not at all, so the undo rings never hold
// a step that happened only in part.
#pragma once

#include "annotation/model/CFOBaseAction.h"

#include <list>

class CFOBaseActionMacro : public CFOBaseAction {
    ORV_DECLARE_ABSTRACT(CFOBaseActionMacro)

public:
    using ActionList = std::list<CFOBaseAction*>;

    CFOBaseActionMacro() = default;
    // Deletes the children, head first.
    ~CFOBaseActionMacro() override;

    int GetType() const override { return FOActionType::Macro; }
    // False without children; false when a child fails (the children run before it are undone again); else true.
    bool Execute() override;

    virtual ActionList& GetActions() { return m_actions; }
    const ActionList& GetActions() const { return m_actions; }

protected:
    // Fills the new macro with the children's inverses (tail to head) or copies (head to tail). False when a child
    // could not make one (the macro then holds what was made so far and the caller deletes it).
    bool FillInverse(CFOBaseActionMacro& target) const;
    bool FillCopy(CFOBaseActionMacro& target) const;
    // Deletes every child and empties the list.
    void DeleteActions();

    ActionList m_actions;
};

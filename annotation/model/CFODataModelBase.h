// The undo core: an undo ring of performed actions and a redo ring of undone ones, 256 entries each. Execute runs an
// action and records it; Undo runs a new inverse of the newest recorded action and moves that action to the redo
// ring; Redo runs a new copy of the newest undone action and moves it back. Every recorded action belongs to the
// core, which deletes it when it falls off the full undo ring, when a new action empties the redo ring, and in
// ClearUndoRedo and the destructor. Inverses and copies live only while a step runs.
//
// The rings always tell the truth: an inverse or copy that fails leaves the action where it was (it is not moved as
// if it had run), and the step reports nothing undone or redone (null).
//
// User-interface thread only.
#pragma once

#include "annotation/model/CFOActionStack.h"

class CFOBaseAction;

class CFODataModelBase {
public:
    static constexpr int DefaultLimit = 256;

    CFODataModelBase();
    CFODataModelBase(const CFODataModelBase&) = delete;
    CFODataModelBase& operator=(const CFODataModelBase&) = delete;
    // Deletes every recorded action (ClearUndoRedo).
    virtual ~CFODataModelBase();

    // A new, empty core (both rings empty, capacity 256), owned by the caller.
    virtual CFODataModelBase* CreateNew() const;
    // Deletes every recorded action: the undo ring's newest first, then the redo ring's.
    virtual void ClearUndoRedo();
    virtual bool IsAvailable() const { return true; }
    // Records an action without running it; the core owns it from now on. The oldest action is deleted when the undo
    // ring is full; every redo action is deleted. A null action is ignored.
    virtual void Do(CFOBaseAction* pAction);
    // Runs the action and, when it succeeds, records it (Do) and reports it (OnActionDone): true. A null action or one
    // whose Execute fails: false, nothing recorded, no hook run, and the action stays the caller's. bRecord is not
    // read (every caller passes true).
    virtual bool Execute(CFOBaseAction* pAction, bool bRecord = true);
    // Undo / Redo repeated min(n, count of that ring) times; stops at the first step that fails.
    virtual void UndoSteps(int n);
    virtual void RedoSteps(int n);
    // Undoes the newest recorded action: its inverse runs, and on success the action moves to the redo ring and is
    // returned (it stays the core's). Null when the ring is empty or the inverse failed (the action then stays on the
    // undo ring). An action without effect is passed over and the next one undone in the same call.
    virtual CFOBaseAction* Undo();
    // The same for the newest undone action, with a copy of it; on success it moves back to the undo ring.
    virtual CFOBaseAction* Redo();
    virtual bool CanUndo() const;
    virtual bool CanRedo() const;
    virtual void SetUndoLimit(int n);
    virtual void SetRedoLimit(int n);
    // Hooks: the rings changed; an action (a recorded one, or the inverse or copy an undo or redo ran) has just run.
    virtual void OnUndoChanged();
    virtual void OnActionDone(CFOBaseAction* pAction);
    virtual bool IsUndoEmpty() const { return !CanUndo(); }

    // The action the next Undo / Redo would take, left in place; null when there is none.
    CFOBaseAction* PeekUndo() const { return m_undo.Peek(); }
    CFOBaseAction* PeekRedo() const { return m_redo.Peek(); }
    int GetUndoCount() const { return m_undo.GetCount(); }
    int GetRedoCount() const { return m_redo.GetCount(); }

private:
    using Ring = CFOActionStack<CFOBaseAction*>;
    // One undo (bUndo) or redo step; see Undo and Redo.
    CFOBaseAction* Step(Ring& from, Ring& to, bool bUndo);
    static void DeleteAll(Ring& ring);

    Ring m_undo;
    Ring m_redo;
};

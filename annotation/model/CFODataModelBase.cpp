/*
 * Implements the undo core's two rings of owned actions. Execute and Do push onto the undo ring
 * and empty the redo ring. Undo and Redo share Step, which moves an action to the other ring only
 * once its inverse or copy has run. Both hooks do nothing here and exist for derived models.
 */
#include "annotation/model/CFODataModelBase.h"

#include "annotation/model/CFOBaseAction.h"

#include <algorithm>
#include <memory>

CFODataModelBase::CFODataModelBase() {
    // Not the virtual setters: a class derived from the core is not yet built here.
    m_undo.SetCapacity(DefaultLimit);
    m_redo.SetCapacity(DefaultLimit);
}

CFODataModelBase::~CFODataModelBase() {
    DeleteAll(m_undo);
    DeleteAll(m_redo);
}

CFODataModelBase* CFODataModelBase::CreateNew() const {
    return new CFODataModelBase;
}

void CFODataModelBase::DeleteAll(Ring& ring) {
    // Pop gives null on an empty ring, which ends the loop.
    while (CFOBaseAction* pAction = ring.Pop())
        delete pAction;
}

void CFODataModelBase::ClearUndoRedo() {
    DeleteAll(m_undo);
    DeleteAll(m_redo);
}

void CFODataModelBase::Do(CFOBaseAction* pAction) {
    if (!pAction)
        return;
    // Push hands back the oldest action it evicted from a full ring, or null, so only an evicted
    // action is deleted.
    delete m_undo.Push(pAction);
    DeleteAll(m_redo);
    OnUndoChanged();
}

bool CFODataModelBase::Execute(CFOBaseAction* pAction, bool) {
    if (!pAction || !pAction->Execute())
        return false;
    Do(pAction);
    OnActionDone(pAction);
    return true;
}

void CFODataModelBase::UndoSteps(int n) {
    // The count is read once, before any step. A step that passes over actions without effect
    // consumes several, and a later Undo then returns null and stops the loop.
    for (int i = 0, count = std::min(n, m_undo.GetCount()); i < count; ++i) {
        if (!Undo())
            break;
    }
}

void CFODataModelBase::RedoSteps(int n) {
    for (int i = 0, count = std::min(n, m_redo.GetCount()); i < count; ++i) {
        if (!Redo())
            break;
    }
}

CFOBaseAction* CFODataModelBase::Undo() {
    return Step(m_undo, m_redo, true);
}

CFOBaseAction* CFODataModelBase::Redo() {
    return Step(m_redo, m_undo, false);
}

CFOBaseAction* CFODataModelBase::Step(Ring& from, Ring& to, bool bUndo) {
    CFOBaseAction* pResult = nullptr;
    if (CFOBaseAction* pTaken = from.Pop()) {
        // The inverse or copy is owned here and deleted before returning; the taken action stays
        // owned by the rings.
        std::unique_ptr<CFOBaseAction> pStep(bUndo ? pTaken->GetUndoAction() : pTaken->GetRedoAction());
        bool bDone = pStep != nullptr;
        if (bDone && pStep->HasEffect())
            bDone = pStep->Execute();
        if (!bDone) {
            // The model did not change: the action stays where it was (the ring it came from had room for it).
            from.Push(pTaken);
        } else {
            // Both rings together never hold more than their capacity, so this never evicts.
            delete to.Push(pTaken);
            if (pStep->HasEffect()) {
                OnActionDone(pStep.get());
                OnUndoChanged();
            }
            // The step is deleted before recursing. For example, with undo ring [A, B without
            // effect], B moves to redo, then A is undone and returned.
            pStep.reset();
            pResult = pTaken->HasEffect() ? pTaken : Step(from, to, bUndo);
        }
    }
    // Runs on every call, also when the ring was empty.
    OnUndoChanged();
    return pResult;
}

bool CFODataModelBase::CanUndo() const {
    return PeekUndo() != nullptr;
}

bool CFODataModelBase::CanRedo() const {
    return PeekRedo() != nullptr;
}

void CFODataModelBase::SetUndoLimit(int n) {
    m_undo.SetCapacity(n);
}

void CFODataModelBase::SetRedoLimit(int n) {
    m_redo.SetCapacity(n);
}

void CFODataModelBase::OnUndoChanged() {}

void CFODataModelBase::OnActionDone(CFOBaseAction*) {}

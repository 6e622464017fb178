/*
 * Runs a macro's owned children as one step and builds its inverse or its copy child by child.
 * Execute rolls back the children already run when one fails. FillInverse reverses the order so
 * that undoing replays the newest change first.
 */
#include "annotation/model/CFOBaseActionMacro.h"

#include <memory>

ORV_IMPLEMENT_ABSTRACT(CFOBaseActionMacro, &CFOBaseAction::classInfo, 0)

CFOBaseActionMacro::~CFOBaseActionMacro() {
    DeleteActions();
}

void CFOBaseActionMacro::DeleteActions() {
    while (!m_actions.empty()) {
        CFOBaseAction* pAction = m_actions.front();
        // The pointer leaves the list before it is deleted, so the list never holds a deleted
        // child.
        m_actions.pop_front();
        delete pAction;
    }
}

bool CFOBaseActionMacro::Execute() {
    if (m_actions.empty())
        return false;
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        if ((*it)->Execute())
            continue;
        // Put back what the children before the failing one did, newest first, so that the macro either happened
        // whole or not at all.
        while (it != m_actions.begin()) {
            --it;
            // The inverse runs at once and is deleted at the end of the scope; a child that makes
            // no inverse is left as it is.
            std::unique_ptr<CFOBaseAction> pInverse((*it)->GetUndoAction());
            if (pInverse)
                pInverse->Execute();
        }
        return false;
    }
    return true;
}

bool CFOBaseActionMacro::FillInverse(CFOBaseActionMacro& target) const {
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        CFOBaseAction* pInverse = (*it)->GetUndoAction();
        if (!pInverse)
            return false;
        // Children C1, C2, C3 give the inverses U3, U2, U1 in that order.
        target.m_actions.push_back(pInverse);
    }
    return true;
}

bool CFOBaseActionMacro::FillCopy(CFOBaseActionMacro& target) const {
    for (CFOBaseAction* pAction : m_actions) {
        CFOBaseAction* pCopy = pAction->GetRedoAction();
        if (!pCopy)
            return false;
        target.m_actions.push_back(pCopy);
    }
    return true;
}

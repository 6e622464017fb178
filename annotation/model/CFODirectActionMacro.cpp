#include "annotation/model/CFODirectActionMacro.h"

#include "annotation/model/CFOAction.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/FOGeometry.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>

ORV_IMPLEMENT_ABSTRACT(CFODirectActionMacro, &CFOActionMacro::classInfo, 0)

CFODirectActionMacro::CFODirectActionMacro(CFODataModel* pModel) : CFOActionMacro(pModel) {}

CFOBaseAction* CFODirectActionMacro::GetUndoAction() const {
    auto pMacro = std::make_unique<CFODirectActionMacro>(m_pModel);
    if (!FillInverse(*pMacro))
        return nullptr;
    return pMacro.release();
}

CFOBaseAction* CFODirectActionMacro::GetRedoAction() const {
    auto pMacro = std::make_unique<CFODirectActionMacro>(m_pModel);
    if (!FillCopy(*pMacro))
        return nullptr;
    return pMacro.release();
}

void CFODirectActionMacro::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::MacroAction);
}

bool CFODirectActionMacro::AddAction(CFOBaseAction* pAction) {
    if (!pAction)
        return false;
    // A removal may add one child per shape of the page: the test is a look-up, not a walk of the children.
    if (m_children.size() != m_actions.size())
        m_children = std::unordered_set<const CFOBaseAction*>(m_actions.begin(), m_actions.end());
    if (!m_children.insert(pAction).second)
        return false;
    m_actions.push_back(pAction);
    return true;
}

void CFODirectActionMacro::AddActions(const ActionList& actions) {
    m_actions.insert(m_actions.end(), actions.begin(), actions.end());
    m_children.clear();
}

void CFODirectActionMacro::RemoveAllActions() {
    DeleteActions();
    m_children.clear();
}

bool CFODirectActionMacro::HasGeometryAction() {
    if (m_bGeometry)
        return true;
    // By class name: some of these actions belong to other parts of the kit; a kind test by name needs none of them.
    static constexpr std::array<std::string_view, 10> kGeometryClasses = {
        "CFOAlignAction",       "CFOFormSizeAction", "CFOMoveCompAction", "CFOMoveCompsAction", "CFORotateAction",
        "CFOScaleExtendAction", "CFOScaleAction",    "CFOSizeAction",     "CFOSizeSpotAction",  "CFOSpacingAction",
    };
    for (const CFOBaseAction* pAction : m_actions) {
        for (const platform::RuntimeClass* pClass = pAction->GetRuntimeClass(); pClass; pClass = pClass->base) {
            if (std::find(kGeometryClasses.begin(), kGeometryClasses.end(), std::string_view(pClass->className)) !=
                kGeometryClasses.end()) {
                m_bGeometry = true;
                return true;
            }
        }
    }
    return false;
}

void CFODirectActionMacro::GetInvalidRect(platform::Rect& rect) const {
    rect = platform::Rect();
    for (const CFOBaseAction* pAction : m_actions) {
        // The children of a direct macro are single actions, whose own Execute set their rectangles.
        if (const auto* pSingle = dynamic_cast<const CFOAction*>(pAction))
            rect = FOUnionRect(pSingle->GetInvalidRect(), rect);
    }
    const platform::Rect rcLinks = m_pModel ? m_pModel->GetLinksBoundRect() : platform::Rect();
    rect = FOUnionRect(rcLinks, rect);
}

#include "annotation/model/CFODataModel.h"

#include "annotation/model/CFOAction.h"
#include "annotation/model/CFOActionMacro.h"
#include "annotation/model/CFODirectActionMacro.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/CFOLinkActions.h"
#include "annotation/model/CFORemoveCompsAction.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOObserver.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"

#include <algorithm>
#include <memory>
#include <utility>

ORV_IMPLEMENT_SERIAL(CFODataModel, nullptr, CFODataModel::Schema)

namespace {
// The default font of a new model: 10 points on the screen (96 dots an inch, 72 points an inch).
constexpr int kDefaultFontPoints = 10;
constexpr int kScreenDotsPerInch = 96;
} // namespace

CFODataModel::CFODataModel() : m_strFontFace(QStringLiteral("Times New Roman")) {
    m_nFontHeight = kDefaultFontPoints * kScreenDotsPerInch / 72;
    m_shapes.KeepIndex();
    // The canvas properties. A new model has nothing to save, so this does not mark it modified.
    m_properties.push_back(std::make_unique<CFOFormProperties>(FORecordId::Canvas));
    m_pFormShape = new CFODrawShape;
    m_pFormShape->AddRef();
    m_pFormShape->SetPointCount(4);
    m_pFormShape->UpdateArea();
    // Not virtual at this point: the model's own canvas defaults.
    Initialize();
}

CFODataModel::~CFODataModel() {
    // The observers let go first, while the shapes and the property objects still exist.
    NotifyObservers(FOHint::LeaveModel, nullptr);
    m_observers.clear();
    m_pBackShape.reset();
    if (m_pFormShape) {
        m_pFormShape->Release();
        m_pFormShape = nullptr;
    }
    RemoveAllProperties();
    m_shapes.RemoveAll();
    // The undo core (a base) deletes the recorded actions after this, releasing the shapes they still hold.
}

void CFODataModel::Initialize() {
    InitModel();
}

// ---- Observers ----

void CFODataModel::AddObserver(CFOObserver* pObserver) {
    if (!pObserver || HasObserver(pObserver))
        return;
    m_observers.push_back(pObserver);
}

void CFODataModel::RemoveObserver(CFOObserver* pObserver) {
    const auto it = std::find(m_observers.begin(), m_observers.end(), pObserver);
    if (it != m_observers.end())
        m_observers.erase(it);
}

void CFODataModel::NotifyObservers(int nHint, void* pParam) {
    // Over a copy: an observer may leave (and may make others leave) while it is told. One that has left is not
    // called any more; it may already be gone.
    const std::vector<CFOObserver*> observers = m_observers;
    for (CFOObserver* pObserver : observers) {
        if (HasObserver(pObserver))
            pObserver->OnObserverUpdate(this, nHint, pParam);
    }
}

bool CFODataModel::HasObserver(CFOObserver* pObserver) const {
    return std::find(m_observers.begin(), m_observers.end(), pObserver) != m_observers.end();
}

void CFODataModel::RemoveAllObservers() {
    m_observers.clear();
}

// ---- Title, undo hooks ----

void CFODataModel::OnUndoChanged() {}

bool CFODataModel::UpdateDocumentTitle(QString& strDocumentTitle) {
    if (m_strTitle.isEmpty() && !strDocumentTitle.isEmpty())
        m_strTitle = strDocumentTitle;
    if (m_strTitle.isEmpty())
        return false;
    QString text = m_strTitle;
    if (CanUndo() && !m_strTitle.contains(QLatin1Char('*')))
        text += QStringLiteral(" *");
    if (text == strDocumentTitle)
        return false;
    strDocumentTitle = text;
    return true;
}

void CFODataModel::ActionDone(CFOBaseAction* pAction) {
    // The groups its steps fitted again are repainted with the action's own area, where they were and where they are.
    if (const platform::Rect rcFitted = std::exchange(m_rcGroupsFitted, platform::Rect()); !rcFitted.IsRectEmpty()) {
        if (auto* pSingle = dynamic_cast<CFOAction*>(pAction))
            pSingle->SetInvalidRect(FOUnionRect(pSingle->GetInvalidRect(), rcFitted));
        else if (auto* pMacro = dynamic_cast<CFOActionMacro*>(pAction))
            pMacro->SetInvalidRect(FOUnionRect(pMacro->GetMacroInvalidRect(), rcFitted));
    }
    NotifyObservers(FOHint::ActionDone, pAction);
}

// ---- Reset and clear ----

void CFODataModel::ResetContent() {
    ClearUndoRedo();
    m_shapes.RemoveAll();
    NotifyObservers(FOHint::RepaintAll, nullptr);
}

bool CFODataModel::ClearAll() {
    if (m_shapes.IsEmpty())
        return false;
    ShapeList deletable;
    GetDeletableShapes(deletable);
    if (deletable.IsEmpty())
        return false;
    // The link shapes go first, each disconnected from its ports, in one batch; the other shapes go together after.
    auto pMacro = std::make_unique<CFODirectActionMacro>(this);
    auto pLinks = std::make_unique<CFOLinksAction>(this, true);
    ShapeList others;
    for (CFOCompList::POSITION pos = deletable.GetHeadPosition(); pos;) {
        CFODrawShape* pShape = deletable.GetNext(pos);
        if (auto* pLink = dynamic_cast<CFOLinkShape*>(pShape))
            pLinks->AddLink(pLink);
        else
            others.AddTail(pShape);
    }
    if (pLinks->GetLinkCount() > 0)
        pMacro->AddAction(pLinks.release());
    if (!others.IsEmpty())
        pMacro->AddAction(new CFORemoveCompsAction(this, others));
    if (!Execute(pMacro.get(), true))
        return false;
    pMacro.release(); // the undo core's now
    return true;
}

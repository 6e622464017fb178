#include "viewer/CExtDataModel.h"

#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "shared/CFAppAssist.h"
#include "viewer/CCoreAssist.h"
#include "viewer/CEllipseNumberShape.h"
#include "viewer/CRectNumberShape.h"
#include "viewer/OBackShape.h"
#include "viewer/OTextShape.h"

#include <memory>

ORV_IMPLEMENT_SERIAL(CExtDataModel, &CFOMultiPageModel::classInfo, CFODataModel::Schema)

using platform::Rect;

namespace {

CFOViewServices* s_pActiveView = nullptr; // not owned

bool IsMarkerType(int nType) {
    return nType == CExtDataModel::RectNumberType || nType == CExtDataModel::EllipseNumberType;
}

bool IsOwnType(int nType) {
    return nType == FOShapeType::Static || IsMarkerType(nType);
}

bool ShapeFlag(const CFODrawShape* pShape, int nPropId) {
    FO_VALUE value;
    return pShape->GetPropValue(value, nPropId) && value.m_bValue;
}

int ShapeIntProperty(const CFODrawShape* pShape, int nPropId) {
    FO_VALUE value;
    return pShape->GetPropValue(value, nPropId) ? value.m_nValue : 0;
}

QString ObjectNameOf(const CFODrawShape* pShape) {
    FO_VALUE value;
    return pShape->GetPropValue(value, FOProp::ObjectName) ? value.m_strValue : QString();
}

// A new shape of one of the viewer's own types; a marker takes the next label of the core's counters. The shape
// holds the caller's reference from the start, so that no failure can leave an unreferenced shape behind.
CFODrawShape* NewOwnShape(int nType) {
    CFODrawShape* pShape = nullptr;
    if (nType == FOShapeType::Static) {
        pShape = new OTextShape;
        pShape->AddRef();
    } else if (nType == CExtDataModel::RectNumberType || nType == CExtDataModel::EllipseNumberType) {
        const bool bRect = nType == CExtDataModel::RectNumberType;
        pShape = bRect ? static_cast<CFODrawShape*>(new CRectNumberShape) : new CEllipseNumberShape;
        pShape->AddRef();
        const QString label = CCoreAssist::GetInstance().NextMarkerText(true);
        if (bRect)
            static_cast<CRectNumberShape*>(pShape)->SetLabel(label);
        else
            static_cast<CEllipseNumberShape*>(pShape)->SetLabel(label);
    }
    return pShape;
}

} // namespace

CExtDataModel::CExtDataModel() {
    SetBackShape(new OBackShape(this));
}

CExtDataModel::~CExtDataModel() = default;

CExtDataModel* CExtDataModel::Clone() const {
    auto pCopy = std::make_unique<CExtDataModel>();
    pCopy->CopyFrom(*this);
    return pCopy.release();
}

void CExtDataModel::AttachShape(CFODrawShape*) {}

CFODrawShape* CExtDataModel::DoCreateShapeByType(int nType, const Rect& rect, const QString& strCaption, void* pItem) {
    (void)pItem;
    if (nType == FOShapeType::None)
        return nullptr;
    if (!IsOwnType(nType))
        return CFODataModel::DoCreateShapeByType(nType, rect, strCaption, nullptr);

    CFODrawShape* pNew = nullptr;
    ORV_GUARDED("", "DoCreateShapeByType", {
        // The anchor is the rectangle's left and top as given, also for one drawn right to left.
        const int x = rect.left;
        const int y = rect.top;
        Rect r = rect;
        r.NormalizeRect();
        if (r.IsRectEmpty() || (r.Width() <= 10 && r.Height() < 20)) {
            using platform::detail::Add;
            if (nType == FOShapeType::Static)
                r = Rect(Add(x, TextBoxLeft), Add(y, TextBoxTop), Add(x, TextBoxRight), Add(y, TextBoxBottom));
            else
                r = Rect(Add(x, -MarkerHalfSize), Add(y, -MarkerHalfSize), Add(x, MarkerHalfSize),
                         Add(y, MarkerHalfSize));
        }
        pNew = NewOwnShape(nType);
        if (!pNew)
            return nullptr;
        pNew->Create(r, QString());
        const int nOwnType = ShapeIntProperty(pNew, FOProp::ShapeType);
        pNew->SetPropValue(FOProp::Caption, FOStringValue(GetUniqueCaption(nOwnType)));
        pNew->SetPropValue(FOProp::ObjectName, FOStringValue(GetUniqueName(nOwnType)));
        if (nType == FOShapeType::Static)
            static_cast<CFOStaticShape*>(pNew)->AutoSize(nullptr);
    });
    return pNew;
}

bool CExtDataModel::CreateLine(int nType, const platform::Point* pPoints, int nCount, bool bArrow) {
    if (!pPoints || nCount < 2)
        return false;
    auto* pLine = new CFOLineShape;
    pLine->AddRef();
    const std::unique_ptr<CFOLineShape, void (*)(CFOLineShape*)> held(pLine, [](CFOLineShape* p) { p->Release(); });
    if (!pLine->SetPoints(pPoints, nCount))
        return false;
    pLine->RecalcBounds();
    pLine->SetPropValue(FOProp::Caption, FOStringValue(GetUniqueCaption(nType)));
    pLine->SetPropValue(FOProp::ObjectName, FOStringValue(GetUniqueName(nType)));
    if (bArrow) {
        pLine->UpdateCursorAndEnds();
        pLine->UpdateArea();
    }
    AttachShape(pLine);
    if (!AddShapeWithUndo(pLine))
        return false;
    SetModifiedFlag(true);
    return true;
}

bool CExtDataModel::AddShape(CFODrawShape* pShape) {
    if (!CFODataModel::AddShape(pShape))
        return false;
    pShape->SetView(s_pActiveView);
    return true;
}

int CExtDataModel::AddShapes(const CFOCompList& list) {
    int nAdded = 0;
    try {
        CFOCompList::POSITION pos = list.GetHeadPosition();
        while (pos) {
            auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
            if (!pShape)
                continue;
            pShape->SetView(s_pActiveView);
            SetTabOrderOf(pShape, GetMaxTabOrder() + 1);
            if (!m_shapes.Find(pShape)) {
                pShape->SetPropValue(FOProp::ObjectName,
                                     FOStringValue(GetUniqueName(ShapeIntProperty(pShape, FOProp::ShapeType))));
                m_shapes.AddTail(pShape);
                ++nAdded;
            }
        }
        RecordLinkPortNames(m_shapes);
        SetModifiedFlag(true);
        NotifyObservers(1000, nullptr);
    } catch (const std::exception&) {
    }
    return nAdded;
}

int CExtDataModel::RemoveShapes(const CFOCompList& list) {
    int nRemoved = 0;
    try {
        CFOCompList::POSITION pos = list.GetHeadPosition();
        while (pos) {
            auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
            if (pShape && !ShapeFlag(pShape, FOProp::Locked) && CFODataModel::RemoveShape(pShape))
                ++nRemoved;
        }
        SetModifiedFlag(true);
        NotifyObservers(1000, nullptr);
    } catch (const std::exception&) {
    }
    return nRemoved;
}

QString CExtDataModel::GetTypeNamePrefix(int nType) const {
    return IsMarkerType(nType) ? QString::fromLatin1(MarkerNameBase) : CFODataModel::GetTypeNamePrefix(nType);
}

QString CExtDataModel::GetTypeCaption(int nType) const {
    return IsMarkerType(nType) ? QString::fromLatin1(MarkerNameBase) : CFODataModel::GetTypeCaption(nType);
}

QString CExtDataModel::GetUniqueName(int nType) {
    return MakeUniqueName(GetTypeNamePrefix(nType));
}

QString CExtDataModel::GetUniqueCaption(int nType) {
    return MakeUniqueName(GetTypeCaption(nType));
}

QString CExtDataModel::MakeUniqueName(const QString& strBase) const {
    // This system has no group or composite shapes, so the names of the model's own shapes are all there is.
    QString strCandidate = strBase;
    unsigned nCounter = 0;
    bool bTaken = true;
    while (bTaken) {
        bTaken = false;
        CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
        while (pos && !bTaken) {
            if (ObjectNameOf(m_shapes.GetNext(pos)).compare(strCandidate, Qt::CaseInsensitive) == 0)
                bTaken = true;
        }
        if (bTaken)
            strCandidate = strBase + QString::number(++nCounter);
    }
    return strCandidate;
}

void CExtDataModel::Draw(platform::DeviceContext* pDC, const Rect& rcClip) {
    DrawShapes(pDC, rcClip);
    DrawInk(pDC);
}

void CExtDataModel::DrawInk(platform::DeviceContext* pDC) {
    m_ink.Draw(pDC);
}

void CExtDataModel::SetActiveView(CFOViewServices* pView) {
    s_pActiveView = pView;
}

CFOViewServices* CExtDataModel::GetActiveView() {
    return s_pActiveView;
}

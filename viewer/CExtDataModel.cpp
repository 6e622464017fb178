#include "viewer/CExtDataModel.h"

#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "shared/CFAppAssist.h"
#include "viewer/CCoreAssist.h"
#include "viewer/CEllipseNumberShape.h"
#include "viewer/CRectNumberShape.h"
#include "viewer/OBackShape.h"
#include "viewer/OTextShape.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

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

} // namespace

// The names taken in the model, for unique names in time linear in the shapes. MakeUniqueName's walk goes over the
// shapes in order with a candidate (first the base, then base1, base2 ...): a shape whose object name is the candidate
// (without regard to case) moves the counter on; a group, unless its own name is the candidate, looks into its members
// with the candidate of the moment as their base, and a different answer from them becomes the candidate. Any change
// starts the walk again from the first shape. So what a candidate meets depends only on the first shape in order
// whose name, or whose members' names at any depth, include it: the index keeps that per name, once, and the walk
// becomes a chain of look-ups. Per base it also keeps the counter below which every candidate has led to a name taken
// on this level: within one batch names are only ever added and the members never change, so such a counter stays
// settled.
class CExtDataModel::NameIndex {
public:
    explicit NameIndex(const CFOCompList& shapes) {
        m_taken.reserve(shapes.GetCount());
        CFOCompList::POSITION pos = shapes.GetHeadPosition();
        while (pos)
            Take(static_cast<CFODrawShape*>(shapes.GetNext(pos)));
    }
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;

    // MakeUniqueName's answer for the shapes read and taken so far.
    QString Find(const QString& strBase) {
        unsigned& nSettled = m_settled[FoldedKey(strBase)];
        for (unsigned nCounter = nSettled;; nSettled = ++nCounter) {
            QString strCandidate = nCounter == 0 ? strBase : strBase + QString::number(nCounter);
            for (;;) {
                const auto it = m_taken.constFind(FoldedKey(strCandidate));
                if (it == m_taken.cend())
                    return strCandidate;
                if (!it.value())
                    break; // a shape here has the name: the next counter
                strCandidate = MembersOf(it.value()).Find(strCandidate);
            }
        }
    }

    // The shape, appended after those read, is taken from now on: its name, and its members' at any depth when it is
    // a group.
    void Take(const CFODrawShape* pShape) {
        Insert(FoldedKey(ObjectNameOf(pShape)), nullptr);
        if (const auto* pGroup = dynamic_cast<const CFOGroupShape*>(pShape))
            TakeMembers(pGroup->GetMembers(), pGroup);
    }

private:
    // A name already met keeps its first holder.
    void Insert(const QString& key, const CFOGroupShape* pHolder) {
        if (!m_taken.contains(key))
            m_taken.insert(key, pHolder);
    }

    // The members' names at any depth, as held by the group.
    void TakeMembers(const CFOCompList& members, const CFOGroupShape* pHolder) {
        for (CFOCompList::POSITION pos = members.GetHeadPosition(); pos;) {
            const auto* pMember = static_cast<const CFODrawShape*>(members.GetNext(pos));
            Insert(FoldedKey(ObjectNameOf(pMember)), pHolder);
            if (const auto* pGroup = dynamic_cast<const CFOGroupShape*>(pMember))
                TakeMembers(pGroup->GetMembers(), pHolder);
        }
    }

    // The index of the group's members, made at the first look into them.
    NameIndex& MembersOf(const CFOGroupShape* pGroup) {
        std::unique_ptr<NameIndex>& pMembers = m_members[pGroup];
        if (!pMembers)
            pMembers = std::make_unique<NameIndex>(pGroup->GetMembers());
        return *pMembers;
    }

    // The key under which two names are the same without regard to case: unit by unit as the case-insensitive
    // comparison folds them (a low surrogate after a high one stands for the folded pair's low half; every other
    // unit, a high surrogate included, is folded as it is).
    static QString FoldedKey(const QString& strName) {
        QString key(strName.size(), Qt::Uninitialized);
        char16_t last = 0;
        for (qsizetype i = 0; i < strName.size(); ++i) {
            const char16_t unit = strName.at(i).unicode();
            char16_t folded = 0;
            if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
                folded = QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(last, unit)));
            else
                folded = QChar::isSurrogate(unit) ? unit : char16_t(QChar::toCaseFolded(char32_t(unit)));
            last = unit;
            key[i] = QChar(folded);
        }
        return key;
    }

    // Per name, the group whose members hold it first, or null when a shape on this level has it first.
    QHash<QString, const CFOGroupShape*> m_taken;
    QHash<QString, unsigned> m_settled;
    std::unordered_map<const CFOGroupShape*, std::unique_ptr<NameIndex>> m_members;
};

namespace {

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
        // One pass over the model for the whole batch: the names taken and the largest tab number are read once
        // and kept up to date as the shapes go in (each shape gets the largest number so far plus one).
        NameIndex names(m_shapes);
        int nMaxTab = GetMaxTabOrder();
        CFOCompList::POSITION pos = list.GetHeadPosition();
        while (pos) {
            auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
            if (!pShape)
                continue;
            pShape->SetView(s_pActiveView);
            SetTabOrderOf(pShape, ++nMaxTab);
            if (!m_shapes.Find(pShape)) {
                const QString strPrefix = GetTypeNamePrefix(ShapeIntProperty(pShape, FOProp::ShapeType));
                pShape->SetPropValue(FOProp::ObjectName, FOStringValue(names.Find(strPrefix)));
                names.Take(pShape);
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
        // The tab numbers close up in one pass after the batch (as removing the shapes one by one closes them up):
        // each remaining number goes down by the count of removed numbers below it.
        std::vector<int> removedTabs;
        CFOCompList::POSITION pos = list.GetHeadPosition();
        while (pos) {
            auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
            CFOCompList::POSITION at = pShape && !ShapeFlag(pShape, FOProp::Locked) ? m_shapes.Find(pShape) : nullptr;
            if (!at)
                continue;
            removedTabs.push_back(GetTabOrderOf(pShape));
            m_shapes.RemoveAt(at); // may delete the shape: it is not used after this
            ++nRemoved;
        }
        CloseUpTabNumbers(std::move(removedTabs));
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
    return NameIndex(m_shapes).Find(strBase);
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

#include "annotation/model/CFOMultiPageModel.h"

#include "annotation/shapes/FOGlobalData.h"
#include "platform/DeviceContext.h"

#include <memory>

ORV_IMPLEMENT_SERIAL(CFOMultiPageModel, &CFODataModel::classInfo, CFODataModel::Schema)

namespace {

// A one-pixel frame round the rectangle in one colour.
void FrameOnePixel(platform::DeviceContext* pDC, const platform::Rect& rect, platform::COLORREF color) {
    pDC->FrameRect(rect, platform::Brush::Solid(color));
}

constexpr platform::COLORREF kBlack = 0x000000;
constexpr platform::COLORREF kWhite = 0xFFFFFF;
constexpr platform::COLORREF kNavy = 0x800000;
constexpr platform::COLORREF kPaper = 0xF8FEFF; // RGB(255, 254, 248)

// The item's parts, from the item rectangle.
platform::Rect ThumbnailRect(const platform::Rect& r) {
    return platform::Rect(r.left + 6, r.top + 6, r.right - 6, r.top + 96);
}
platform::Rect LabelRect(const platform::Rect& r) {
    return platform::Rect(r.left + 2, r.top + 100, r.right - 2, r.bottom - 2);
}

} // namespace

CFOMultiPageModel::CFOMultiPageModel() {
    // A new page has nothing to save yet: the page properties do not mark it modified.
    AddPropertiesTake(std::make_unique<CFOPageProperties>(FORecordId::Page));
}

CFOMultiPageModel::~CFOMultiPageModel() = default;

void CFOMultiPageModel::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        CFODataModel::Serialize(ar);
        ar << m_strPageName << m_nPageValue;
        return;
    }
    // As the data model loads: a fresh model of this class reads the whole record, the page fields included, and
    // this one takes it over only then; a record that ends early leaves this page as it was.
    std::unique_ptr<CFOMultiPageModel> pLoaded;
    if (const platform::RuntimeClass* cls = GetRuntimeClass(); cls && cls->create) {
        std::unique_ptr<platform::SerializableObject> pObject(cls->create());
        if (auto* pModel = dynamic_cast<CFOMultiPageModel*>(pObject.get())) {
            pObject.release();
            pLoaded.reset(pModel);
        }
    }
    if (!pLoaded)
        pLoaded = std::make_unique<CFOMultiPageModel>();
    pLoaded->ReadRecordIntoFresh(ar);
    QString strName;
    int32_t nValue = 0;
    ar >> strName >> nValue;
    TakeLoadedRecord(*pLoaded);
    m_strPageName = strName;
    m_nPageValue = nValue;
    EnsurePageProperties();
}

CFOMultiPageModel* CFOMultiPageModel::Clone() const {
    auto pCopy = std::make_unique<CFOMultiPageModel>();
    pCopy->CopyFrom(*this);
    return pCopy.release();
}

void CFOMultiPageModel::CopyFrom(const CFOMultiPageModel& other) {
    // The keep-inside option is taken by the base model's copy alone: a page keeps its own.
    const bool bKeepInside = IsKeepInside();
    CFODataModel::CopyFrom(other);
    SetKeepInside(bKeepInside);
    m_strPageName = other.m_strPageName;
    m_nPageValue = other.m_nPageValue;
    m_pManager = other.m_pManager;
    EnsurePageProperties();
}

CFOPageProperties* CFOMultiPageModel::GetPageProperties() const {
    return dynamic_cast<CFOPageProperties*>(FindProperties(FORecordId::Page));
}

QString CFOMultiPageModel::GetModelID() const {
    const CFOPageProperties* pPage = GetPageProperties();
    return pPage ? pPage->GetModelID() : QString();
}

void CFOMultiPageModel::EnsurePageProperties() {
    // RemoveProperties takes the last object of the id: repeat until the first one is page properties or none is left.
    for (CFOBaseProperties* p = FindProperties(FORecordId::Page); p && !dynamic_cast<CFOPageProperties*>(p);
         p = FindProperties(FORecordId::Page))
        RemoveProperties(FORecordId::Page);
    if (!FindProperties(FORecordId::Page))
        AddPropertiesTake(std::make_unique<CFOPageProperties>(FORecordId::Page));
}

// ---- Page-field texts ----

QString CFOMultiPageModel::GetPageNumberText() const {
    const CFOPageProperties* pPage = GetPageProperties();
    return QString::number(static_cast<uint32_t>(pPage ? pPage->GetPageNumber() : 0));
}

QString CFOMultiPageModel::GetPageNameText() const {
    return GetModelID();
}

// ---- Manager ----

void CFOMultiPageModel::DeleteThis() {
    delete this;
}

// ---- Page-list item ----

void CFOMultiPageModel::DrawItem(platform::DeviceContext* pDC, int nIndex) {
    const CFOPageProperties* pPage = GetPageProperties();
    if (pPage && pPage->IsMarked())
        DrawItemWithNameSelected(pDC, nIndex);
    else
        DrawItemWithName(pDC, nIndex);
}

void CFOMultiPageModel::DrawItemWithName(platform::DeviceContext* pDC, int nIndex) {
    DrawItemLabel(pDC, nIndex, false);
}

void CFOMultiPageModel::DrawItemWithNameSelected(platform::DeviceContext* pDC, int nIndex) {
    DrawItemLabel(pDC, nIndex, true);
}

void CFOMultiPageModel::DrawItemLabel(platform::DeviceContext* pDC, int nIndex, bool bSelected) {
    const CFOPageProperties* pPage = GetPageProperties();
    if (!pDC || !pPage)
        return;
    FOGlobalData& data = FOGlobalData::GetInstance();
    const platform::Rect rcItem = pPage->GetItemRect();

    const platform::COLORREF crOldText = pDC->SetTextColor(bSelected ? kWhite : kBlack);
    const platform::Rect rcThumb = ThumbnailRect(rcItem);
    DrawPageThumbnail(pDC, rcThumb);
    FrameOnePixel(pDC, rcThumb, kBlack);
    if (bSelected)
        FrameOnePixel(pDC, platform::Rect(rcItem.left + 4, rcItem.top + 4, rcItem.right - 4, rcItem.top + 98), kNavy);
    const int nOldMode = pDC->SetBkMode(platform::TRANSPARENT);
    const platform::Font oldFont = pDC->SelectFont(data.m_fontRegular);

    platform::Rect rcLabel = LabelRect(rcItem);
    if (bSelected)
        pDC->FillSolidRect(rcLabel, data.clrActiveCaption);
    const QString strLabel = QString::number(nIndex) + QLatin1Char('.') + GetModelID();
    pDC->DrawText(strLabel, &rcLabel, platform::DT_CENTER | platform::DT_WORDBREAK);

    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(crOldText);
    pDC->SelectFont(oldFont);
}

bool CFOMultiPageModel::DrawPageThumbnail(platform::DeviceContext* pDC, const platform::Rect& rect) {
    if (!pDC)
        return false;
    platform::Rect rcShadow = rect;
    rcShadow.OffsetRect(2, 2);
    pDC->FillSolidRect(rcShadow, FOGlobalData::GetInstance().clrBtnDkShadow);
    pDC->FillSolidRect(rect, kPaper);
    pDC->MoveTo(rect.left + 4, rect.top + 6);
    pDC->LineTo(rect.right - 4, rect.top + 6);
    pDC->MoveTo(rect.left + 4, rect.bottom - 6);
    pDC->LineTo(rect.right - 4, rect.bottom - 6);
    return true;
}

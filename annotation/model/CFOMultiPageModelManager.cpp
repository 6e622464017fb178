/*
 * Keeps the document's pages in list order, together with the current page, the observers and a
 * modified flag. AddModelAt numbers, names and marks a new page, inserts it, and selects it
 * through SelectModel. Selecting runs SetCurrentModel and then UpdateAll, which notifies every
 * observer. Loading reads pages into a side list first and renumbers clashing pages only once all
 * of them were read. SaveToFile and LoadFromFile wrap Serialize in a save file and a size-bounded
 * read.
 */
#include "annotation/model/CFOMultiPageModelManager.h"

#include "annotation/model/FOPageTexts.h"
#include "annotation/shapes/CFOObserver.h"
#include "annotation/shapes/FOWaitCursor.h"
#include "platform/AtomicFile.h"

#include <QSaveFile>

#include <algorithm>
#include <climits>

ORV_IMPLEMENT_SERIAL(CFOMultiPageModelManager, nullptr, CFOMultiPageModelManager::Schema)

CFOMultiPageModelManager::CFOMultiPageModelManager() = default;

CFOMultiPageModelManager::~CFOMultiPageModelManager() {
    // The views let go of the manager while its pages still exist; each page then tells its own observers as it goes.
    NotifyObservers(FOHint::ManagerGone, nullptr);
    m_observers.clear();
    // The current pointer is cleared before the pages are deleted, so it never points at a freed
    // page.
    m_pCurrentModel = nullptr;
    m_models.clear();
}

// ---- Record ----

void CFOMultiPageModelManager::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_models.size());
        for (const auto& pModel : m_models)
            ar.WriteObject(pModel.get());
        return;
    }
    int32_t nCount = 0;
    ar >> nCount;
    // Every page object takes more than one byte.
    if (nCount < 0 || nCount > ar.Remaining())
        throw platform::ArchiveException(platform::ArchiveException::BadLength);
    // Read into a list of our own: a record that fails leaves the manager's list as it was.
    std::vector<std::unique_ptr<CFOMultiPageModel>> loaded;
    for (int32_t i = 0; i < nCount; ++i) {
        bool bCreated = false;
        CFOMultiPageModel* pModel = ar.ReadObjectAs<CFOMultiPageModel>(&bCreated);
        // A stored null or a reference to an object read before would give a page that is not ours to own.
        if (!bCreated)
            throw platform::ArchiveException(platform::ArchiveException::BadIndex);
        // The side list owns each page as soon as it is read, so a throw on a later page deletes
        // those already read.
        loaded.emplace_back(pModel);
    }
    for (auto& pModel : loaded) {
        CFOPageProperties* pPage = pModel->GetPageProperties();
        // HasPageNumber sees the pages appended earlier in this loop. With page 1000 listed and
        // two loaded pages numbered 1000, the first becomes 1001 and the second becomes 1002.
        if (HasPageNumber(pPage->GetPageNumber()))
            pPage->SetPageNumber(GetNewPageNumber());
        pModel->SetManager(this);
        m_models.push_back(std::move(pModel));
    }
}

// ---- Observers ----

void CFOMultiPageModelManager::AddObserver(CFOObserver* pObserver) {
    if (!pObserver || HasObserver(pObserver))
        return;
    m_observers.push_back(pObserver);
}

void CFOMultiPageModelManager::RemoveObserver(CFOObserver* pObserver) {
    // Only the first match is erased; AddObserver never lists an observer twice.
    const auto it = std::find(m_observers.begin(), m_observers.end(), pObserver);
    if (it != m_observers.end())
        m_observers.erase(it);
}

int CFOMultiPageModelManager::NotifyObservers(int nHint, void* pParam) {
    // Over a copy: an observer may leave (and may make others leave) while it is told; one that has left is not
    // called any more, as it may already be gone.
    const std::vector<CFOObserver*> observers = m_observers;
    // Each call overwrites the result, so an observer skipped because it left keeps the value of
    // the one called before it.
    int nResult = 0;
    for (CFOObserver* pObserver : observers) {
        if (HasObserver(pObserver))
            nResult = pObserver->OnObserverUpdate(this, nHint, pParam);
    }
    return nResult;
}

void CFOMultiPageModelManager::RemoveAllObservers() {
    m_observers.clear();
}

bool CFOMultiPageModelManager::HasObserver(CFOObserver* pObserver) const {
    return std::find(m_observers.begin(), m_observers.end(), pObserver) != m_observers.end();
}

// ---- Pages ----

void CFOMultiPageModelManager::SetCurrentModel(CFOMultiPageModel* pModel) {
    // The page is not checked against the list, so any model, listed or not, can be made current
    // here.
    m_pCurrentModel = pModel;
    if (pModel)
        pModel->SetManager(this);
}

void CFOMultiPageModelManager::RemoveAllModels() {
    // Cleared before the pages, for the same reason as in the destructor.
    m_pCurrentModel = nullptr;
    m_models.clear();
}

int CFOMultiPageModelManager::GetSelectableShapeCount() const {
    int nCount = 0;
    for (const auto& pModel : m_models)
        nCount += pModel->GetSelectableShapeCount();
    return nCount;
}

CFOMultiPageModel* CFOMultiPageModelManager::AddModelAt(std::size_t nPosition, const QString& strModelId) {
    // The number is taken before the page is listed, so it is the first free one among the
    // existing pages.
    const int nPage = GetNewPageNumber();
    const QString strId = strModelId.isEmpty() ? GetUniqueModelId(QString(), true) : strModelId;
    std::unique_ptr<CFOMultiPageModel> pModel(CreateModel());
    if (!pModel)
        return nullptr;
    CFOPageProperties* pPage = pModel->GetPageProperties();
    pPage->SetModelID(strId);
    pPage->SetPageNumber(nPage);
    pPage->SetMarked(true);
    pModel->SetManager(this);
    CFOMultiPageModel* pAdded = pModel.get();
    // std::min clamps a position past the end to an append: position 7 with 3 pages inserts at
    // index 3.
    m_models.insert(m_models.begin() + static_cast<std::ptrdiff_t>(std::min(nPosition, m_models.size())),
                    std::move(pModel));
    // The new number is unique, so SelectModel finds exactly this page, makes it current and
    // notifies the observers.
    SelectModel(nPage);
    SetModifiedFlag(true);
    return pAdded;
}

CFOMultiPageModel* CFOMultiPageModelManager::AddNewModel(const QString& strModelId) {
    return AddModelAt(m_models.size(), strModelId);
}

CFOMultiPageModel* CFOMultiPageModelManager::InsertNewModel(CFOMultiPageModel* pAfter, const QString& strModelId) {
    if (!pAfter)
        return AddNewModel(strModelId);
    const int nIndex = GetModelIndex(pAfter);
    // A listed page at index 2 gives position 3, right after it.
    return AddModelAt(nIndex < 0 ? m_models.size() : static_cast<std::size_t>(nIndex) + 1, strModelId);
}

bool CFOMultiPageModelManager::HasPageNumber(int nPage) const {
    return FindModel(nPage) != nullptr;
}

CFOMultiPageModel* CFOMultiPageModelManager::TakeMarkedModel() {
    for (const auto& pModel : m_models) {
        CFOPageProperties* pPage = pModel->GetPageProperties();
        if (pPage->IsMarked()) {
            pPage->SetMarked(false);
            return pModel.get();
        }
    }
    return nullptr;
}

int CFOMultiPageModelManager::GetMaxFormBottom() const {
    if (m_models.empty())
        return 0;
    // Starting at INT_MIN lets negative bottoms win; the empty case returns early because this
    // start value would otherwise be returned.
    int nBottom = INT_MIN;
    for (const auto& pModel : m_models)
        nBottom = std::max(nBottom, pModel->GetFormRect().bottom);
    return nBottom;
}

int CFOMultiPageModelManager::GetNewPageNumber() const {
    // At most one number per page is taken, so the search ends within as many steps as there are pages.
    int nPage = FirstPageNumber;
    // The INT_MAX bound keeps the increment from overflowing.
    while (nPage < INT_MAX && HasPageNumber(nPage))
        ++nPage;
    return nPage;
}

bool CFOMultiPageModelManager::HasModelId(const QString& strModelId) const {
    return FindModelById(strModelId) != nullptr;
}

CFOMultiPageModel* CFOMultiPageModelManager::FindModelById(const QString& strModelId) const {
    for (const auto& pModel : m_models) {
        if (pModel->GetPageProperties()->GetModelID() == strModelId)
            return pModel.get();
    }
    return nullptr;
}

CFOMultiPageModel* CFOMultiPageModelManager::CreateModel() {
    return new CFOMultiPageModel;
}

QString CFOMultiPageModelManager::GetUniqueModelId(const QString& strBase, bool bNumbered) const {
    const QString strPrefix = strBase.isEmpty() ? FOGetPageText(FOPageText::Page) : strBase;
    if (!bNumbered && !HasModelId(strPrefix))
        return strPrefix;
    // Each page holds one id, so one of the first (pages + 1) numbers is free.
    for (uint32_t n = 0;; ++n) {
        const QString strId = strPrefix + QString::number(n);
        if (!HasModelId(strId))
            return strId;
    }
}

CFOMultiPageModel* CFOMultiPageModelManager::FindModel(int nPage) const {
    for (const auto& pModel : m_models) {
        if (pModel->GetPageProperties()->GetPageNumber() == nPage)
            return pModel.get();
    }
    return nullptr;
}

bool CFOMultiPageModelManager::SelectModelById(const QString& strModelId) {
    CFOMultiPageModel* pModel = FindModelById(strModelId);
    if (!pModel)
        return false;
    SetCurrentModel(pModel);
    UpdateAll();
    return true;
}

bool CFOMultiPageModelManager::SelectModel(int nPage) {
    CFOMultiPageModel* pModel = FindModel(nPage);
    if (!pModel)
        return false;
    pModel->SetManager(this);
    SetCurrentModel(pModel);
    UpdateAll();
    return true;
}

CFOMultiPageModel* CFOMultiPageModelManager::RemoveModel(CFOMultiPageModel* pModel) {
    if (!pModel || m_models.size() <= 1)
        return nullptr;
    const int nIndex = GetModelIndex(pModel);
    if (nIndex < 0)
        return nullptr;
    // The neighbour is chosen before the erase. Removing index 0 picks element 1, which becomes
    // the new front; removing index 2 of three pages picks index 1.
    CFOMultiPageModel* pNext = m_models[nIndex == 0 ? 1 : static_cast<std::size_t>(nIndex) - 1].get();
    // The page moves into a local owner that outlives the erase and the UpdateAll, so it is
    // deleted only when the function returns; the returned neighbour stays listed.
    std::unique_ptr<CFOMultiPageModel> pRemoved = std::move(m_models[static_cast<std::size_t>(nIndex)]);
    m_models.erase(m_models.begin() + nIndex);
    SetCurrentModel(pNext);
    UpdateAll();
    SetModifiedFlag(true);
    // The views have moved to the neighbour; the removed page tells its own observers as it is deleted here.
    return pNext;
}

bool CFOMultiPageModelManager::SelectCurrentModel() {
    // A current pointer that is no longer listed is refused rather than made current again.
    if (!m_pCurrentModel || GetModelIndex(m_pCurrentModel) < 0)
        return false;
    SetCurrentModel(m_pCurrentModel);
    UpdateAll();
    return true;
}

bool CFOMultiPageModelManager::SelectFirstModel() {
    if (m_models.empty())
        return false;
    SetCurrentModel(m_models.front().get());
    UpdateAll();
    return true;
}

bool CFOMultiPageModelManager::SelectLastModel() {
    if (m_models.empty())
        return false;
    SetCurrentModel(m_models.back().get());
    UpdateAll();
    return true;
}

void CFOMultiPageModelManager::UpdateAll() {
    NotifyObservers(FOHint::ActionDone, m_pCurrentModel);
}

void CFOMultiPageModelManager::SetModifiedFlag(bool bModified) {
    m_bModified = bModified ? 1 : 0;
    // Setting the flag leaves the pages' own flags alone; only clearing it reaches down to each
    // page.
    if (!bModified) {
        for (const auto& pModel : m_models)
            pModel->SetModifiedFlag(false);
    }
}

bool CFOMultiPageModelManager::IsModified() const {
    if (m_bModified != 0)
        return true;
    return std::any_of(m_models.begin(), m_models.end(), [](const auto& pModel) { return pModel->IsModified(); });
}

bool CFOMultiPageModelManager::IsFirstModel(const CFOMultiPageModel* pModel) const {
    return !m_models.empty() && m_models.front().get() == pModel;
}

CFOMultiPageModel* CFOMultiPageModelManager::AddFirstModel() {
    CFOMultiPageModel* pModel = AddNewModel(QString());
    if (pModel)
        pModel->GetPageProperties()->SetMarked(true);
    return pModel;
}

CFOMultiPageModel* CFOMultiPageModelManager::EnsureModel() {
    CFOMultiPageModel* pModel = nullptr;
    if (m_models.empty()) {
        pModel = AddNewModel(QString());
    } else {
        pModel = m_models.front().get();
        SetCurrentModel(pModel);
    }
    if (pModel)
        pModel->GetPageProperties()->SetMarked(true);
    return pModel;
}

void CFOMultiPageModelManager::ResetAllModels() {
    for (const auto& pModel : m_models)
        pModel->ResetContent();
}

// ---- Files ----

bool CFOMultiPageModelManager::SaveToFile(const QString& strPath) {
    // QSaveFile writes to a temporary file; the target is replaced only when ReleaseFile commits
    // it.
    auto pFile = std::make_unique<QSaveFile>(strPath);
    if (!pFile->open(QIODevice::WriteOnly))
        return false;
    try {
        platform::Archive ar;
        {
            // The wait cursor lasts only while the record is built, not while the bytes are
            // written.
            FOWaitCursor wait;
            Serialize(ar);
        }
        // A short write counts as failure, just as a write error does.
        const bool bWritten = pFile->write(ar.Bytes()) == ar.Bytes().size();
        // A short write aborts the save file; true only when both the full write and the commit
        // succeed.
        return ReleaseFile(pFile.release(), !bWritten) && bWritten;
    } catch (const platform::ArchiveException&) {
        // A storing error aborts the temporary file, so the existing target stays as it was.
        ReleaseFile(pFile.release(), true);
        return false;
    }
}

bool CFOMultiPageModelManager::LoadFromFile(const QString& strPath) {
    // Files larger than MaxFileSize are refused here, before any byte reaches the archive.
    const platform::BoundedFile file = platform::ReadFileBounded(strPath, MaxFileSize);
    if (!file.ok())
        return false;
    // An empty file appends no pages and leaves the current page and modified flag unchanged.
    if (file.bytes.isEmpty())
        return true;
    try {
        platform::Archive ar(file.bytes);
        FOWaitCursor wait;
        // A failure inside Serialize throws before any page is appended, so the catch returns
        // false with the list untouched.
        Serialize(ar);
        return true;
    } catch (const platform::ArchiveException&) {
        return false;
    }
}

bool CFOMultiPageModelManager::ReleaseFile(QFileDevice* pFile, bool bAbort) {
    return platform::FinishFile(pFile, bAbort);
}

// ---- Access ----

CFOMultiPageModel* CFOMultiPageModelManager::GetModelAt(int nIndex) const {
    // A negative index or one at or past the count gives null.
    if (nIndex < 0 || nIndex >= GetModelCount())
        return nullptr;
    return m_models[static_cast<std::size_t>(nIndex)].get();
}

int CFOMultiPageModelManager::GetModelIndex(const CFOMultiPageModel* pModel) const {
    for (std::size_t i = 0; i < m_models.size(); ++i) {
        if (m_models[i].get() == pModel)
            return static_cast<int>(i);
    }
    return -1;
}

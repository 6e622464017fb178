// The page models of a document: the manager owns them in page-list order, knows the current one, gives every page a
// page number from 1000 upwards and a unique model id string (Page0, Page1, ... with the built-in texts), and tells its
// observers (the multi-page drawing views) when the current page changes.
//
// Design notes:
// - Hints to the observers: 0 with the new current page whenever a page is selected (UpdateAll), 3084 with null from
//   the destructor, before any page is deleted. Observers are not owned. They are told over a copy of the list, and
//   one that has left the list during an earlier update of the same round is not called any more.
// - A page's number, marked flag and model id string live in its page properties; the manager reads and writes them
//   there. Page numbers stay unique: a new page takes the first free number from 1000, a loaded page whose number is
//   already taken is given the first free one.
// - A page taken out of the list (RemoveModel) is deleted after the observers have been moved to its neighbour;
//   RemoveAllModels forgets the current page with the pages.
// - The record (int32 count, then the page objects) is outside input: the count is bounded by what is left, only new
//   page-model objects are accepted, and a record that fails leaves the list as it was.
//
// User-interface thread only.
#pragma once

#include "annotation/model/CFOMultiPageModel.h"
#include "platform/Archive.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CFOObserver;
class QFileDevice;

class CFOMultiPageModelManager : public platform::SerializableObject {
    ORV_DECLARE_SERIAL(CFOMultiPageModelManager)

public:
    static constexpr uint32_t Schema = platform::RuntimeClass::VersionableSchema | 3;
    static constexpr int FirstPageNumber = 1000;
    // A manager file larger than this is refused when loading.
    static constexpr qint64 MaxFileSize = qint64(256) << 20;

    CFOMultiPageModelManager();
    CFOMultiPageModelManager(const CFOMultiPageModelManager&) = delete;
    CFOMultiPageModelManager& operator=(const CFOMultiPageModelManager&) = delete;
    // NotifyObservers(3084, null), the observers forgotten, then every page deleted.
    ~CFOMultiPageModelManager() override;

    // Storing: the number of pages (int32), then every page object in list order. Loading appends the pages read,
    // each joined to this manager, without choosing a current page.
    void Serialize(platform::Archive& ar) override;

    // ---- Observers ----
    // A null observer or one already listed is ignored.
    virtual void AddObserver(CFOObserver* pObserver);
    virtual void RemoveObserver(CFOObserver* pObserver);
    // Every observer's update with (this manager, hint, parameter), head to tail; the last observer's result, 0 with
    // none.
    virtual int NotifyObservers(int nHint, void* pParam);
    virtual void RemoveAllObservers();
    bool HasObserver(CFOObserver* pObserver) const;

    // ---- Pages ----
    // The current page := the model (not owned through this pointer); the model's manager := this.
    virtual void SetCurrentModel(CFOMultiPageModel* pModel);
    // Deletes every page; the current page becomes null. The observers stay.
    virtual void RemoveAllModels();
    // The sum of the pages' visible-shape counts.
    virtual int GetSelectableShapeCount() const;
    // A new page with the first free page number and the text as its model id (a new unique "Page<n>" when the text
    // is empty; a given text is used even when another page has it), marked, appended, selected (observers told),
    // the manager marked modified. Null only when CreateModel gives none.
    virtual CFOMultiPageModel* AddNewModel(const QString& strModelId);
    // As AddNewModel, the page placed right after the given one (at the end when that one is not listed);
    // AddNewModel with no page given.
    virtual CFOMultiPageModel* InsertNewModel(CFOMultiPageModel* pAfter, const QString& strModelId);
    virtual bool HasPageNumber(int nPage) const;
    // The first page whose marked flag is set, with the flag cleared; null when none.
    virtual CFOMultiPageModel* TakeMarkedModel();
    // The largest bottom of the pages' canvas rectangles; 0 for no pages.
    virtual int GetMaxFormBottom() const;
    // The first number from 1000 upwards that no page has.
    virtual int GetNewPageNumber() const;
    // Model id comparisons are exact (case-sensitive).
    virtual bool HasModelId(const QString& strModelId) const;
    virtual CFOMultiPageModel* FindModelById(const QString& strModelId) const;
    // A new, empty page model, not listed; owned by the caller until it is listed.
    virtual CFOMultiPageModel* CreateModel();
    // The base (the language text "Page" when empty) when bNumbered is false and no page has it as model id; else
    // the first base followed by 0, 1, 2, ... that no page has.
    virtual QString GetUniqueModelId(const QString& strBase, bool bNumbered) const;
    // The first page with the number, or null.
    virtual CFOMultiPageModel* FindModel(int nPage) const;
    // The page with the model id becomes current, then UpdateAll; false when none has it.
    virtual bool SelectModelById(const QString& strModelId);
    // The page with the number becomes current, then UpdateAll; false when none has it.
    virtual bool SelectModel(int nPage);
    // Takes a page out of the list and deletes it, once its neighbour (the next page for the first one, else the
    // previous one) is current and the observers were told; the manager is marked modified. Returns the neighbour;
    // null (nothing removed) for null, for a page not listed, or when it is the only page.
    virtual CFOMultiPageModel* RemoveModel(CFOMultiPageModel* pModel);
    // The current page made current again and UpdateAll, when it is listed; false otherwise.
    virtual bool SelectCurrentModel();
    // The first (last) page becomes current, then UpdateAll; false with no pages.
    virtual bool SelectFirstModel();
    virtual bool SelectLastModel();
    // NotifyObservers(0, current page).
    virtual void UpdateAll();
    // Stores the flag; clearing it clears every page's modified flag too.
    virtual void SetModifiedFlag(bool bModified = true);
    // The manager's flag, or whether any page is modified.
    virtual bool IsModified() const;
    // Whether the model is the first page (false with no pages).
    virtual bool IsFirstModel(const CFOMultiPageModel* pModel) const;
    // AddNewModel with an empty text (page 1000, Page0, on a fresh manager); the page is marked. Returns it.
    virtual CFOMultiPageModel* AddFirstModel();
    // The first page becomes current (no UpdateAll), or a new page is added when there is none; that page is marked.
    virtual CFOMultiPageModel* EnsureModel();
    // Every page's ResetContent.
    virtual void ResetAllModels();

    // ---- Files ----
    // The record written to a temporary file that replaces the target only when everything was written. False when
    // the file cannot be written (the old file stays).
    virtual bool SaveToFile(const QString& strPath);
    // The record read from the file and appended; an empty file succeeds with nothing read. False when the file
    // cannot be read, is larger than MaxFileSize or holds a damaged record (the list stays as it was).
    virtual bool LoadFromFile(const QString& strPath);
    // Aborts (bAbort) or closes the file, then deletes it. False when closing a file being saved failed.
    virtual bool ReleaseFile(QFileDevice* pFile, bool bAbort);

    // ---- Access ----
    CFOMultiPageModel* GetCurrentModel() const { return m_pCurrentModel; }
    int GetModelCount() const { return static_cast<int>(m_models.size()); }
    // The page at the list position, or null.
    CFOMultiPageModel* GetModelAt(int nIndex) const;
    // The list position of the page, or -1.
    int GetModelIndex(const CFOMultiPageModel* pModel) const;
    int GetObserverCount() const { return static_cast<int>(m_observers.size()); }

private:
    // Steps shared by AddNewModel and InsertNewModel: a new page numbered, named, marked and joined, put at the list
    // position, selected, the manager marked modified.
    CFOMultiPageModel* AddModelAt(std::size_t nPosition, const QString& strModelId);

    CFOMultiPageModel* m_pCurrentModel = nullptr;             // not owned through this pointer
    std::vector<std::unique_ptr<CFOMultiPageModel>> m_models; // owned, page-list order
    std::vector<CFOObserver*> m_observers;                    // not owned
    int32_t m_bModified = 0;
};

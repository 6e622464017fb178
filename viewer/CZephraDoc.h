// The viewer's document: it owns a model manager of its own, which its new-document, delete-contents and store
// operations touch. The view does not show it: the view joins the main frame's manager (CMainFrame::GetModelManager)
// and shows that one's page 1000. There is no document/view framework here: the application object creates the one
// document and calls these operations as the framework would.
//
// The document format number belongs to the class (process-wide): 1 after construction and after every store or
// load. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>

class CExtDataManager;

namespace platform {
class Archive;
}

class CZephraDoc {
public:
    static constexpr int32_t FormatNumber = 1;

    CZephraDoc();
    virtual ~CZephraDoc();
    CZephraDoc(const CZephraDoc&) = delete;
    CZephraDoc& operator=(const CZephraDoc&) = delete;

    // The framework's part (contents deleted, not modified), then, holding the application lock, a new empty page
    // model (page 1000) in the manager. TRUE.
    virtual bool OnNewDocument();
    // Every page model's contents reset, then every page model removed.
    virtual void DeleteContents();
    // The manager's modified flag.
    virtual bool IsModified() const;
    virtual void SetModifiedFlag(bool bModified = true);
    // The format number (int32; written as 1, read into the class's number), then the manager's record; afterwards
    // the number is 1 again. A failure (an archive error or another exception) is reported by the catch convention
    // and gives false; a failed load leaves the manager's pages as they were.
    virtual bool Serialize(platform::Archive& ar);

    CExtDataManager* GetDataManager() const { return m_pDataManager.get(); }
    static int32_t GetFormatNumber() { return s_nFormatNumber; }

private:
    std::unique_ptr<CExtDataManager> m_pDataManager;
    static int32_t s_nFormatNumber;
};

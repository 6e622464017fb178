/*
 * Holds the document's model manager, created at construction, and passes the modified flag
 * through to it. OnNewDocument empties the manager (every model reset, then removed), clears the
 * flag, then adds the first model under the application lock. Serialize puts the format number
 * before the manager's own record.
 */
#include "viewer/CZephraDoc.h"

#include "platform/Archive.h"
#include "shared/CFAppAssist.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CZephraApp.h"

#include <mutex>

int32_t CZephraDoc::s_nFormatNumber = CZephraDoc::FormatNumber;

CZephraDoc::CZephraDoc() : m_pDataManager(std::make_unique<CExtDataManager>()) {
    s_nFormatNumber = FormatNumber;
}

CZephraDoc::~CZephraDoc() = default;

bool CZephraDoc::OnNewDocument() {
    DeleteContents();
    SetModifiedFlag(false);
    const std::lock_guard<std::mutex> lock(CZephraApp::AppLock());
    m_pDataManager->AddFirstModel();
    return true;
}

void CZephraDoc::DeleteContents() {
    m_pDataManager->ResetAllModels();
    m_pDataManager->RemoveAllModels();
}

bool CZephraDoc::IsModified() const {
    return m_pDataManager->IsModified();
}

void CZephraDoc::SetModifiedFlag(bool bModified) {
    m_pDataManager->SetModifiedFlag(bModified);
}

bool CZephraDoc::Serialize(platform::Archive& ar) {
    bool bDone = false;
    ORV_GUARDED("", "Serialize", {
        if (ar.IsStoring()) {
            ar << FormatNumber;
        } else {
            int32_t nFormat = 0;
            ar >> nFormat;
            // While the manager reads its record, GetFormatNumber returns the loaded number.
            s_nFormatNumber = nFormat;
        }
        m_pDataManager->Serialize(ar);
        bDone = true;
    });
    // Reached after storing, loading or a caught failure, so the loaded number never outlasts the
    // call.
    s_nFormatNumber = FormatNumber;
    return bDone;
}

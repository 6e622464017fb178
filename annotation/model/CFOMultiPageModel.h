// The model of one page of a multi-page document: an annotation model that also carries its page properties (record
// 5030: page number, marked flag, item rectangle, model id string, page colour), knows the manager that holds it, draws
// itself as an item of a page list and gives the texts that page headers and footers are built from.
//
// Design notes:
// - The page properties are added by the constructor and kept there: a record that arrives without them (or with a
//   5030 object of another class) gets fresh defaults, so GetPageProperties never returns null.
// - The page value starts at 0; nothing but the record and the copy uses it.
// - The manager pointer is not owned and not in the record; the manager sets it when it lists the page.
// - Header and footer fields: the data model's (ExpandTemplate and the field texts), with the page number and page
//   name taken from the page properties.
//
// User-interface thread only.
#pragma once

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOPageProperties.h"

#include <QString>

#include <cstdint>

class CFOMultiPageModelManager;

namespace platform {
class DeviceContext;
}

class CFOMultiPageModel : public CFODataModel {
    ORV_DECLARE_SERIAL(CFOMultiPageModel)

public:
    CFOMultiPageModel();
    CFOMultiPageModel(const CFOMultiPageModel&) = delete;
    CFOMultiPageModel& operator=(const CFOMultiPageModel&) = delete;
    ~CFOMultiPageModel() override;

    // The data model's record, then the page name and the page value (int32). Loading reads the whole record into a
    // fresh page first and takes it over only when it was read to its end, so a damaged record leaves this page as it
    // was; the page properties are always present afterwards, with the marked flag 0 when the record brought them.
    void Serialize(platform::Archive& ar) override;
    // A new page model with this one's contents (CopyFrom); owned by the caller.
    CFOMultiPageModel* Clone() const override;
    // The data model's copy but for the keep-inside option (the page keeps its own), then page name, page value and
    // manager pointer.
    void CopyFrom(const CFOMultiPageModel& other);

    // The page properties (5030); never null.
    CFOPageProperties* GetPageProperties() const;
    // A copy of the model id string (3004).
    QString GetModelID() const;
    QString GetPageName() const { return m_strPageName; }
    void SetPageName(const QString& strName) { m_strPageName = strName; }
    int32_t GetPageValue() const { return m_nPageValue; }
    void SetPageValue(int32_t nValue) { m_nPageValue = nValue; }

    // ---- Page-field texts: the page model's page number and name ----
    // "%u" of the page number (3001).
    QString GetPageNumberText() const override;
    // The model id string (3004).
    QString GetPageNameText() const override;

    // ---- Manager ----
    virtual void SetManager(CFOMultiPageModelManager* pManager) { m_pManager = pManager; }
    CFOMultiPageModelManager* GetManager() const { return m_pManager; }
    // Deletes this model: the page's deleting operation for code that holds it by pointer.
    virtual void DeleteThis();

    // ---- Page-list item (in the item rectangle of the page properties) ----
    // The marked look when the marked flag is set, else the plain look.
    virtual void DrawItem(platform::DeviceContext* pDC, int nIndex);
    // Thumbnail with a black frame, and the label "<index>.<model id>" centred below it in black.
    virtual void DrawItemWithName(platform::DeviceContext* pDC, int nIndex);
    // As the plain look, with a navy frame round the thumbnail's frame and the label in white on the active-caption
    // colour.
    virtual void DrawItemWithNameSelected(platform::DeviceContext* pDC, int nIndex);
    // The page picture: a shadow moved by (2, 2), the paper, a header and a footer line in the current pen. True.
    virtual bool DrawPageThumbnail(platform::DeviceContext* pDC, const platform::Rect& rect);

private:
    // Puts fresh page properties in the list when the 5030 object is missing or of another class.
    void EnsurePageProperties();
    void DrawItemLabel(platform::DeviceContext* pDC, int nIndex, bool bSelected);

    QString m_strPageName;
    int32_t m_nPageValue = 0;
    CFOMultiPageModelManager* m_pManager = nullptr; // not owned
};

// The page properties (record id 5030) of a page model: the page number the manager finds the page by, the marked
// flag of a page list, where the page list draws the page's item, the page's name in the manager and a page colour.
//
// Record: the id (int32), the page number (int32), the item rectangle (left, top, right, bottom as int32), the model
// id string and the page colour (int32). The marked flag is not stored: loading keeps the receiver's flag. A record
// that cannot be read whole leaves the receiver unchanged. No property has a range rule.
#pragma once

#include "annotation/model/FOModelPropertyIds.h"
#include "annotation/shapes/CFOBaseProperties.h"
#include "platform/Geometry.h"

#include <QString>

#include <cstdint>
#include <memory>

class CFOPageProperties : public CFOBaseProperties {
    ORV_DECLARE_SERIAL(CFOPageProperties)

public:
    static constexpr platform::COLORREF DefaultPageColor = 0xFFFFFF;

    // Dynamic creation makes a page record id.
    explicit CFOPageProperties(int32_t nId = FORecordId::Page);
    CFOPageProperties(const CFOPageProperties&) = default;
    CFOPageProperties& operator=(const CFOPageProperties&) = default;
    ~CFOPageProperties() override = default;

    void Serialize(platform::Archive& ar) override;
    // 3001 page number (int), 3002 marked flag (BOOL), 3004 model id string, 3005 page colour. 3003 is accepted and
    // ignored: the setter returns true and changes nothing, the getter returns true and leaves the value as it was.
    // Every other number gives false.
    bool SetValue(int nPropId, const FO_VALUE& value) override;
    bool GetValue(FO_VALUE& value, int nPropId) const override;
    std::unique_ptr<CFOBaseProperties> Clone() const override;
    // Copies every member when the other record is page properties too; the id only otherwise.
    CFOBaseProperties& Copy(const CFOBaseProperties& other) override;
    // Same id, page number, marked flag, item rectangle, model id string and page colour.
    bool IsEqual(const CFOBaseProperties& other) const override;

    int GetPageNumber() const { return m_nPageNumber; }
    void SetPageNumber(int nPage) { m_nPageNumber = nPage; }
    bool IsMarked() const { return m_bMarked != 0; }
    void SetMarked(bool bMarked) { m_bMarked = bMarked ? 1 : 0; }
    const platform::Rect& GetItemRect() const { return m_rcItem; }
    void SetItemRect(const platform::Rect& rc) { m_rcItem = rc; }
    // A copy of the page's name in the manager.
    QString GetModelID() const { return m_strModelId; }
    void SetModelID(const QString& strId) { m_strModelId = strId; }
    platform::COLORREF GetPageColor() const { return m_crPage; }
    void SetPageColor(platform::COLORREF cr) { m_crPage = cr; }

private:
    int32_t m_nPageNumber = 0;
    int32_t m_bMarked = 0;
    platform::Rect m_rcItem;
    QString m_strModelId;
    platform::COLORREF m_crPage = DefaultPageColor;
};

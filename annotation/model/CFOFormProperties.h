// The canvas properties (record id 5020): every model carries one in its property list. They hold the canvas's
// background fill, caption and caption font, grid, margins and mode flags, each a property with a fixed number
// (FOModelPropertyIds.h) and value kind, so that the model's property setters and their undo actions can change any
// of them by number. They hand out the canvas brush, the grid pen and the caption font.
//
// Range rules: caption font size 2 or more (2034), font weight 0..1000 (2037), fill type 0..111 (2052). A value
// outside its range is ignored: the old value stays and no cache is dropped; the named setter returns false, while
// SetValue still returns true, as for every property it holds. Fill types above 111 have no brush (the grid-line
// patterns end at 111), so the rule keeps every fill type the record holds inside the brush tables. A record read from
// an archive is outside input: its ranged values are checked by the same rules (a refused value keeps the receiver's
// value), a record that cannot be read whole leaves the receiver unchanged, and a loaded record drops its caches.
//
// Caches: the canvas brush belongs to the process-wide brush cache (dropping it only forgets the pointer); the grid
// pen and the caption font are the record's own.
#pragma once

#include "annotation/model/FOModelPropertyIds.h"
#include "annotation/shapes/CFOTableProperties.h"
#include "platform/GdiObjects.h"
#include "platform/Geometry.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace platform {
class DeviceContext;
}

class CFOFormProperties : public CFOTableProperties<CFOFormProperties> {
    ORV_DECLARE_SERIAL(CFOFormProperties)
    friend class CFOTableProperties<CFOFormProperties>;

public:
    // The longest face name a logical font holds.
    static constexpr int MaxFaceNameLength = kFOMaxFaceNameLength;
    static constexpr int PropertyCount = 36;

    // The defaults of the caption text colour (2036): the caption-text colour of the support data (its inactive
    // caption text); of the colour around the canvas (2051): its application-workspace colour.
    static platform::COLORREF DefaultFontColor();
    static platform::COLORREF DefaultAroundColor();

    // Dynamic creation makes a canvas record id.
    explicit CFOFormProperties(int32_t nId = FORecordId::Canvas);
    // Every property and the id; the caches start empty.
    CFOFormProperties(const CFOFormProperties& other);
    CFOFormProperties& operator=(const CFOFormProperties& other);

    // New objects made from the record's values, owned by the caller.
    virtual platform::Brush CreateBrush() const;
    // A solid pen one unit wide in the grid colour (2011).
    virtual platform::Pen CreatePen() const;
    // The caption font (CreateFont): height -(2035), or from the point size when the stored height is below 1.
    // The brush of a fill type: 0 hollow; 1 solid in the background colour; 2 solid in the pattern colour; 3..35 the
    // support data's 8x8 pattern (type - 3); 36..41 a hatch (type - 36) in the pattern colour; 42..99 the null brush
    // (those fills are painted, not brushed); 100..111 the support data's grid-line pattern. Any other type: the null
    // brush.
    static platform::Brush MakeBrush(int nFillType, platform::COLORREF crBack, platform::COLORREF crPattern);

    // The cached objects, made on first use. The brush belongs to the brush cache (for fill type and colour: the
    // background colour for types 0, 1 and 42..99, else the pattern colour); the pen and the font to this record,
    // valid until they are dropped. The context is used for the font's size only.
    const platform::Brush* GetBrush(platform::DeviceContext* pDC = nullptr);
    void ResetBrush() { m_pBrush = nullptr; }
    const platform::Pen* GetPen(platform::DeviceContext* pDC = nullptr);
    void ReleasePen() { m_pPen.reset(); }
    const platform::Font* GetFont(platform::DeviceContext* pDC = nullptr);
    void ReleaseFont() { m_pFont.reset(); }
    // The colour the canvas brush is looked up with.
    platform::COLORREF GetBrushColor() const;

    // Setters of the properties with a rule or a cache; each returns false when the rule refused the value.
    bool SetFaceName(const QString& strFaceName);                             // 2033
    bool SetFontPointSize(int nSize, platform::DeviceContext* pDC = nullptr); // 2034, sets 2035 too
    bool SetFontHeight(int nHeight, platform::DeviceContext* pDC = nullptr);  // 2035, sets 2034 too
    bool SetFontColor(platform::COLORREF cr);                                 // 2036
    bool SetFontWeight(int nWeight);                                          // 2037
    bool SetGridColor(platform::COLORREF cr);                                 // 2011
    bool SetBackColor(platform::COLORREF cr);                                 // 2050
    bool SetAroundColor(platform::COLORREF cr);                               // 2051
    bool SetFillType(int nType);                                              // 2052
    bool SetPatternColor(platform::COLORREF cr);                              // 2053
    bool SetCaption(const QString& strCaption);                               // 2020
    bool SetDesignMode(bool bDesign);                                         // 2022
    bool SetGridShown(bool bShown);                                           // 2012
    bool SetMarginLines(bool bShown);                                         // 2008
    bool SetLinkMode(bool bLink);                                             // 2024
    // Any Boolean or plain int property by number (2001..2024 without the strings); false for other numbers.
    bool SetIntProperty(int nPropId, int32_t v);
    // The Boolean or int value of a property (2001..2053 without the strings and colours); 0 for other numbers.
    int32_t GetIntProperty(int nPropId) const;

    // Typed reads. The strings are returned as copies.
    QString GetSpareText() const { return m_strSpareText; }
    QString GetCaption() const { return m_strCaption; }
    QString GetFaceName() const { return m_strFaceName; }
    platform::COLORREF GetGridColor() const { return m_crGrid; }
    platform::COLORREF GetBackColor() const { return m_crBack; }
    platform::COLORREF GetAroundColor() const { return m_crAround; }
    int GetFillType() const { return m_nFillType; }
    platform::COLORREF GetPatternColor() const { return m_crPattern; }
    bool IsDesignMode() const { return m_bDesignMode != 0; }
    bool IsGridShown() const { return m_bGridShown != 0; }
    bool IsMarginLines() const { return m_bMarginLines != 0; }
    bool IsLinkMode() const { return m_bLinkMode != 0; }
    int GetGridSpacingX() const { return m_nGridSpacingX; }
    int GetGridSpacingY() const { return m_nGridSpacingY; }
    int GetGridStyle() const { return m_nGridStyle; }

    // Which caches a property's setter drops (CacheDrop bits).
    enum CacheDrop : unsigned {
        DropBrush = 1u,
        DropPen = 2u,
        DropFont = 4u,
    };

private:
    static const PropertyInfo s_properties[PropertyCount];
    static const FOPropertyTable<CFOFormProperties> s_table;
    static constexpr const auto& FieldOrder = kFormRecordFieldOrder;

    bool SetStringProperty(int nPropId, const QString& s);
    void DropCaches(unsigned drops);

    int32_t m_bFrameOn;             // 2001
    int32_t m_bCloseButton;         // 2002
    int32_t m_bMinimizeButton;      // 2003
    int32_t m_bMaximizeButton;      // 2004
    int32_t m_bHelpButton;          // 2005
    int32_t m_bCaptionIcon;         // 2006
    int32_t m_bCaptionBar;          // 2007
    int32_t m_bMarginLines;         // 2008
    int32_t m_nGridSpacingX;        // 2009
    int32_t m_nGridSpacingY;        // 2010
    platform::COLORREF m_crGrid;    // 2011
    int32_t m_bGridShown;           // 2012
    int32_t m_bSnapToGrid;          // 2013
    int32_t m_nGridStyle;           // 2014
    int32_t m_nMarginLeft;          // 2015
    int32_t m_nMarginTop;           // 2016
    int32_t m_nMarginRight;         // 2017
    int32_t m_nMarginBottom;        // 2018
    QString m_strSpareText;         // 2019
    QString m_strCaption;           // 2020
    int32_t m_nCanvasOption;        // 2021
    int32_t m_bDesignMode;          // 2022
    int32_t m_bSpareFlag;           // 2023
    int32_t m_bLinkMode;            // 2024
    QString m_strFaceName;          // 2033
    int32_t m_nPointSize;           // 2034
    int32_t m_nFontHeight;          // 2035
    platform::COLORREF m_crText;    // 2036
    int32_t m_nWeight;              // 2037
    int32_t m_bItalic;              // 2038
    int32_t m_bUnderline;           // 2039
    int32_t m_bStrikeOut;           // 2040
    platform::COLORREF m_crBack;    // 2050
    platform::COLORREF m_crAround;  // 2051
    int32_t m_nFillType;            // 2052
    platform::COLORREF m_crPattern; // 2053

    const platform::Brush* m_pBrush = nullptr;
    std::unique_ptr<platform::Pen> m_pPen;
    std::unique_ptr<platform::Font> m_pFont;
};

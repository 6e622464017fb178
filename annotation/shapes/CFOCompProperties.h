// The style record of a shape (record id 5001): line, fill, shadow, font, text layout, line ends, protection flags
// and markers, each a property with a fixed number (FOPropertyIds.h) and value kind. It also hands out the shape's
// pen, brush, shadow pen, shadow brush and font, keeping each until a setter that changes what it was made from
// drops it.
//
// Range rules: line style 0..4, fill and shadow fill type 0..91, fill and shadow fill sub-style 0..5, font size 2 or
// more, font weight 0..1000. A value outside its range is ignored: the old value stays and no cache is dropped; the
// named setter returns false, while SetValue still returns true, as for every property it holds. A record read from
// an archive is outside input: its ranged values are checked by the same rules (a refused value keeps the
// receiver's value), and a record that cannot be read whole leaves the receiver unchanged.
//
// Caches: the pen, brush, shadow pen and shadow brush belong to the process-wide caches (CFOPenCache, CFOBrushCache);
// dropping one only forgets the pointer. The font is the record's own.
#pragma once

#include "annotation/shapes/CFOTableProperties.h"
#include "platform/GdiObjects.h"
#include "platform/Geometry.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace platform {
class DeviceContext;
}

class CFOCompProperties : public CFOTableProperties<CFOCompProperties> {
    ORV_DECLARE_SERIAL(CFOCompProperties)
    friend class CFOTableProperties<CFOCompProperties>;

public:
    // The defaults of the fill colour (1041): the support object's 3D-face colour; of the shadow colour (1026): its
    // button-shadow colour as it was when the first record was made.
    static platform::COLORREF DefaultFillColor();
    static platform::COLORREF DefaultShadowColor();
    static constexpr int NoPenStyle = platform::PS_NULL;
    // The longest face name a logical font holds.
    static constexpr int MaxFaceNameLength = kFOMaxFaceNameLength;

    // Where pens and brushes come from: the process-wide caches and the cache's brush maker, unless a test installs
    // its own (SetCacheLookup(DefaultCacheLookup()) puts the caches back).
    struct CacheLookup {
        std::shared_ptr<const platform::Pen> (*getPen)(int style, int width, platform::COLORREF color) = nullptr;
        const platform::Brush* (*getBrush)(int fillType, platform::COLORREF color) = nullptr;
        platform::Brush (*makeBrush)(int fillType, platform::COLORREF color) = nullptr;
    };
    static void SetCacheLookup(const CacheLookup& lookup);
    static CacheLookup DefaultCacheLookup();

    struct PenKey {
        int nStyle;
        int nWidth;
        platform::COLORREF crColor;
        bool operator==(const PenKey&) const = default;
    };
    struct BrushKey {
        int nFillType;
        platform::COLORREF crColor;
        bool operator==(const BrushKey&) const = default;
    };

    // Grows whenever a tab number (property 1009) that a model's shape list reads may have changed: a record assigned
    // or read, the property set, or the records of a shape in an indexed list changed (the shape notes that). A new
    // record, a copy made and a record destroyed belong to no listed shape at that moment and change nothing.
    // Whoever keeps a figure derived from tab numbers (the model's largest one) trusts it only while this stays as it
    // was. UI thread only, like the records.
    static uint64_t GetTabOrderEpoch() { return s_nTabOrderEpoch; }
    static void NoteTabOrderChange() { ++s_nTabOrderEpoch; }

    explicit CFOCompProperties(int32_t nId = FORecordId::Style);
    // Every property and the id; the caches start empty.
    CFOCompProperties(const CFOCompProperties& other);
    CFOCompProperties& operator=(const CFOCompProperties& other);

    // Brushes made from the record's own values, owned by the caller.
    virtual platform::Brush CreateBrush() const;
    virtual platform::Brush CreateShadowBrush() const;

    // Setters of the properties with a rule; each returns false when the rule refused the value.
    bool SetBrushType(int nType);                      // 1043
    bool SetBrushStyle(int nStyle);                    // 1044
    bool SetPatternColor(platform::COLORREF cr);       // 1045
    bool SetShadowBrushType(int nType);                // 1030
    bool SetShadowBrushStyle(int nStyle);              // 1031
    bool SetShadowColor(platform::COLORREF cr);        // 1026
    bool SetShadowPatternColor(platform::COLORREF cr); // 1027
    bool SetLineColor(platform::COLORREF cr);          // 1024
    bool SetPenWidth(int nWidth);                      // 1023
    bool SetPenStyle(int nStyle);                      // 1025
    bool SetNoLine(bool bNoLine);                      // 1058
    bool SetFaceName(const QString& strFaceName);      // 1033
    // 1034: stores the size and sets the height (1035) to PointsToLogical of it.
    bool SetFontPointSize(int nSize, platform::DeviceContext* pDC = nullptr);
    // 1035: stores the height and sets the size (1034) to LogicalToPoints of it.
    bool SetFontHeight(int nHeight, platform::DeviceContext* pDC = nullptr);
    bool SetFontColor(platform::COLORREF cr); // 1036
    bool SetFontWeight(int nWeight);          // 1037
    bool SetFontItalic(bool bItalic);         // 1038
    bool SetFontUnderline(bool bUnderline);   // 1039
    bool SetFontStrikeOut(bool bStrikeOut);   // 1040

    // Typed reads of the properties the drawing code uses most.
    int GetBrushType() const { return m_nBrushType; }
    int GetBrushStyle() const { return m_nBrushStyle; }
    platform::COLORREF GetFillColor() const { return m_crFill; }
    platform::COLORREF GetPatternColor() const { return m_crPattern; }
    int GetShadowBrushType() const { return m_nShadowBrushType; }
    platform::COLORREF GetShadowColor() const { return m_crShadow; }
    platform::COLORREF GetShadowPatternColor() const { return m_crShadowPattern; }
    platform::COLORREF GetLineColor() const { return m_crLine; }
    int GetPenWidth() const { return m_nPenWidth; }
    int GetPenStyle() const { return m_nPenStyle; }
    bool IsNoLine() const { return m_bNoLine != 0; }
    const QString& GetFaceName() const { return m_strFaceName; }

    // The keys under which the caches lend the pens and brushes.
    PenKey GetPenKey() const;
    PenKey GetShadowPenKey() const;
    BrushKey GetBrushKey() const;
    BrushKey GetShadowBrushKey() const;

    // The cached objects, looked up on first use. The pens and brushes belong to
    // the process-wide caches; the font to this record, valid until it is dropped.
    const platform::Pen* GetPen();
    const platform::Pen* GetShadowPen();
    const platform::Brush* GetBrush();
    const platform::Brush* GetShadowBrush();
    // The font is kept across draws and made again when the context asks for another height.
    const platform::Font* GetFont(platform::DeviceContext* pDC);
    void ResetPen() { m_pPen = nullptr; }
    void ResetShadowPen() { m_pShadowPen = nullptr; }
    void ResetBrush() { m_pBrush = nullptr; }
    void ResetShadowBrush() { m_pShadowBrush = nullptr; }
    void ResetFont() { m_pFont.reset(); }

    // Which caches a property's setter drops (CacheDrop bits).
    enum CacheDrop : unsigned {
        DropPen = 1u,
        DropShadowPen = 2u,
        DropBrush = 4u,
        DropShadowBrush = 8u,
        DropFont = 16u,
    };

private:
    static inline uint64_t s_nTabOrderEpoch = 0;
    static const PropertyInfo s_properties[60];
    static const FOPropertyTable<CFOCompProperties> s_table;
    static constexpr const auto& FieldOrder = kStyleRecordFieldOrder;

    bool SetIntProperty(int nPropId, int32_t v);
    void DropCaches(unsigned drops);
    // A stored tab number (1009) moves the tab-order epoch.
    void Stored(const PropertyInfo& info);
    // A record read may have brought another tab number.
    void Loaded() { NoteTabOrderChange(); }

    // Properties, in the record's declaration order.
    QString m_strObjectName;     // 1005
    QString m_strCaption;        // 1001
    int32_t m_nShapeType;        // 1006
    int32_t m_bVisible;          // 1007
    int32_t m_bLineDialogFlag;   // 1008
    int32_t m_nTabOrder;         // 1009
    int32_t m_bDrawBodyChoice;   // 1010
    int32_t m_bAnchorMark;       // 1011
    int32_t m_bSpareFlag;        // 1012
    int32_t m_bLocked;           // 1014
    int32_t m_bSelectionFlag;    // 1013
    platform::COLORREF m_crFill; // 1041
    int32_t m_bFillFlag;         // 1042
    int32_t m_nBrushType;        // 1043
    int32_t m_nBrushStyle;       // 1044
    const platform::Brush* m_pBrush = nullptr;
    QString m_strFaceName;       // 1033
    int32_t m_nPointSize;        // 1034
    int32_t m_nFontHeight;       // 1035
    platform::COLORREF m_crText; // 1036
    int32_t m_nWeight;           // 1037
    int32_t m_bItalic;           // 1038
    int32_t m_bUnderline;        // 1039
    int32_t m_bStrikeOut;        // 1040
    std::unique_ptr<platform::Font> m_pFont;
    int m_nFontMadeHeight = 0; // the logical height m_pFont was made for
    int32_t m_nHorzAlign;        // 1002
    int32_t m_nVertAlign;        // 1003
    int32_t m_bWordWrap;         // 1004
    int32_t m_nPenWidth;         // 1023
    platform::COLORREF m_crLine; // 1024
    int32_t m_bNoLine;           // 1058
    int32_t m_nPenStyle;         // 1025
    std::shared_ptr<const platform::Pen> m_pPen;
    platform::COLORREF m_crPattern; // 1045
    std::shared_ptr<const platform::Pen> m_pShadowPen;
    int32_t m_bShadow;                    // 1032
    platform::COLORREF m_crShadow;        // 1026
    platform::COLORREF m_crShadowPattern; // 1027
    int32_t m_nShadowOffsetX;             // 1028
    int32_t m_nShadowOffsetY;             // 1029
    int32_t m_nShadowBrushType;           // 1030
    int32_t m_nShadowBrushStyle;          // 1031
    const platform::Brush* m_pShadowBrush = nullptr;
    platform::COLORREF m_crBullet; // 1046
    int32_t m_nBulletType;         // 1047
    int32_t m_nLinkAction;         // 1048
    QString m_strLinkTarget;       // 1051
    int32_t m_nCursorKind;         // 1050
    int32_t m_nStartArrowKind;     // 1052
    int32_t m_nEndArrowKind;       // 1053
    int32_t m_nStartArrowWidth;    // 1054
    int32_t m_nEndArrowWidth;      // 1055
    int32_t m_nStartArrowLength;   // 1056
    int32_t m_nEndArrowLength;     // 1057
    int32_t m_bProtectResize;      // 1015
    int32_t m_bProtectSelect;      // 1016
    int32_t m_bProtectMove;        // 1017
    int32_t m_bProtectRotate;      // 1018
    int32_t m_bProtectPrint;       // 1019
    int32_t m_bProtectCopy;        // 1020
    int32_t m_bProtectDelete;      // 1021
    int32_t m_bKeepAspect;         // 1022
    int32_t m_nPortWidth;          // 1060
    int32_t m_nPortHeight;         // 1061
    int32_t m_nPortKind;           // 1062
};

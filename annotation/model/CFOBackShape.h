// The page background: what lies under a model's shapes. It draws the page's drop shadow and fill, in form mode a
// window-like frame with caption bar and caption buttons, the dotted margin and page-division lines and the grid.
// It has no geometry, no style record and no record of its own: it reads the model (canvas and page rectangles, form
// mode, the canvas-font and page-shadow options) and the model's canvas properties.
//
// The model owns one and draws it before its shapes (CFODataModel::DrawBackground). The model it draws for is not
// owned; a background made by dynamic creation has none and draws nothing until it is given one.
//
// Guards: a grid spacing below 1, or one that maps to fewer than 6 or more than 520 device pixels, draws no grid; a
// page rectangle with a width or height below 1 draws no page-division lines; where the clip rectangle and the canvas
// do not overlap, nothing is filled and no lines or grid are drawn.
#pragma once

#include "platform/Archive.h"
#include "platform/GdiObjects.h"
#include "platform/Geometry.h"

#include <QImage>
#include <QString>

class CFODataModel;
class CFOFormProperties;

namespace platform {
class DeviceContext;
}

class CFOBackShape : public platform::SerializableObject {
    ORV_DECLARE_SERIAL(CFOBackShape)

public:
    static constexpr uint32_t Schema = platform::RuntimeClass::VersionableSchema | 3;
    // The grid is drawn only when one spacing maps to this many device pixels (inclusive).
    static constexpr int MinGridPixels = 6;
    static constexpr int MaxGridPixels = 520;
    // The pen colour of the margin and page-division lines, and the navy of the form-selection frame.
    static constexpr platform::COLORREF MarginColor = 0xFF0000;
    static constexpr platform::COLORREF FrameColor = 0x800000;
    // The largest memory picture the printed pattern fill is painted into (per side, pixels).
    static constexpr int MaxPatternBitmapSide = 4096;

    explicit CFOBackShape(CFODataModel* pModel = nullptr);
    CFOBackShape(const CFOBackShape&) = delete;
    CFOBackShape& operator=(const CFOBackShape&) = delete;
    ~CFOBackShape() override;

    // The page background has no record: nothing is written or read.
    void Serialize(platform::Archive& ar) override;

    virtual void DrawCaptionText(platform::DeviceContext* pDC, const QString& text, const platform::Rect& rect,
                                 unsigned nFormat);
    virtual void DrawMarginLines(platform::DeviceContext* pDC, const platform::Rect& rcMargin,
                                 const platform::Rect& rcClip);
    // The drop shadow and the page fill.
    virtual void OnDrawBack(platform::DeviceContext* pDC, const platform::Rect& rcClip);
    virtual void DrawGrid(platform::DeviceContext* pDC, const platform::Rect& rcGrid, const platform::Rect& rcClip);
    // The entry point: PrepareDC, DrawBackground, EndDraw.
    virtual void Draw(platform::DeviceContext* pDC, const platform::Rect& rcClip);
    // Saves the context, then selects the canvas font (with the canvas-font option), the canvas brush, the canvas
    // colours and the shadow pen or the null pen. Only the save without a model or canvas properties.
    virtual void PrepareDC(platform::DeviceContext* pDC);
    // Restores the saved state; releases the canvas font when it was selected.
    virtual void EndDraw(platform::DeviceContext* pDC);
    virtual void DrawCaptionButtons(platform::DeviceContext* pDC, const platform::Rect& rcCaption);
    // The navy sizing frame around a rectangle in device units (design mode only).
    virtual void DrawFormFrame(platform::DeviceContext* pDC, const platform::Rect& rcDevice);
    virtual void DrawBackground(platform::DeviceContext* pDC, const platform::Rect& rcClip);

    CFODataModel* GetModel() const { return m_pModel; }
    void SetModel(CFODataModel* pModel) { m_pModel = pModel; }

    // The clip rectangle limited to the canvas: the larger left and top, the smaller right and bottom, an inverted
    // pair swapped. False when the two do not overlap (the rectangle is still computed).
    bool GetClippedPageRect(const platform::Rect& rcClip, platform::Rect& rcOut) const;

protected:
    CFOFormProperties* FormProperties() const;
    // A frame one unit wide: top and left edges in one colour, right and bottom in the other.
    static void Draw3dRect(platform::DeviceContext* pDC, const platform::Rect& rect, platform::COLORREF crTopLeft,
                           platform::COLORREF crBottomRight);
    // A system-style caption button; kind 0 close, 1 minimise, 2 maximise, 3 help.
    static void DrawCaptionButton(platform::DeviceContext* pDC, const platform::Rect& rect, int nKind, bool bActive);

    CFODataModel* m_pModel = nullptr; // not owned
    platform::Pen m_penMargin;
    platform::Pen m_penCaptionLine;
    platform::Pen m_penShadow;
    QImage m_icon;

private:
    int m_nSavedDC = 0; // the depth PrepareDC saved at
    bool m_bFontSelected = false;
};

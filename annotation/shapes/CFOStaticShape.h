// The annotation text box: a rectangle whose text (property 1001) is laid out in lines, word-wrapped to the box,
// drawn in the style's font, text colour and alignment, and turned with the shape when it is rotated. It is edited in
// place by an editor that the shape asks the view to open over it (StartEdit), keeps placed and sized while the
// presenter types (DrawTextBody, OnEditChanged) and closes again (EndEdit); with its auto-size flag set the box grows
// to fit its text. The viewer's text shape derives from it and extends StartEdit and EndEdit.
//
// Design notes:
// - One layout for drawing and measuring: SplitText breaks the lines for DrawText, GetTextSize and AutoSize alike, and
//   the wrap width takes the line width and the margins off the box once (W = box width - 2 x line width - margins
//   + 1), whichever of them asks; DrawText hands SplitText the box itself, not the already shrunk text area. So the
//   lines drawn are exactly the lines auto-size made room for. Text is measured at one logical unit per device unit,
//   so the breaks do not change with the view's zoom.
// - A word is measured with the spaces before it, and a line's width is the sum of its words' widths: one
//   measurement per word, so a long text costs linear time.
// - The view makes the editor (CFOViewServices::OpenTextEditor) and takes it back when the edit ends (EndEdit hands it
//   to CloseTextEditor, which lets an edit end from inside the editor's own key handler). The shape routes the
//   editor's end of edit to the view's EndTextEdit and its text changes to OnEditChanged.
// - Ending an edit does not store the text: the view stores a changed text as an undoable change before it calls
//   AutoSize and EndEdit; CommitEditorText stores it directly (the record does so while the editor is open).
//
// Record: the ports-shape record, then int32 auto-size flag.
#pragma once

#include "annotation/shapes/CFODrawPortsShape.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class CFOStaticShape : public CFODrawPortsShape {
    ORV_DECLARE_SERIAL(CFOStaticShape)

public:
    static constexpr int KitType = 2;

    // A ports shape; kit type 2, left aligned, word wrap on, white fill with fill type 0 (no fill), no line, auto-size
    // on, the style's font used, free transform on. The default draw style is not applied again.
    CFOStaticShape();
    // Empty caches, no editor; the auto-size flag copied; then the ports-shape copy of the source.
    CFOStaticShape(const CFOStaticShape& source);
    // Ends an open edit first.
    ~CFOStaticShape() override;

    // ---- Record ----
    // Storing while the editor is open first stores the editor's text as the text and rebuilds the area.
    void Serialize(platform::Archive& ar) override;

    // ---- Overrides ----
    // Four points (left, top), (right, top), (right, bottom), (left, bottom) of the rectangle as given; the caption
    // becomes the text. No port.
    void Create(const platform::Rect& rect, QString caption) override;
    // Rebuilds the first hit area only.
    void UpdateArea() override;
    CFODrawShape* Clone() const override;
    // The ports shape's, then UpdateAttached.
    void Rotate(int nAngle, double cx, double cy) override;
    void FitToRect(const platform::Rect& rect) override;
    // While editing: AutoSize with a screen context.
    void OnEditChanged() override;
    // The fill polygon of the current points, then DrawTextBody.
    void DrawBodyAlt(platform::DeviceContext* pDC) override;
    void DrawBody(platform::DeviceContext* pDC) override;
    // The text laid out in the box, turned with the shape and clipped to its outline.
    void DrawText(platform::DeviceContext* pDC, const QString& text, const platform::Rect& rect,
                  unsigned nFormat) override;

    // ---- Text layout ----
    // The bullet mark of a line (styles 1-8) in the bullet colour (1046).
    virtual void DrawFrame(platform::DeviceContext* pDC, const platform::Rect& rect, int nStyle, const QString& text);
    virtual void ResetFrameCache();
    // The size of the laid-out text in the box and the first line's height.
    virtual platform::Size GetTextSize(platform::DeviceContext* pDC, const platform::Rect& rect, const QString& text,
                                       int* pFirstLineHeight = nullptr);
    // Left, top, right and bottom margins (as the fields of the rectangle).
    virtual platform::Rect GetTextMargins(platform::DeviceContext* pDC);
    // Breaks the text into the lines of the box R (the whole box: the wrap width is taken off it here); returns the
    // number of lines. An empty text is one empty line.
    virtual int SplitText(platform::DeviceContext* pDC, const QString& text, const platform::Rect& rect,
                          QStringList& lines);
    // The DrawText format of the alignment (1002, 1003) and wrap (1004) properties.
    unsigned GetDrawTextFlags() const;

    // ---- In-place editing ----
    // Has the view open the editor over the shape; the two further arguments are not used here. False (the shape
    // unchanged) when the view cannot open one (no window).
    virtual bool StartEdit(CFOViewServices* pView, int nArg1 = 0, int nArg2 = 0);
    // Closes the editor and turns back a rotation taken off for the edit; deletes the editor font.
    virtual void EndEdit();
    // Grows the box to fit its text (nothing with the auto-size flag off). Without a context, a screen one is used.
    virtual void AutoSize(platform::DeviceContext* pDC);
    virtual void SetEditorText(const QString& text);
    // The editor's text becomes the text (1001), without undo; nothing without an editor.
    virtual void CommitEditorText();
    // Re-applies alignment, wrap and font to the open editor when its style changed.
    virtual void UpdateEditorStyle(CFOViewServices* pView);
    virtual void GetCharCellSize(platform::DeviceContext* pDC, int& nWidth, int& nHeight);
    // UpdateArea of the attached shape, when there is one.
    virtual void UpdateAttached();
    // The text box with the rotation undone.
    virtual platform::Rect GetUnrotatedRect();
    // A font size in points to logical units (no context: the screen, 96 pixels an inch).
    virtual int PointsToLogical(int nPoints, platform::DeviceContext* pDC, bool bVertical);
    // The text, or while editing the editor's placement.
    virtual void DrawTextBody(platform::DeviceContext* pDC);
    // Places and sizes the editor over the text box (device units of the context, the view's window).
    void PlaceEditor(platform::DeviceContext* pDC, const platform::Rect& rect);
    // The edit style of the alignment and wrap properties.
    int GetEditStyle() const;

    FOTextEditor* GetEditor() const { return m_pEditor; }
    CFOViewServices* GetEditView() const { return m_pEditView; }
    bool IsEditing() const { return m_pEditView != nullptr; }
    const platform::Font* GetEditorFont() const { return m_pEditorFont.get(); }
    int GetSavedAngle() const { return m_nSavedAngle; }
    int GetAutoSize() const { return m_bAutoSize; }
    void SetAutoSize(int bAutoSize) { m_bAutoSize = bAutoSize; }
    // A shape refreshed after this one rotates or is fitted (not owned; none in this system).
    CFOBaseShape* GetAttachedShape() const { return m_pAttachedShape; }
    void SetAttachedShape(CFOBaseShape* pShape) { m_pAttachedShape = pShape; }

protected:
    // The editor font at the view's zoom: height -PointsToLogical(trunc(zoom x point size)).
    platform::Font MakeEditorFont(CFOViewServices* pView);
    // The editor's font, text colour and background from the style; keeps the font as the editor font.
    FOTextEditorLook MakeEditorLook(CFOViewServices* pView);
    // Turns the shape by the angle about its bounds' centre and moves it back when the centre shifted.
    void TurnInPlace(int nAngle);
    // The text's inner box in the upright box: the line width and the margins taken off every side.
    platform::Rect GetTextArea(platform::DeviceContext* pDC, const platform::Rect& box);
    // The top of the first line in the inner box, for lines of the total height (placed by the vertical alignment
    // of a single line).
    static int64_t FirstLineTop(const platform::Rect& area, unsigned nFormat, int64_t total);

private:
    // Valid while editing: the view keeps it until EndEdit hands it back.
    FOTextEditor* m_pEditor = nullptr;
    CFOViewServices* m_pEditView = nullptr;
    CFOBaseShape* m_pAttachedShape = nullptr;
    // Bullet marks: pen and brush with the colour and style they were made for.
    std::optional<platform::Pen> m_framePen;
    std::optional<platform::Brush> m_frameBrush;
    platform::COLORREF m_crFrameMade = 0;
    int m_nFrameStyleMade = 0;
    int m_bFrameStale = 1;
    int m_nSavedAngle = 0;
    std::unique_ptr<platform::Font> m_pEditorFont;
    int32_t m_bAutoSize = 1;
};

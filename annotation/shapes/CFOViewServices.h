// What a shape uses of the drawing view that shows it. The canvas's view implements this interface; a shape keeps a
// pointer to it (CFODrawShape::SetView) and never owns it. Tests use a small recording double.
//
// Shapes open no window: the view makes the in-place text editor a text shape edits itself with (OpenTextEditor,
// CloseTextEditor; the canvas's CFOTextEdit) and shows the messages a shape has for the presenter (ShowMessage).
//
// The view's mouse and key events reach a shape's input hooks; FOShapeInput is their arguments as one record, filled
// by the view from its Qt events (CFODrawShape::OnShapeInput passes it on to the matching hook).
#pragma once

#include "platform/GdiObjects.h"
#include "platform/Geometry.h"

#include <QString>

#include <cstdint>
#include <functional>

class CFODrawShape;
class QCursor;

// Button and key state of a mouse or key event (the hooks' flags argument); key events carry Shift and Control only.
namespace FOMouseFlag {
constexpr uint32_t LButton = 0x0001;
constexpr uint32_t RButton = 0x0002;
constexpr uint32_t Shift = 0x0004;
constexpr uint32_t Control = 0x0008;
constexpr uint32_t MButton = 0x0010;
} // namespace FOMouseFlag

struct FOShapeInput {
    enum Kind {
        Char,
        KeyDown,
        KeyUp,
        LButtonDown,
        LButtonDblClk,
        RButtonDown,
        RButtonDblClk,
        RButtonUp,
        MouseMove,
    };
    Kind kind = MouseMove;
    // Mouse events: the button and key flags (FOMouseFlag) and the position in logical units of the page.
    uint32_t nFlags = 0;
    platform::Point point;
    // Key events: for KeyDown and KeyUp the Qt key code (Qt::Key), for Char the first UTF-16 unit of the typed text;
    // the repeat count; Shift and Control (FOMouseFlag) in nFlags.
    uint32_t nChar = 0;
    uint32_t nRepCnt = 0;
};

// The edit style bits of the in-place text editor (alignment and wrap; the others are kept as given).
namespace FOEditStyle {
constexpr int Left = 0x0000;
constexpr int Center = 0x0001;
constexpr int Right = 0x0002;
constexpr int MultiLine = 0x0004;
constexpr int AutoVScroll = 0x0040;
constexpr int AutoHScroll = 0x0080; // no wrapping
constexpr int WantReturn = 0x1000;
constexpr int ClipSiblings = 0x04000000;
constexpr int Child = 0x40000000;
} // namespace FOEditStyle

// How the in-place text editor shows its text: the font (height in pixels of the view's window, negative for the
// character height), the text colour and the background. The background is the box's own fill brush, painted as the
// box paints it: a pattern's 1 bits and a hatch's gaps in crBack, a pattern's 0 bits in crFore; the null brush
// paints nothing, so the view shows through (a hollow box, or a gradient or picture fill the box paints itself).
// Patterns and hatches are laid as in the view's window, so that they meet the box's own fill around the editor.
struct FOTextEditorLook {
    platform::Font font;
    platform::COLORREF crText = 0;
    platform::Brush background = platform::Brush::Null();
    platform::COLORREF crBack = 0xFFFFFF;
    platform::COLORREF crFore = 0;
};

// The in-place text editor as a text shape drives it: a multi-line plain-text control over the shape in the view's
// window. Texts use CR LF between lines, as the records store them; selections count characters of that text. The
// view owns the editor; the shape that opened it uses it until it hands it back with CloseTextEditor.
class FOTextEditor {
public:
    // The edit style (FOEditStyle bits); the whole style is replaced.
    virtual void SetEditStyle(int nStyle) = 0;
    virtual int GetEditStyle() const = 0;
    virtual void SetWindowText(const QString& text) = 0;
    virtual QString GetWindowText() const = 0;
    // Sets the text and remembers it as the text the edit began with (Esc goes back to it).
    virtual void SetStartText(const QString& text) = 0;
    // Selects the characters from nStart to nEnd (clamped to the text) and scrolls the caret into view.
    virtual void SetSel(int nStart, int nEnd) = 0;
    virtual void GetSel(int& nStart, int& nEnd) const = 0;
    virtual void SetLook(const FOTextEditorLook& look) = 0;
    // The editor's rectangle in device units of the view's window; MoveEditor places, shows and focuses it there
    // (nothing when it is already there) and lays its text out in the text rectangle (device units of the window
    // too): the first line's top-left at its top-left, the lines wrapped at its width and aligned between its sides.
    virtual platform::Rect GetEditorRect() const = 0;
    virtual void MoveEditor(const platform::Rect& rect, const platform::Rect& text) = 0;
    // textChanged runs at once on every change of the text; endEdit when Enter or Esc ends the edit, posted so that
    // the editor's key handler has returned first, and never once the editor was handed back.
    virtual void SetHandlers(std::function<void()> textChanged, std::function<void()> endEdit) = 0;

protected:
    ~FOTextEditor() = default;
};

class CFOViewServices {
public:
    virtual ~CFOViewServices() = default;

    // Invalidates the whole client area; bErase asks for the background to be erased first.
    virtual void InvalidateView(bool bErase) = 0;
    // Invalidates a rectangle given in logical units of the page (the view maps it to its window), with erasing.
    virtual void InvalidateLogicalRect(const platform::Rect& rect, bool bErase) = 0;
    // The current zoom factor (1.0 at 100 %).
    virtual double GetZoomScale() const = 0;
    // Ends the in-place text edit when one is open (commits a changed text as an undoable change); nothing otherwise.
    virtual void EndTextEdit() = 0;
    // Shows the cursor over the view at once (a shape's cursor while the pointer is over it).
    virtual void ShowShapeCursor(const QCursor& cursor) = 0;

    // Opens an in-place text editor for the shape (not owned) over the rectangle (device units of the view's window)
    // with the look, shown and focused, its text empty; null when the view has no window to open it in. The editor
    // stays valid until CloseTextEditor; the view closes an open edit (EndTextEdit) before its window goes.
    virtual FOTextEditor* OpenTextEditor(CFODrawShape* pOwner, const platform::Rect& rect,
                                         const FOTextEditorLook& look) = 0;
    // Takes back an editor that OpenTextEditor gave: hidden at once, its handlers never called again, deleted once
    // control is back in the event loop (the edit may be ending inside the editor's own key handler).
    virtual void CloseTextEditor(FOTextEditor* pEditor) = 0;
    // Shows a message to the presenter over the view (an information box titled with the program's name).
    virtual void ShowMessage(const QString& text) = 0;
};

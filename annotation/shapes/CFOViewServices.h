// What a shape uses of the drawing view that shows it. The canvas's view implements this interface; a shape keeps a
// pointer to it (CFODrawShape::SetView) and never owns it. Tests use a small recording double.
//
// The view's mouse and key messages reach a shape's input hooks with the message's own arguments; FOShapeInput is
// that set of arguments as one record, filled by the view from its Qt events (CFODrawShape::OnShapeInput passes it
// on to the matching hook).
#pragma once

#include "platform/Geometry.h"

#include <cstdint>

class QCursor;
class QWidget;

// Key and button state of a mouse message (the flags argument).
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
    // Mouse messages: the button and key flags (FOMouseFlag) and the position in logical units of the page.
    uint32_t nFlags = 0;
    platform::Point point;
    // Key messages: the character or virtual-key code, the repeat count and the key-data flags (nFlags).
    uint32_t nChar = 0;
    uint32_t nRepCnt = 0;
};

class CFOViewServices {
public:
    virtual ~CFOViewServices() = default;

    // The view's window: the parent of a text shape's in-place editor. Null while the view has no window.
    virtual QWidget* GetViewWindow() const = 0;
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
};

// The drawing view of the annotation canvas: a scrolling window that shows one page model at a zoom scale, observes
// the model (CFOObserver) and is the view the shapes know (CFOViewServices).
//
// The source is split by concern: CFODrawView.cpp (construction, model link, observer, activation, cursors and hover
// cursors, conversions, constraints, helpers), CFODrawViewMapping.cpp (mapping, scroll sizes, zoom, scrolling,
// auto-pan and timers), CFODrawViewPaint.cpp (the paint buffer, the front image, handles and repaint requests),
// CFODrawViewSelection.cpp (the selection, the repaint after each recorded action, drag tracking) and
// CFODrawViewTextEdit.cpp (everything about the in-place text editor).
//
// Design notes:
// - The window's pixels never scroll by themselves. The Qt scroll bars hold the scroll position; scrollContentsBy is
//   overridden to repaint from the paint buffer instead of moving pixels.
// - The screen is modelled by a client-sized front image. Drawing outside painting (CFOWndDC) goes into it and is
//   shown at the next paint; the view keeps its own invalid region, and a paint first copies the paint buffer into
//   the front image for that region only, then shows the front image. So an outline drawn with NOTXOR "on the screen"
//   stays until the next paint of its area, exactly as on a window that is painted over.
// - Mapping is the anisotropic mapping of platform::DeviceContext (window extent the canvas size W, viewport extent
//   the total device size trunc(W x scale) that the scroll ranges use), with its integer rounding: every conversion
//   goes through a DeviceContext prepared by OnPrepareDC, so conversions are the exact inverses of painting.
// - The timers of the view (auto-pan 3092, and any the viewer adds) run through a timer map; OnTimer receives each.
// - Commands reach the view through its command router (GetCommandRouter); the zoom commands are registered there.
//
// Ownership: the view does not own its model or manager; it holds one reference on each selected shape, on the
// shape whose editor is open, on the hit shape (of a press, or under the pointer) and, through its tracking list and
// actors, on each shape of a drag. User-interface thread only.
//
// Shapes that leave the page under a gesture: after every report of its model the view checks the shapes the
// gesture in progress works on (the hit shape, the tracked shapes, before a move the selection). When one of them is
// no longer in the model (a clear, an undo, a reset of the page) the gesture ends without recording anything, an open
// editor whose shape went closes without storing its text, and a selected shape that went is no longer selected. A
// switch to another model (a page change) ends any gesture, stores an open edit in its own model and empties the
// selection before the view leaves the old model.
#pragma once

#include "annotation/canvas/CFOCommandRouter.h"
#include "annotation/canvas/CFOShapeActorManager.h"
#include "annotation/canvas/FOCanvasIds.h"
#include "annotation/canvas/FOHeldShape.h"
#include "annotation/canvas/FOTimerMap.h"
#include "annotation/shapes/CFODrawShape.h"
#include "annotation/shapes/CFOObserver.h"
#include "annotation/shapes/CFOTypedShapeObList.h"
#include "annotation/shapes/CFOViewServices.h"
#include "platform/DeviceContext.h"
#include "platform/Geometry.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QString>

#include <optional>
#include <unordered_set>

class CFOAddSpotAction;
class CFOBaseEndObject;
class CFODataModel;
class CFOGroupShape;
class CFOMoveAnchorAction;
class CFOMoveCompsAction;
class CFOMoveExtAnchorAction;
class CFOMoveFiveAnchorAction;
class CFOMoveFourAnchorAction;
class CFOMoveThirdAnchorAction;
class CFORemoveSpotAction;
class CFOScaleExtendAction;
class CFOSizeSpotAction;
class CFOStaticShape;
class CFOTextEdit;
class QMouseEvent;

class CFODrawView : public QAbstractScrollArea, public CFOObserver, public CFOViewServices {
    Q_OBJECT

public:
    using ShapeList = CFOTypedShapeObList<CFODrawShape*>;

    explicit CFODrawView(QWidget* pParent = nullptr);
    // Leaves the model's observers, releases the edited and selected shapes, drops the paint buffer.
    ~CFODrawView() override;

    // ---- Model ----
    CFODataModel* GetCurrentModel() const { return m_currentModel; }
    // Null changes nothing. Otherwise leaves the old model, observes the new one, gives the model's canvas shape the
    // canvas corners and calls OnModelChanged. Another model than the current one first ends the gesture in progress
    // (CancelGesture), closes an open editor (its text stored in the old model) and empties the selection.
    virtual void SetCurrentModel(CFODataModel* pModel);
    // The model's canvas rectangle (logical); empty without a model.
    platform::Rect GetFormRect() const;
    // Hook after the view switched to another model (empty).
    virtual void OnModelChanged(CFODataModel* pModel);
    // Whether the model is in design (editing) mode; false without a model.
    bool IsDesignMode() const;

    // ---- Observer ----
    int OnObserverUpdate(platform::SerializableObject* pSource, int nHint, void* pParam) override;
    // The view's own update after a model report (sender null from the observer). With an action the area it touched
    // is repainted.
    virtual void OnUpdate(void* pSender, int nHint, void* pParam);

    // ---- Window life ----
    // First layout of the view (after the model is attached).
    virtual void OnInitialUpdate();
    // The model's measurement mode becomes 4.
    virtual void ApplyUnitMode();
    // Repaint when the activation state changes.
    virtual void OnActivateView(bool bActivate);
    virtual void OnSysColorChange();

    // ---- Cursors ----
    // The cursor over the client area: false (nothing set) before any cursor was chosen.
    virtual bool OnSetCursor();
    // The canvas cursor picture of the id (FOCursorId); a Qt cursor of the same role when the picture is missing.
    static QCursor LoadCursorPicture(int nId);
    // A system cursor by its id (arrow 32512, resize cursors 32642-32645); the arrow for any other id.
    static QCursor SystemCursor(int nId);
    // The resize cursor id of a bound handle 0-7; 0 for any other index.
    static int HandleCursorId(int nHandle);
    virtual void SetCursorFromResource(int nId);
    virtual void SetSystemCursor(int nId);
    // Stores the id as the drawing cursor and shows it.
    virtual void SetToolCursor(int nId);
    int GetDrawingCursor() const { return m_drawingCursor; }
    // The id of the cursor last chosen (0 none).
    int GetCursorId() const { return m_cursorId; }
    // Hook called whenever the view shows its cursor (empty).
    virtual void OnCursorShown();

    // Hover cursors: client point (UpdateHoverCursor) or logical point (the others). True when one applied.
    virtual bool UpdateHoverCursor(uint32_t nFlags, const platform::Point& client);
    virtual bool SetHandleHoverCursor(uint32_t nFlags, int x, int y);
    virtual bool SetLineHoverCursor(uint32_t nFlags, int x, int y);
    virtual bool SetShapeHoverCursor(uint32_t nFlags, int x, int y);
    // The selected shape whose handle (anchor) lies under the logical point, with the index; null and -1 when none.
    virtual CFODrawShape* HitTestHandles(int x, int y, int& nIndex);
    virtual CFODrawShape* HitTestAnchors(int x, int y, int& nIndex);

    // ---- Conversions (through a DC prepared with OnPrepareDC) ----
    void ClientToLogical(platform::Point* points, int nCount) const;
    void LogicalToClient(platform::Point* points, int nCount) const;
    virtual platform::Point DeviceToLogical(const platform::Point& point) const;
    virtual platform::Point LogicalToDevice(const platform::Point& point) const;
    // Both corners, not normalised.
    virtual platform::Rect DeviceToLogicalRect(const platform::Rect& rect) const;
    // Both corners, normalised.
    virtual platform::Rect LogicalToDeviceRect(const platform::Rect& rect) const;
    virtual void ResetScrollPosition();

    // ---- Point constraints ----
    virtual bool ClampPointsToCanvas(platform::DeviceContext* pDC, platform::Point* points, int nCount);
    virtual bool ClampPointsToForm(platform::DeviceContext* pDC, platform::Point* points, int nCount);
    virtual bool SnapPointsToPorts(const platform::Point& anchor, platform::Point& point, bool bFlag);
    // Against m_pressPoint: the larger component's size on both axes (a zero component counts as negative).
    virtual void ConstrainToDiagonal(platform::Point& point) const;
    // Horizontal or vertical line from the anchor; equal distances give the vertical.
    virtual void ConstrainToAxis(const platform::Point& anchor, platform::Point& point) const;

    // ---- Helpers ----
    virtual bool CaptureMouse();
    virtual bool ReleaseMouse();
    bool HasCapture() const;
    // The keyboard to the view after a command given outside its window (a tool pane, say): its window becomes the
    // active one through the window manager when it is not, and the view takes the focus, or the text box being
    // edited when one is open. Nothing while a drop-down or a modal dialog is open: it keeps the keys until it closes.
    void TakeKeyboard();
    bool IsShapeToolReady() const;
    platform::Rect GetHandleRect(const platform::Point& point, bool bDouble) const;
    // Links, straight lines and polylines, dimension lines and Bezier lines: shapes whose handles are their own points.
    // Polygons and closed curves are not: they take point handles only while points are edited (HasPointHandles).
    virtual bool IsLineLikeShape(const CFODrawShape* pShape) const;
    // Whether the shape's handles are its own points (else the eight of its bounds): a line-like shape always; while
    // points are edited, a polygon, a closed curve or a shape that allows point editing (the pen and brush strokes).
    bool HasPointHandles(const CFODrawShape* pShape) const;
    // Polygons and closed curves: shapes of points whose outline runs from the last point back to the first.
    static bool IsClosedPointShape(const CFODrawShape* pShape);
    // A flag or number of a shape's style record; the default when the shape has no such property.
    static int GetShapeStyle(const CFODrawShape* pShape, int nPropId, int nDefault = 0);
    // The number of selected shapes that are not link shapes.
    int GetSelectedNonLinkCount() const;
    // A factor that is not finite becomes 1.0; one strictly between -0.002 and 0.002 the last resize drag's factor.
    virtual void NormalizeScaleFactors(double& sx, double& sy) const;
    virtual void HideHandles();
    virtual void ShowHandles();

    // ---- Selection (CFODrawViewSelection.cpp) ----
    const ShapeList& GetSelection() const { return m_selection; }
    // Adds a visible, selectable shape not yet selected (one reference); false otherwise. No repaint. A selected group
    // stands for what it holds: a shape held by a selected group (at any depth) is not added, and a group added takes
    // the place of the selected shapes it holds, so the selection never holds a shape with a group that holds it.
    virtual bool AddToSelection(CFODrawShape* pShape);
    // The selected group that holds the shape at any depth (at most one does); null when none.
    CFODrawShape* GetSelectedHolder(const CFODrawShape* pShape) const;
    // Empties the selection, releasing its references, and repaints what was selected.
    virtual void ClearSelection();
    // Selects every visible, selectable shape in drawing order, leaves one primary mark, repaints the visible shapes
    // and returns to the select tool with the arrow cursor. A gesture in progress ends first (CancelGesture): the
    // select state set under it would leave its outline or band behind and its release to nothing.
    virtual void SelectAll();
    // The first selected shape; null when nothing is selected.
    CFODrawShape* GetFirstSelectedShape() const;
    // Appends the model's shapes whose bounds lie inside the rectangle (bInside, edges included) or meet it; the
    // count of the list afterwards.
    virtual int CollectShapesInRect(CFOCompList* pOut, const platform::Rect& rect, bool bInside);
    // The first selected shape with the primary mark; null when none has it.
    CFODrawShape* GetPrimarySelection() const;
    // Keeps only the first marked shape marked (null); when none is marked, marks the first selected shape and
    // returns it.
    CFODrawShape* ResetPrimarySelection();

    // ---- Drag tracking (CFODrawViewSelection.cpp) ----
    // Erases any outlines still shown, then the list's shapes get one tracking actor each.
    virtual void BeginTracking(const CFOCompList* pList);
    // Drops the tracking actors.
    virtual void EndTracking();
    // One step of a line-point drag (state 61) and of an anchor drag (anchor 1-5; states 63-71): the client point's
    // offset from the press (with Shift only the dominant axis) becomes the outline of the first tracked shape and
    // m_trackOffset.
    virtual void TrackPointDrag(uint32_t nFlags, int x, int y);
    virtual void TrackAnchorDrag(int nAnchor, uint32_t nFlags, int x, int y);
    CFOShapeActorManager& GetTracker() { return m_tracker; }

    // ---- Mapping, scroll sizes (CFODrawViewMapping.cpp) ----
    // The mode argument is ignored (anisotropic); 0 x 0 becomes 1 x 1. The zoom is not applied (ApplyScale does).
    virtual void SetScrollSizes(int nMapMode, const platform::Size& total, const platform::Size& page,
                                const platform::Size& line);
    virtual void UpdateBarSizes();
    virtual void ApplyScale();
    virtual void UpdateScrollSizesFromModel();
    // Hook after the scroll sizes changed (empty).
    virtual void OnScrollSizesChanged();
    virtual void OnPrepareDC(platform::DeviceContext* pDC) const;
    // Scales the extents for a device of another resolution; the screen never needs it (identity here).
    virtual bool MatchDeviceResolution(platform::DeviceContext* pDC, platform::Size& size) const;
    // Centring rule: a component becomes 0 when the client extent plus 2 holds the canvas on that axis.
    virtual void AdjustScrollPosition(platform::Point& position) const;
    virtual void ScrollToDevicePosition(const platform::Point& position, bool bUpdateNow);
    // Scrolls the bars without moving pixels; false when neither position changes.
    virtual bool OnScrollBy(const platform::Size& delta, bool bDoScroll);
    // The scroll position: the bars' device position, or on a centred axis the negative centring offset.
    platform::Point GetScrollPosition() const;
    // The positions of the two scroll bars.
    platform::Point GetBarPosition() const;
    platform::Size GetTotalLogicalSize() const { return m_totalLog; }
    platform::Size GetTotalDeviceSize() const { return m_totalDev; }
    platform::Size GetPageDeviceSize() const { return m_pageDev; }
    platform::Size GetLineDeviceSize() const { return m_lineDev; }
    platform::Size GetBaseSize() const { return m_baseSize; }
    bool IsCentring() const { return m_center; }
    void SetCentring(bool bOn) { m_center = bOn; }
    // The client area (the viewport) and the true client size (the viewport plus the shown scroll bars).
    platform::Size GetClientSize() const;
    platform::Size GetTrueClientSize() const;

    // ---- Zoom ----
    double GetZoomScale() const override { return m_zoomScale; }
    virtual void ZoomIn();
    virtual void ZoomOut();
    // Clamped into [FOZoom::Min, FOZoom::Max]; with bKeepPointer the canvas point under the pointer stays there.
    virtual void ZoomTo(double dPercent, bool bKeepPointer);
    // Fits the whole canvas into the client area, keeping its aspect; nothing with an empty client.
    virtual void ZoomToFitPage();
    // Hook: 1 after a fit, 2 after any other zoom (empty).
    virtual void OnZoomChanged(int nKind);
    // The pointer's position in client coordinates (the zoom anchor).
    virtual platform::Point GetPointerPosition() const;

    // ---- Auto-pan and timers ----
    // Scrolls one auto-pan step when the client point lies within the margin of an edge; the unscaled step out.
    // True when the visible part of the canvas changed.
    virtual bool AutoScrollStep(const platform::Point& point, platform::Size& step);
    // Every timer of the view arrives here (auto-pan 3092 handled by the view: a tick that scrolls grows the drag
    // offset by the canvas distance scrolled under the pointer, and a resize takes the canvas point now under it).
    virtual void OnTimer(int nId);
    bool SetViewTimer(int nId, int nPeriodMs) { return m_timers.Start(nId, nPeriodMs); }
    bool KillViewTimer(int nId) { return m_timers.Kill(nId); }
    bool IsViewTimerRunning(int nId) const { return m_timers.IsRunning(nId); }
    // Erases the drag outlines drawn by the last tracking step (draws them once more into the DC).
    virtual void EraseTracking(platform::DeviceContext* pDC);

    // ---- Commands ----
    CFOCommandRouter& GetCommandRouter() { return m_router; }
    virtual void OnZoom100();
    virtual void OnZoomOut();
    virtual void OnZoomIn();
    virtual void OnZoomWholePage();
    virtual void OnUpdateZoom100(CFOCmdUI& ui) const;
    virtual void OnUpdateZoomOut(CFOCmdUI& ui) const;
    virtual void OnUpdateZoomIn(CFOCmdUI& ui) const;

    // ---- Painting (CFODrawViewPaint.cpp) ----
    void SetDoubleBuffer(bool bOn) { m_doubleBuffer = bOn; }
    bool CreatePaintBuffer();
    // The view's invalid region's bounds united with the pending rectangle; false when nothing is invalid.
    bool GetUpdateRectWithPending(platform::Rect* pRect) const;
    virtual platform::Size RebuildPaintBuffer(int cx, int cy);
    void ReleasePaintBuffer();
    bool HasPaintBuffer() const { return !m_buffer.isNull(); }
    const QImage& GetPaintBuffer() const { return m_buffer; }
    // Redraws the pending part of the paint buffer; nothing while updates are held (HoldBufferUpdates).
    virtual void UpdateBackBuffer();
    // The drawing entry of a paint: copies the buffer (or draws the contents without one) into the DC.
    virtual void OnDrawBody(platform::DeviceContext* pDC);
    virtual void FillBackground(platform::DeviceContext* pDC, const platform::Rect& rect);
    virtual void DrawBackground(platform::DeviceContext* pDC, const platform::Rect& rect);
    // The device rectangle whose every pixel DrawBackground covers with opaque pixels, whatever lay there (none by
    // default): the buffer's background colour is not filled in there first.
    virtual platform::Rect OpaqueBackgroundRect() const { return platform::Rect(); }
    virtual void DrawContents(platform::DeviceContext* pDC);
    // The handles of the selected shapes that meet the logical clip rectangle: cyan, green for the primary mark,
    // padlocks in the 3-D face colour for locked shapes, one centre handle for resize-protected shapes (none for
    // text), large squares for special points.
    virtual void DrawTrackHandles(platform::DeviceContext* pDC, const platform::Rect& clip);
    virtual void InvalidateAll(bool bErase, bool bUpdateNow);
    virtual void InvalidateDeviceRect(const platform::Rect& rect, bool bErase, bool bUpdateNow);
    // The background under a device rectangle changed (a new picture under the page) and the shapes did not: the
    // rectangle is composed again from the background and what is drawn over it.
    virtual void InvalidateBackgroundRect(const platform::Rect& rect);
    virtual void RepaintRect(platform::Rect rect);
    virtual void RepaintShape(CFODrawShape* pShape);
    virtual void RepaintShapes(const CFOCompList* pList);
    // Repaints a logical rectangle of shapes with their handles: the rectangle grown by the handle margin
    // (m_handleHalfSize / 2 + 2 logical units), then by 2 pixels as RepaintRect grows it, and at least as far as a
    // handle on its edge reaches in device pixels, which the logical margin does not at a small zoom.
    void RepaintWithHandles(platform::Rect rect);
    // The cached layer of the model's shapes, on by default; off, every repaint draws the shapes into the buffer.
    void SetShapeLayer(bool bOn);
    bool IsShapeLayerOn() const { return m_layerOn; }
    // The layer: the paint buffer's size and device pixels, premultiplied, transparent where no shape drew; null
    // before the first repaint that used it.
    const QImage& GetShapeLayer() const { return m_shapeLayer; }
    // The image that stands for the screen (client-sized), and the part of it waiting for the next paint.
    QImage* GetFrontImage();
    const QRegion& GetInvalidRegion() const { return m_invalid; }

    // ---- In-place text editor (CFODrawViewTextEdit.cpp) ----
    CFODrawShape* GetEditShape() const { return m_editShape; }
    // Closes any open editor and opens one on the text shape at the logical point; false when it did not open.
    virtual bool StartTextEdit(CFOStaticShape* pShape, const platform::Point& logical);
    // Closes the in-place editor, storing a changed text as one undoable step; nothing while none is open.
    virtual void EndTextEdit(int nCode, int nArg2, int nArg3);
    virtual void OnEditorEndNotify();
    virtual void OnEditorChange();

    // ---- Commands (CFODrawViewCommands.cpp) ----
    virtual void OnEditUndo();
    virtual void OnEditRedo();
    virtual void OnEditSelectAll();
    virtual void OnEditDelete();
    virtual void OnAlignLeft();
    virtual void OnAlignRight();
    virtual void OnAlignTop();
    virtual void OnAlignBottom();
    virtual void OnTabOrder();
    virtual void OnDrawSelect();
    // The bullet command: the bullet dialog (ChooseBullet) opens with the first selected shape's bullet type (1047)
    // and colour (1046); once confirmed, each changed value becomes that property of every selected shape, together
    // one undoable property change. Nothing without a selection.
    virtual void OnTextBullet();
    virtual void OnUpdateTextBullet(CFOCmdUI& ui) const;
    // Shows the bullet dialog with the values; true with the chosen values when it was confirmed.
    virtual bool ChooseBullet(int& nType, platform::COLORREF& crColor);
    virtual void OnUpdateEditUndo(CFOCmdUI& ui) const;
    virtual void OnUpdateEditRedo(CFOCmdUI& ui) const;
    virtual void OnUpdateEditSelectAll(CFOCmdUI& ui) const;
    virtual void OnUpdateTabOrder(CFOCmdUI& ui) const;
    // The menu text of undo or redo: the base's text before its tab, a blank, the description, then the base's tab
    // part; the base unchanged for an empty description.
    static QString ComposeCommandText(const QString& base, const QString& description);
    // Queues the command for the router's dispatch (its update handler decides first), as a menu command arrives.
    virtual void PostCommand(int nId);

    // ---- Keyboard, double-click and right button (CFODrawViewKeys.cpp) ----
    // Sees every key of the view, of its window and of the in-place editor before they are handled: the Ctrl+letter
    // and Alt+Backspace shortcuts become posted commands (true: the key is taken).
    virtual bool PreTranslateMessage(QEvent* e);
    // A key of the open in-place editor (its shortcut query, press or release), before the editor has it: true when
    // the view takes it, and the editor never sees it. The canvas takes none; a viewer's view takes the chords that
    // act on the whole view as they do outside the box.
    virtual bool OnEditorKey(QKeyEvent* e);
    // Keys that reach the view (the editor keeps its own); modifiers as held when the key was pressed.
    virtual void OnKeyDown(int nKey, int nRepeat, Qt::KeyboardModifiers modifiers);
    // Key releases; auto-repeat releases never arrive here.
    virtual void OnKeyUp(int nKey, int nRepeat, Qt::KeyboardModifiers modifiers);
    // Resizes the one selected shape by one unit at its right or bottom edge as one step (Shift+arrow keys).
    virtual void ResizeByKey(int nKey);
    // Client points; the flags are FOMouseFlag bits.
    virtual void OnLButtonDblClk(uint32_t nFlags, const platform::Point& point);
    virtual void OnRButtonDown(uint32_t nFlags, const platform::Point& point);
    // In the select state the context menu opens here, on the release. The release of a drag the right press began
    // ends that drag as the left release ends the left button's drags, and opens no menu.
    virtual void OnRButtonUp(uint32_t nFlags, const platform::Point& point);
    virtual void OnRButtonDblClk(uint32_t nFlags, const platform::Point& point);
    // One whole wheel step (a delta of +-120: small deltas are summed first): the window's scrolling, then the end
    // of an open text edit and the repaint. True when handled.
    virtual bool OnMouseWheel(uint32_t nFlags, int nDelta, const platform::Point& point);
    // Called at the end of the double-click and right-button handlers (empty).
    virtual void OnAfterInput();
    // The shape input hooks: in the select state a mouse message (client point) goes to the shape under the point,
    // a key message to the first selected shape, after the view has made itself the shape's view. The view's Qt
    // events call these besides the handlers above.
    void PassMouseToShape(FOShapeInput::Kind kind, uint32_t nFlags, const platform::Point& point);
    void PassKeyToShape(FOShapeInput::Kind kind, uint32_t nChar, uint32_t nRepCnt, uint32_t nFlags);

    // ---- Clipboard (CFODrawViewClipboard.cpp) ----
    // Whether a text box's in-place editor is open.
    bool IsTextEditorOpen() const;
    // Copy, Cut and Paste act on the open editor's text while one is open (Copy and Cut on its selected text), else on
    // shapes; Copy and Cut reset the paste offset; Cut puts the shapes it removes on the clipboard and removes them as
    // one undoable step. Paste takes the first of the private format, a picture and text that the clipboard offers and
    // records the new shapes as one undoable step.
    virtual void OnEditCopy();
    virtual void OnEditCut();
    virtual void OnEditPaste();
    // Copy and Cut: enabled when a selected shape may be copied; Paste: in design mode with pastable data. All three
    // are enabled while the editor is open.
    virtual void OnUpdateEditCopy(CFOCmdUI& ui) const;
    virtual void OnUpdateEditCut(CFOCmdUI& ui) const;
    virtual void OnUpdateEditPaste(CFOCmdUI& ui) const;
    // Appends the selected shapes that may be copied (property 1020 clear), in selection order.
    virtual void GetCopyableSelection(CFOCompList& list) const;
    // Puts the list on the clipboard as the private record and, as a picture for other programs, its visible
    // shapes over white; an empty list leaves the clipboard alone.
    virtual void CopyToClipboard(const CFOCompList& list);
    // The picture CopyToClipboard offers: the list's visible shapes over white, its bounds grown by 3 to the right
    // and bottom, one canvas unit per pixel; null for an empty list.
    virtual QImage RenderClipboardPicture(const CFOCompList& list);

    // The window the in-place editor opens in (the viewport: its geometry is in client coordinates); null while the
    // view has no window.
    virtual QWidget* GetViewWindow() const;

    // ---- What the shapes use of the view ----
    void InvalidateView(bool bErase) override;
    void InvalidateLogicalRect(const platform::Rect& rect, bool bErase) override;
    void EndTextEdit() override { OnEditorEndNotify(); }
    void ShowShapeCursor(const QCursor& cursor) override;
    FOTextEditor* OpenTextEditor(CFODrawShape* pOwner, const platform::Rect& rect,
                                 const FOTextEditorLook& look) override;
    void CloseTextEditor(FOTextEditor* pEditor) override;
    void ShowMessage(const QString& text) override;

    // ---- Undoable edit operations (CFODrawViewEdits.cpp) ----
    // Each turns one finished edit into one action recorded on the model's undo ring (the ring owns it and the model's
    // report repaints). They return the recorded action, or null when a precondition failed or the model refused the
    // action (then it is deleted and nothing is recorded). The point, anchor and resize operations act on m_hitShape
    // and record nothing while it is not on the page.
    virtual CFOMoveCompsAction* MoveShapes(const CFOCompList& list, int dx, int dy);
    virtual CFOSizeSpotAction* SizeSpot(int nIndex, int dx, int dy);
    virtual CFOMoveAnchorAction* MoveAnchor(int dx, int dy);
    virtual CFOMoveExtAnchorAction* MoveExtAnchor(int dx, int dy);
    virtual CFOMoveThirdAnchorAction* MoveThirdAnchor(int dx, int dy);
    virtual CFOMoveFourAnchorAction* MoveFourAnchor(int dx, int dy);
    virtual CFOMoveFiveAnchorAction* MoveFiveAnchor(int dx, int dy);
    virtual CFOAddSpotAction* AddSpot(CFODrawShape* pShape, int nIndex, int x, int y);
    virtual CFORemoveSpotAction* RemoveSpot(CFODrawShape* pShape, int nIndex);
    // Scales m_hitShape about its bound handle nAnchor (0-7, 8 the centre); nothing for factors (1.0, 1.0).
    virtual CFOScaleExtendAction* ScaleExtend(double sx, double sy, int nAnchor);
    // Removes the list's shapes that are not delete-protected as one step, every link end attached to them taken off
    // its port in the same step, and clears the selection; 0.
    virtual int DeleteShapes(const CFOCompList& list);
    // Line the movable selection up with the primary shape (design mode, two shapes or more).
    virtual void AlignLeft();
    virtual void AlignRight();
    virtual void AlignTop();
    virtual void AlignBottom();
    // Append the selected shapes that may move (neither locked nor move-protected) or be deleted, in selection order.
    virtual void GetMovableSelection(CFOCompList& list) const;
    virtual void GetDeletableSelection(CFOCompList& list) const;

    // ---- Pointer tools (CFODrawViewPointer.cpp) ----
    // The left-button handlers of the pointer tool state machine; points are client (device) pixels, flags
    // FOMouseFlag. The Qt mouse events of the viewport arrive here.
    virtual void OnLButtonDown(uint32_t nFlags, const platform::Point& point);
    virtual void OnMouseMove(uint32_t nFlags, const platform::Point& point);
    virtual void OnLButtonUp(uint32_t nFlags, const platform::Point& point);
    // Hook: 2 after a press in the select state was used; on each move in the select state 1 when the hover test
    // found a handle or shape, else 0 (empty).
    virtual void OnPointerHint(int nCode);
    // Hook: the eraser passed the client point (empty; the viewer erases its ink there).
    virtual void OnEraseAt(const platform::Point& point);
    // Whether Alt is held (draw over shapes with a drawing tool).
    virtual bool IsAltKeyDown() const;
    // Whether a drawing tool draws over shapes without Alt: a left press of the ellipse, rectangle, line or polyline
    // tool on a shape then starts the tool's shape as on an empty place, and the pointer over a shape shows the
    // drawing cursor. A handle or point of the single selected shape, and a Ctrl press on one of its segments, still
    // take the press. False here: a press on a shape selects and drags it.
    virtual bool DrawsOverShapes() const;
    // The end of a gesture: select state, no tool type, no constraint, arrow cursor.
    virtual void ResetTool();
    // Ends the gesture in progress without recording anything: the mouse and the auto-pan timer are let go, tracking
    // outlines and bands leave the window (all of it is repainted), the hit and tracked shapes are let go. An edit drag
    // or a band ends in the select state, a drawing tool's gesture in that tool's ready state (the tool stays armed).
    // The release that follows does nothing. Nothing while no gesture is in progress.
    virtual void CancelGesture();
    // CancelGesture when a gesture is in progress; nothing otherwise.
    void EndGesture();
    // Whether a gesture is in progress that CancelGesture would end.
    bool IsGestureInProgress() const;
    // Whether the gesture in progress holds its button (m_gestureButton) down: every one but a polyline's, whose points
    // are set by separate clicks.
    bool IsButtonHeld() const;
    // The state CancelGesture leaves: the select state after an edit drag or a band, the ready state of the drawing
    // tool whose gesture is in progress, the state itself while there is none.
    int StateAfterCancel() const;
    // Whether the gesture in progress works on existing shapes (a press on a handle, a point, an anchor or a shape,
    // and the drags that follow it).
    bool IsShapeGesture() const;
    // Scrolls along when the client point is near an edge of the visible canvas (starts the auto-pan timer).
    virtual void CheckAutoPan(const platform::Point& point);
    // The line-end previews of the line band (either may be null); the view holds one reference on each.
    void SetLineEndPreviews(CFOBaseEndObject* pStart, CFOBaseEndObject* pEnd);

    // ---- Pointer editing of existing shapes (CFODrawViewShapeEditing.cpp) ----
    // Press code 1 is the left button, 2 the right one. True when a handle, a point or a shape used the press.
    virtual bool PressOnShapes(uint32_t nFlags, int x, int y, int nCode);
    // The three steps of PressOnShapes; x and y are logical.
    virtual bool PressOnHandle(uint32_t nFlags, int x, int y, int nCode);
    virtual bool InsertPointOnSegment(uint32_t nFlags, int x, int y, int nCode);
    virtual bool ClickSelect(uint32_t nFlags, int x, int y, int nCode);
    // Tracking steps of the move and resize drags (client points).
    virtual void TrackMove(uint32_t nFlags, int x, int y);
    virtual void TrackMoveFree(int x, int y);
    virtual void TrackResize(const platform::Point& point, uint32_t nFlags);
    // The resize's factors and fixed handle for the canvas point now under the client point, with the flags' Shift
    // and Ctrl; the tracking step and each auto-pan tick of a resize set them so.
    void ResizeScaleAt(const platform::Point& point, uint32_t nFlags);
    // The release of a press that did not drag.
    virtual void EndPressWithoutDrag();

    // ---- Freehand strokes and eraser (CFODrawViewStrokes.cpp) ----
    // The logical bounds of the points (normalised); empty for none.
    static platform::Rect GetPointsBounds(const CFODrawShape::PointArray& points);

    // ---- Rubber bands (CFODrawViewBands.cpp) ----
    // Every band stores the client point in m_bandPoint and draws into the DC, or without one on the window (nothing
    // while m_liveBackground is set). Drawn a second time at the same point an inverting band removes itself.
    virtual int BeginBandDraw(platform::DeviceContext* pDC, bool bInvert);
    virtual void DrawSelectBand(const platform::Point& point, platform::DeviceContext* pDC = nullptr);
    virtual void DrawRectBand(const platform::Point& point, platform::DeviceContext* pDC = nullptr);
    virtual void DrawEllipseBand(const platform::Point& point, platform::DeviceContext* pDC = nullptr);
    virtual void DrawLineBand(const platform::Point& point, platform::DeviceContext* pDC = nullptr);
    virtual void DrawArrowLineBand(const platform::Point& point, platform::DeviceContext* pDC = nullptr);
    virtual void DrawPolylineBand(const platform::Point& point, platform::DeviceContext* pDC = nullptr);
    virtual void DrawBrushBand(const platform::Point& point, platform::DeviceContext* pDC = nullptr);
    // Redraws the band or tracking outlines of the gesture in progress into the DC (a repainted buffer).
    virtual void DrawTrackingFeedback(platform::DeviceContext* pDC);
    // Over a live picture: once the gesture shows no band any more, the area its band covered is composed again.
    void FinishLiveBand();
    // Sets m_liveBackground. In the middle of a gesture the feedback drawn the old way goes: the whole buffer is
    // composed again, and the paint shows the band or outlines once, drawn the new way (into the buffer over a live
    // picture, inverted on the window over a still one), so that the next step takes them away.
    void SetLiveBackground(bool bLive);

    // State the other canvas parts share.
    int m_dragState = FODragState::Select;
    int m_shapeType = 0;
    bool m_constrain = false;
    bool m_editPoints = false;
    bool m_tabOrderMode = false;
    int m_tabOrderCount = 0;
    bool m_inkStroking = false;
    bool m_liveBackground = false;
    platform::Point m_pasteOffset{12, 12};
    platform::Point m_trackOffset;
    platform::Point m_pressPoint;   // device
    platform::Point m_pressLogical; // logical
    platform::Point m_lastMousePoint;
    FOHeldShape m_hitShape; // one reference
    int m_hitHandle = -1;
    int m_hoverHandle = -1;
    platform::Size m_handleHalfSize{3, 3};
    double m_resizeScaleX = 1.0;
    double m_resizeScaleY = 1.0;
    QString m_undoText;
    QString m_redoText;
    // Pointer tool state.
    platform::Point m_bandPoint;       // device: the pointer end of the band last drawn
    platform::Rect m_bandRect;         // device: bounds of the outlines last drawn
    platform::Rect m_liveBandRect;     // client: what the band covers over a live picture (a stroke: all of it)
    CFODrawShape::PointArray m_points; // logical: the polyline or stroke being drawn
    platform::Point m_lastStrokePoint; // device
    platform::Rect m_strokeBandRect;   // device: the pointer's places in the stroke in progress (its band reached them)
    int m_brushStyle = 0;              // 0 plain, 1 highlighter, 2 up, 3 down diagonal, 4 cross
    int m_brushHalfWidth = 10;         // device pixels
    ShapeList m_trackList;             // the shapes of a move or resize drag
    platform::Size m_resizeSize;       // logical
    int m_resizeAnchor = 8;            // the fixed handle of a resize, 8 the centre
    platform::Point m_resizePoint;     // logical
    uint32_t m_resizeFlags = 0;        // the pointer flags of the resize's last tracking step
    bool m_pressTaken = false;
    bool m_pressedSelected = false;
    // The button whose press began the gesture in progress: the left one, or the right one for the point drag that a
    // Ctrl right press on a segment arms. The gesture ends at that button's release.
    Qt::MouseButton m_gestureButton = Qt::LeftButton;

protected:
    // Held over one step that repaints several times (a paste: the add, the selection, the scroll; a restyle of many
    // shapes; a model report): the repaints gather into the pending rectangle and the buffer is redrawn once, when
    // the outermost hold ends, so that a step over n shapes draws them once and not n times.
    class BufferHold {
    public:
        explicit BufferHold(CFODrawView& view) : m_view(view) { ++m_view.m_bufferHolds; }
        ~BufferHold() { m_view.EndBufferHold(); }
        BufferHold(const BufferHold&) = delete;
        BufferHold& operator=(const BufferHold&) = delete;

    private:
        CFODrawView& m_view;
    };

    // Qt events mapped to the view's handlers.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    bool eventFilter(QObject* pWatched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

    // The client area's new size (WM_SIZE's post-processing).
    virtual void OnSize(int cx, int cy);
    // The pen and brush stroke and eraser steps (CFODrawViewStrokes.cpp): a move while stroking, the release of a
    // stroke, a move and the release of the eraser.
    virtual void StrokeStep(uint32_t nFlags, const platform::Point& point);
    virtual void EndStroke(uint32_t nFlags, const platform::Point& point);
    virtual void EraseStep(uint32_t nFlags, const platform::Point& point);
    virtual void EndErase(const platform::Point& point);
    // Over a live picture the band is drawn by the buffer's update: the changed client rectangle is composed again,
    // with the band's last place unless it grows (a stroke).
    // The rectangle band (false) or the ellipse band (true) from the press point to the point.
    void DrawBoxBand(const platform::Point& point, platform::DeviceContext* pDC, bool bEllipse);
    void RecomposeLiveBand(platform::Rect changed, bool bGrows);
    // How far the band's pen (BeginBandDraw's) draws past the band's points, in device pixels: 2 at least.
    int BandReach();
    bool ShowsBand() const;
    platform::Rect NewestBandPiece(const platform::Point& previous, const platform::Point& point) const;
    // A prepared mapping-only context (no device) for conversions.
    void PrepareMapping(platform::DeviceContext& dc) const;
    // Whether the shape is on the current page: one of the model's shapes, or a member of one of its groups at any
    // depth (false without a model). The model's own are found through its index; a shape that is not one of them is
    // looked up among the groups' members, which are collected at the first such question into the set the caller
    // keeps for its further questions (one walk of the groups however many shapes it asks about).
    using PageMembers = std::optional<std::unordered_set<const CFODrawShape*>>;
    bool IsOnPage(const CFODrawShape* pShape, PageMembers& members) const;
    bool IsOnPage(const CFODrawShape* pShape) const;
    // The hit shape while it is on the page, else null: the edits of a drag record nothing for a shape removed under
    // it.
    CFODrawShape* HitShapeOnPage() const { return IsOnPage(m_hitShape) ? m_hitShape.Get() : nullptr; }
    // After a report of the model: the gesture whose shapes left the model ends, a hit shape that left is let go, an
    // editor whose shape left closes without storing, and selected shapes that left are no longer selected.
    void DropShapesOffPage();
    // Takes the shapes the group holds at any depth out of the selection (their references released; each appended to
    // pTaken when given). No repaint.
    void DeselectHeldShapes(const CFOGroupShape& group, CFOCompList* pTaken);
    // The model goes away (or its manager): the gesture ends, the editor closes without storing, the selection is
    // emptied without a repaint and the view forgets the model.
    void DetachModel();
    // The zoom operations' common part: the scale clamped, the pointer's canvas point kept when asked.
    void ZoomToScale(double dScale, bool bKeepPointer);
    // The repaint after a recorded action or macro (the action and macro tables).
    virtual void RepaintAfterAction(void* pAction);
    // The device rectangle to redraw in the paint buffer: the one being drawn while the buffer is drawn, else the
    // pending rectangle, else the invalid region's bounds; false when none holds anything. The rest of the invalid
    // region was redrawn when it was added.
    bool GetRedrawRect(platform::Rect* pRect) const;
    // Draws the device rectangle of the paint buffer (UpdateBackBuffer holds the buffer meanwhile).
    void DrawBackBuffer(const platform::Rect& device, bool bShapesChanged);

    ShapeList m_selection;
    CFODataModel* m_currentModel = nullptr;        // not owned
    CFODrawShape* m_editShape = nullptr;           // one reference
    QPointer<CFOTextEdit> m_editor;                // the open editor, a child of the viewport
    const QObject* m_editorFilterTarget = nullptr; // the editor whose events the view filters (compared, never used)
    platform::Size m_lastClientSize;
    bool m_lastActive = false;

private:
    void RegisterCommands();
    void RegisterEditCommands();
    // Routes the view's, its window's and the editor's input to the key and button handlers.
    void InstallInputFilter(QObject* pTarget);
    // Sets the bars without the scroll notification's repaint.
    void SetBarPositions(const platform::Point& position);
    void UpdateFrontImageSize();
    // Copies the paint buffer into the front image for the region (what the window shows there came from the buffer).
    void DrawBufferOnFront(const QRegion& region);
    // Brings the front image up to what was shown where it is behind (all of it, or within the region).
    void CatchUpFrontImage();
    void CatchUpFrontImage(const QRegion& within);
    double ClampScale(double s) const;

    // Cursor.
    std::optional<QCursor> m_cursor;
    int m_cursorId = 0;
    int m_drawingCursor = FOCursorId::Drawing;

    // Mapping.
    int m_mapMode = platform::MM_ANISOTROPIC;
    platform::Size m_totalLog{1, 1};
    platform::Size m_totalDev{1, 1};
    platform::Size m_pageDev;
    platform::Size m_lineDev;
    bool m_center = true;
    platform::Size m_baseSize{1, 1};
    platform::Size m_pageSizeLog;
    platform::Size m_lineSizeLog;
    double m_zoomScale = 1.0;
    int m_ownScroll = 0; // > 0 while the view itself sets the bars

    // Painting.
    bool m_doubleBuffer = true;
    QImage m_buffer; // null: no paint buffer
    QImage m_front;
    QRegion m_invalid;
    // Over a live picture a paint shows the buffer on the window without copying it into the front image first; the
    // front image catches up there when it is next looked at or painted from. The buffer's pixels there are still the
    // ones shown: every change of the buffer is added to m_invalid.
    QRegion m_frontBehind;
    platform::Rect m_pendingRect;
    // The shape layer. A repaint for a change of shapes marks its rectangle stale; the buffer's update draws the
    // shapes into the stale part it covers, then composes background, layer and what is drawn over them. A repaint for
    // a new background composes only.
    struct ShapeLayerKey {
        platform::Point viewportOrg, windowOrg;
        platform::Size viewportExt, windowExt;
        const CFODataModel* model = nullptr;
        bool design = false;
        bool tabOrderMarks = false;
        bool operator==(const ShapeLayerKey&) const = default;
    };
    ShapeLayerKey CurrentShapeLayerKey() const;
    // Brings the layer up to date under the device rectangle; false when the shapes are to be drawn directly.
    bool UpdateShapeLayer(const platform::Rect& device, bool bShapesChanged);
    // Clears the device rectangle of the layer and draws the shapes meeting it; true when a shape combined its
    // pixels with what lay under it (it cannot be cached).
    bool DrawShapeLayer(const QRect& device);
    // Notes which squares of the layer meeting the device rectangle hold a pixel a shape drew.
    void NoteLayerInk(const QRect& drawn);
    bool m_layerOn = true;
    QImage m_shapeLayer;
    QRegion m_layerStale;           // device: to draw again before use
    QRegion m_layerInk;             // device: the squares holding shape pixels; only they are laid over
    ShapeLayerKey m_layerKey;       // what the layer was drawn for
    bool m_layerDirect = false;     // a shape cannot be cached: shapes are drawn into the buffer until a full redraw
    bool m_shapesChanged = false;   // the pending redraw is for a change of shapes
    bool m_composing = false;       // DrawContents lays the layer into the paint buffer
    // While above 0, invalidations gather into the pending rectangle and the buffer is redrawn once when the last hold
    // ends (BufferHold).
    int m_bufferHolds = 0;
    // The end of a BufferHold: the outermost one draws what gathered.
    void EndBufferHold();
    // Draws the pending rectangle into the buffer and shows it on the window again.
    void DrawPendingAndShowIt();
    // While UpdateBackBuffer draws the buffer: the rectangle it draws (empty otherwise), and a hold on the buffer (the
    // repaints asked for meanwhile gather in the pending rectangle, drawn next by UpdateBackBuffer itself).
    platform::Rect m_drawingRect;
    class BufferDrawing {
    public:
        BufferDrawing(CFODrawView& view, const platform::Rect& device) : m_view(view) {
            ++m_view.m_bufferHolds;
            m_view.m_drawingRect = device;
        }
        ~BufferDrawing() {
            m_view.m_drawingRect = platform::Rect();
            --m_view.m_bufferHolds;
        }
        BufferDrawing(const BufferDrawing&) = delete;
        BufferDrawing& operator=(const BufferDrawing&) = delete;

    private:
        CFODrawView& m_view;
    };
    // Held over a step whose repaint may wait for the next turn of the event loop: the repaints gather into the
    // pending rectangle as under a BufferHold, and when the outermost hold ends they are drawn by the catch-up
    // (QueueBufferCatchUp) instead of at once. Steps that come one after another before the loop turns (the eraser's
    // moves queued while the view drew) then share one drawing; a hold that ends drawing (a BufferHold, the next
    // update) takes what waits with its own.
    class BufferDeferral {
    public:
        explicit BufferDeferral(CFODrawView& view) : m_view(view) { ++m_view.m_bufferHolds; }
        ~BufferDeferral() {
            if (--m_view.m_bufferHolds == 0 && !m_view.m_pendingRect.IsRectNull())
                m_view.QueueBufferCatchUp();
        }
        BufferDeferral(const BufferDeferral&) = delete;
        BufferDeferral& operator=(const BufferDeferral&) = delete;

    private:
        CFODrawView& m_view;
    };
    // What a drawing of the buffer asked for beyond UpdateBackBuffer's rounds: drawn and shown on the next turn of
    // the event loop (one turn queued at a time).
    void QueueBufferCatchUp();
    bool m_bufferCatchUpQueued = false;
    // Whether the pending rectangle waits for a drawing still to come: a hold gathers it, or an update that stopped
    // at its bound left it to the catch-up. A repaint asked for meanwhile joins it, and its change of shapes stays.
    bool PendingWaits() const { return !m_pendingRect.IsRectNull() && (m_bufferHolds > 0 || m_bufferCatchUpQueued); }
    platform::Brush m_handleBrush;  // cyan
    platform::Brush m_primaryBrush; // green
    platform::Brush m_lockBrush;    // the 3-D face colour when the view was made

    CFOShapeActorManager m_tracker;

    // Pointer tools.
    bool m_altDown = false;                     // Alt with the last mouse event
    bool m_eraserPressed = false;               // the eraser's press happened in this view
    CFOBaseEndObject* m_lineStartEnd = nullptr; // one reference; null: no preview
    CFOBaseEndObject* m_lineEndEnd = nullptr;   // one reference

    FOTimerMap m_timers;
    CFOCommandRouter m_router;

    // Input.
    int m_wheelRest = 0; // wheel delta not yet a whole step
    bool m_sendingContextMenu = false;
    // True while a model's notice is being handled (its parameter is then an action, or null).
    bool m_modelNotice = false;
};

// The active drawing view (the frame's, or the view last activated); null when none.
CFODrawView* FOGetActiveView();
// The frame names its active view; a destroyed view is forgotten by itself.
void FOSetActiveView(CFODrawView* pView);

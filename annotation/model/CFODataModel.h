// The annotation model: the page's shapes in drawing order (head = bottom, tail = top), each held with one reference;
// the observers (views) it tells about changes; its property objects (the canvas properties 5020 always); and the
// undo core as its second base, through which every undoable edit runs.
//
// The source is split by concern: CFODataModel.cpp (construction, observers, title, modified flag, reset and clear),
// CFODataModelShapes.cpp (the shape collection, tab numbers, drawing order, queries), CFODataModelProperties.cpp
// (property objects and canvas-property changes with undo). Canvas size, page setup and printer, page-field texts,
// hit-testing and drawing, and the page background live in sources of their own.
//
// Observers are not owned. They are told over a copy of the list, and an observer that has left the list (itself or
// another one, during an earlier update of the same round) is not called any more.
//
// Hints: 0 with the action that just ran (ActionDone, after every recorded action, undo and redo), 1000 repaint
// everything (ResetContent), 3086 the model goes away (the destructor, before any shape is released).
//
// User-interface thread only.
#pragma once

#include "annotation/model/CFOCustomDataModel.h"
#include "annotation/model/FOPageSetup.h"
#include "annotation/shapes/CFODrawShape.h"
#include "annotation/shapes/CFOTypedShapeObList.h"
#include "annotation/shapes/FOVERSION.h"
#include "platform/Archive.h"
#include "platform/GdiObjects.h"
#include "platform/Geometry.h"

#include <QIODevice>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CFOBackShape;
class CFOBaseAction;
class CFOBaseProperties;
class CFOFormProperties;
class CFOCompositeShape;
class CFOGroupShape;
class CFOMultiModelPropAction;
class CFOMultiShapePropAction;
class FODateTime;
class CFOObserver;
class CFOPortShape;
class FO_VALUE;
class QFileDevice;

class CFODataModel : public platform::SerializableObject, public CFOCustomDataModel {
    ORV_DECLARE_SERIAL(CFODataModel)

public:
    static constexpr uint32_t Schema = platform::RuntimeClass::VersionableSchema | 3;
    using ShapeList = CFOTypedShapeObList<CFODrawShape*>;

    CFODataModel();
    CFODataModel(const CFODataModel&) = delete;
    CFODataModel& operator=(const CFODataModel&) = delete;
    // Tells the observers (3086) first, while everything still exists; then releases the shapes and the form outline,
    // deletes the property objects; the undo core deletes the recorded actions last.
    ~CFODataModel() override;

    // ---- Initialisation ----
    // Calls InitModel.
    virtual void Initialize();
    // Canvas and canvas-property defaults, then both undo rings emptied.
    virtual void InitModel();

    // ---- Observers ----
    // A null observer or one already listed is ignored; otherwise appended.
    virtual void AddObserver(CFOObserver* pObserver);
    // Removes its first occurrence; nothing when absent.
    virtual void RemoveObserver(CFOObserver* pObserver);
    // Every observer's update with (this model, hint, parameter), head to tail.
    virtual void NotifyObservers(int nHint, void* pParam);
    virtual bool HasObserver(CFOObserver* pObserver) const;
    virtual void RemoveAllObservers();
    int GetObserverCount() const { return static_cast<int>(m_observers.size()); }

    // ---- Title and modified flag ----
    virtual QString GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& strTitle) { m_strTitle = strTitle; }
    // The undo rings changed: nothing here (the undo core's hook).
    void OnUndoChanged() override;
    // The document's title from the model's: an empty model title takes a non-empty document title; then, unless the
    // title is still empty, the document's title becomes the title followed by " *" while an action can be undone
    // and the title has no "*". True when the document's title was changed.
    virtual bool UpdateDocumentTitle(QString& strDocumentTitle);
    // NotifyObservers(0, action).
    void ActionDone(CFOBaseAction* pAction) override;
    virtual void SetModifiedFlag(bool bModified = true) { m_bModified = bModified ? 1 : 0; }
    virtual bool IsModified() const { return m_bModified != 0; }

    // ---- Shape collection ----
    // Appends (one reference each) the shapes not protected against deletion (1021) resp. not excluded from print
    // (1019), head to tail.
    virtual void GetDeletableShapes(CFOCompList& list) const;
    virtual void GetPrintableShapes(CFOCompList& list) const;
    // Clears the anchor mark (1011) on every shape of the list and sets it on the shape; the list's first shape.
    virtual CFODrawShape* SetMarkedShape(const CFOCompList& list, CFODrawShape* pShape);
    // The shape's model becomes this one. Nothing for null.
    virtual void AttachShape(CFODrawShape* pShape);
    // Drawing order. Each takes a shape of the list and holds its own reference while it moves it; a null shape or
    // one not in the list is ignored (false). They neither mark the model modified nor notify.
    virtual bool SendToBack(CFODrawShape* pShape);
    virtual bool BringToFront(CFODrawShape* pShape);
    virtual bool BringForward(CFODrawShape* pShape);
    virtual bool SendBackward(CFODrawShape* pShape);
    // Adds the shape through an executed and recorded add action; false for null or when the action failed.
    virtual bool AddShapeWithUndo(CFODrawShape* pShape);
    // Gives the shape the next tab number, rebuilds its area and appends it on top (the list's reference); marks the
    // model modified. False for null (and for a failure inside).
    virtual bool AddShape(CFODrawShape* pShape);
    // Every shape of the list, head to tail, gets the next tab number, also one already in the model; a shape not yet
    // in the model is named by its own type (GetUniqueName), told its ports changed and goes on top. Then the link
    // shapes record their port names and the model is marked modified. The number added (so far, when a shape
    // operation failed).
    virtual int AddShapes(const CFOCompList& list);
    // False when the shape is not in the model; else it is removed (the list's reference released, which deletes it
    // when nobody else holds it), the tab numbers above its own close up, the model is marked modified.
    virtual bool RemoveShape(CFODrawShape* pShape);
    // RemoveShape for every shape of the list that is in the model, head to tail (as RemoveShapesInTurn does it);
    // marks the model modified even when nothing was removed; the number removed.
    virtual int RemoveShapes(const CFOCompList& list);
    // RemoveShape for each listed shape that is on the page, head to tail, with the tab numbers closed up once for
    // the batch: each number left goes down by the count of removed numbers below it, which is what closing up after
    // each removal leaves while the page's numbers are distinct (when they are not, each removal closes up on its
    // own). Marks the model modified when a shape was removed; the number removed. bNumberRemoved: the removed
    // shapes also take the numbers removing them one by one leaves on them (the caller holds a reference on each).
    int RemoveShapesInTurn(const CFOCompList& list, bool bNumberRemoved = false);
    // Every shape whose tab number is greater than n loses 1; marks the model modified.
    virtual void RenumberTabOrder(int n);
    // The largest tab number, 0 for no shapes.
    virtual int GetMaxTabOrder() const;
    // The union of the link shapes' point bounds grown by their extra margin; empty when there are none.
    virtual platform::Rect GetLinksBoundRect() const;
    // The union of the point bounds of the list's shapes; empty for an empty list.
    virtual platform::Rect GetListBoundRect(const CFOCompList& list) const;
    // The link shapes of the list record the names of their end ports (empty for an end without a port).
    virtual void RecordLinkPortNames(const CFOCompList& list);
    // Whether any shape's caption (1001) resp. name (1005) equals the text exactly.
    virtual bool IsCaptionUsed(const QString& text) const;
    virtual bool IsNameUsed(const QString& text) const;
    // Empties both undo rings, releases every shape, then NotifyObservers(1000, 0).
    virtual void ResetContent();
    // Removes every shape not protected against deletion (1021) as one undoable step (a direct macro with one
    // remove-list action). Nothing is recorded when there is nothing to remove. False when nothing was removed.
    virtual bool ClearAll();
    // (right, bottom) of the union of all shapes' bounding rectangles; (0, 0) for an empty model.
    virtual platform::Point GetShapesExtent() const;

    // Not virtual.
    // The shape that held the tab number swaps numbers with the given shape and is returned; when none holds it, only
    // the model is marked modified (null).
    CFODrawShape* SetTabOrder(int nNumber, CFODrawShape* pShape);
    // 0-based position from the bottom; -1 when absent.
    int GetShapeIndex(const CFODrawShape* pShape) const;
    // The number of shapes whose visible flag (1007) is set.
    int GetSelectableShapeCount() const;
    ShapeList& GetShapes() { return m_shapes; }
    const ShapeList& GetShapes() const { return m_shapes; }
    // Whether the shape is on this page: one of its shapes, or a member of one of their groups at any depth. A member
    // is edited where it is (its points, anchors and place), like the shapes of the list.
    bool HoldsShape(const CFODrawShape* pShape) const;
    // After the shape changed its geometry: every group holding it, at any depth, fits its frame to its members again,
    // innermost first (the edit steps below run it for the shapes they change, also when undone or redone). The old
    // and new frames of those groups join the repaint area of the action that is reported next (ActionDone).
    void FitGroupsAround(const CFODrawShape* pShape);
    // The same for a change that no action records (a text box growing while its text is typed): the old and new
    // frames are returned for the caller to repaint (empty when no group holds the shape).
    platform::Rect RefitGroupsAround(const CFODrawShape* pShape);
    // The same for a change over many shapes that no action records (a restyle of the selection): each group holding
    // one of them, at any depth, fits once, inner groups first, as under a GroupFitBatch; the outermost ones' old and
    // new frames are returned for the caller to repaint (inside an open batch they fit when it closes).
    platform::Rect RefitGroupsAround(const std::vector<CFODrawShape*>& shapes);
    // Gathers the group fits of one step over many shapes (a property change over a group's members, its undo and
    // its redo). While one is open (they nest), FitGroupsAround only notes the groups holding each shape, found in
    // one walk of the page's groups for the whole step; when the last one closes, each noted group fits its frame once,
    // inner groups before the groups holding them. The frames end as FitGroupsAround leaves them shape by shape, and
    // the outermost groups' old and new frames join the repaint area the same way. A null model gathers nothing.
    class GroupFitBatch {
    public:
        explicit GroupFitBatch(CFODataModel* pModel);
        ~GroupFitBatch();
        GroupFitBatch(const GroupFitBatch&) = delete;
        GroupFitBatch& operator=(const GroupFitBatch&) = delete;

    private:
        CFODataModel* m_pModel;
    };
    // While one is open (they nest), AddShape leaves the link shapes' port names to the close of the last: they are
    // recorded once for the page, as the AddShape of each shape added meanwhile would have left them.
    class PortNamesBatch {
    public:
        explicit PortNamesBatch(CFODataModel* pModel);
        ~PortNamesBatch();
        PortNamesBatch(const PortNamesBatch&) = delete;
        PortNamesBatch& operator=(const PortNamesBatch&) = delete;

    private:
        CFODataModel* m_pModel;
    };
    // Adds the members of the page's groups, at any depth, to the set (one walk of the groups).
    void CollectGroupMembers(std::unordered_set<const CFODrawShape*>& members) const;
    int GetShapeCount() const { return m_shapes.GetCount(); }
    // The form outline shape: four points that follow the canvas corners; never in the shape list.
    CFODrawShape* GetFormShape() const { return m_pFormShape; }

    // ---- Property objects ----
    virtual void RemoveAllProperties();
    // True as soon as one property object takes the value; false when none does.
    virtual bool SetPropertyValue(int nPropId, const FO_VALUE& value);
    // The value of the first property object that holds the property; false when none does.
    virtual bool GetPropertyValue(FO_VALUE& value, int nPropId) const;
    // Changes a canvas property through an executed and recorded model-property action, marks the model modified and
    // returns the action (the core's). Null when nothing was recorded: the value is already there, or no property
    // object holds the property. A value that the property's range rule ignores is recorded as a step that changes
    // nothing.
    virtual CFOMultiModelPropAction* SetModelPropertyWithUndo(const FO_VALUE& value, int nPropId);
    // A new, empty model-property action for this model, owned by the caller.
    virtual CFOMultiModelPropAction* CreateModelPropertyAction();
    CFOMultiModelPropAction* SetModelBoolProperty(bool bValue, int nPropId);
    CFOMultiModelPropAction* SetModelStringProperty(const QString& strValue, int nPropId);
    CFOMultiModelPropAction* SetModelIntProperty(int32_t nValue, int nPropId);
    CFOMultiModelPropAction* SetModelColorProperty(platform::COLORREF crValue, int nPropId);
    // A copy of the object unless its id is present (false); marks the model modified.
    virtual bool AddProperties(const CFOBaseProperties& props);
    // As AddProperties, the object always taken (dropped when its id is present); the modified flag untouched.
    virtual bool AddPropertiesTake(std::unique_ptr<CFOBaseProperties> pProps);
    // Deletes the last object with that id; false when none has it.
    virtual bool RemoveProperties(int nId);
    // The first object with that id, or null.
    virtual CFOBaseProperties* FindProperties(int nId) const;
    // The canvas properties (5020), or null.
    CFOFormProperties* GetFormProperties() const;
    int GetPropertiesCount() const { return static_cast<int>(m_properties.size()); }

    // ---- Canvas size, page setup and printer (CFODataModelPage.cpp) ----
    // The canvas is always anchored at (0, 0). Its width and height are kept within 0..platform::MaxCoordinate (the
    // record's reader refuses a canvas past that bound) and the page rectangle never gets a width or height below 1,
    // so that the page counts can divide by them.
    virtual platform::Rect GetFormRect() const { return m_rcForm; }
    virtual platform::Size GetFormSize() const { return m_rcForm.GetSize(); }
    // The canvas becomes (0, 0, |width|, |height|) of the rectangle, each held to the coordinate bound.
    virtual void SetFormRect(const platform::Rect& rect);
    virtual void ResizeCanvas(const platform::Rect& rect) { SetFormRect(rect); }
    // Right := left + width, bottom := top + height (negative sizes count as 0, larger ones as the coordinate bound).
    virtual void SetFormSize(int cx, int cy);
    // Sizes in millimetres converted with the screen's resolution (halves away from zero), then SetFormRect.
    virtual void SetFormSizeMillimetres(float fWidth, float fHeight);
    // SetFormRect, the canvas caption (2020), then the model is marked modified.
    virtual void SetFormRectAndCaption(const platform::Rect& rect, const QString& strCaption);
    // Replaces (and deletes) the page background; the new one (owned from now on) draws for this model. Null: nothing.
    virtual void SetBackShape(CFOBackShape* pShape);
    // The page background, made on first use.
    CFOBackShape* GetBackShape();
    virtual platform::Rect GetPageRect() const { return m_rcPage; }
    // Stores the page rectangle; a rectangle with a width or height below 1 is refused (false).
    virtual bool SetPageRect(const platform::Rect& rect);
    // The printable page in screen pixels: paper less the printer's and the page setup's margins; (0, 0, 767, 1059)
    // when nothing is left of it or nothing is known of the paper.
    virtual platform::Rect ComputePageRect();
    // Pages across := canvas width / page width, pages down likewise; each returns the new count.
    virtual int UpdatePagesAcross();
    virtual int UpdatePagesDown();
    // Counts are held to 1..platform::MaxCoordinate (a page is at least one unit wide, the canvas at most the bound).
    virtual void SetPagesAcross(int n);
    virtual void SetPagesDown(int n);
    int GetPagesAcross() const { return m_nPagesAcross; }
    int GetPagesDown() const { return m_nPagesDown; }
    // Page-count mode on, the counts stored, the canvas sized in whole pages.
    virtual void SetPageCounts(int nAcross, int nDown);
    // The page recomputed; in page-count mode (outside form mode) the canvas follows in whole pages.
    virtual void UpdatePageRect();
    virtual bool IsFormMode() const { return m_nFormMode != 0; }
    // Form mode on or off; the form display flags and the colour around the canvas are reset either way.
    virtual void SetFormMode(bool bFormMode);
    virtual bool IsPageCountMode() const { return m_bPageCountMode != 0; }
    virtual void SetPageCountMode(bool bOn) { m_bPageCountMode = bOn ? 1 : 0; }
    virtual bool IsFormFrame() const { return m_bFormFrame != 0; }
    virtual void SetFormFrame(bool bOn) { m_bFormFrame = bOn ? 1 : 0; }
    virtual bool IsTabOrderMarks() const { return m_bTabOrderMarks != 0; }
    void SetTabOrderMarks(bool bOn) { m_bTabOrderMarks = bOn ? 1 : 0; }
    virtual void SetPageTotal(int n) { m_nPageTotal = n; }
    virtual void SetPageNumber(int n) { m_nPageNumber = n; }
    int GetPageTotal() const { return m_nPageTotal; }
    int GetPageNumber() const { return m_nPageNumber; }

    // ---- Page-field texts for headers and footers, each a new string (CFODataModelPageTexts.cpp) ----
    // "%u" of the page number.
    virtual QString GetPageNumberText() const;
    // The language's "Page", a blank and "%u" of the page number.
    virtual QString GetPageNameText() const;
    // The language's "Total", a blank and "%u" of the page total.
    virtual QString GetPageTotalText() const;
    // "%u:%u:%u" of hour, minute and second of the local time now; a number that cannot be had reads 4294967295.
    virtual QString GetTimeText() const;
    // "%u/%u/%u" of year, month and day of the local date now (both the same).
    virtual QString GetDateText() const;
    virtual QString GetDateText2() const;
    // The language's "File", "File Extension" and "File and Ext".
    virtual QString GetFileText() const;
    virtual QString GetFileExtText() const;
    virtual QString GetFileAndExtText() const;
    // The template with its field codes replaced: &p page number, &n page name, &P page total, &t time, &d and &D
    // date, &f file, &e file extension and && a single '&'; '&' before any other character gives that character,
    // and a '&' that ends the template stays as it is.
    virtual QString ExpandTemplate(const QString& strTemplate) const;
    // The options the page background reads.
    bool IsCanvasFont() const { return m_bCanvasFont != 0; }
    void SetCanvasFont(bool bOn) { m_bCanvasFont = bOn ? 1 : 0; }
    bool IsPageShadow() const { return m_bPageShadow != 0; }
    void SetPageShadow(bool bOn) { m_bPageShadow = bOn ? 1 : 0; }
    // Nothing sets it; it stays 0, so the page background never draws its form-selection frame.
    bool IsFormSelected() const { return m_bFormSelected != 0; }

    // Page setup from the application's default printer (no printer: no blocks, no unit).
    virtual void InitPageSetup();
    virtual platform::Rect GetMargins() const { return m_pageSetup.margins; }
    virtual void SetMargins(const platform::Rect& rect) { m_pageSetup.margins = rect; }
    // 8 (hundredths of a millimetre), 4 (thousandths of an inch) or 0, from the flags.
    int GetUnitScaleMode() const { return FOUnitModeOfFlags(m_pageSetup.flags); }
    // Converts the paper size and the margins to the mode and stores it in the flags; the previous mode.
    int SetUnitScaleMode(int nMode);
    // A length from one unit mode to another, truncated toward zero.
    static int ConvertMeasure(int nValue, int nFrom, int nTo);
    // A new paper code (with printer settings only); the page rectangle is not recomputed. True.
    virtual bool SetPaperSize(int nPaperCode);
    // Portrait (1) or landscape (2), with printer settings only; the paper size follows. True.
    virtual bool SetOrientation(int nOrientation);
    // Whether the model's printer is installed.
    virtual bool HasPrinter() const;
    // The application's printer becomes the model's.
    virtual void ApplyPrinterToApp();
    // The model's printer becomes the application's (when the application has one).
    void UpdatePrinterSettings();
    // Copies of the model's printer blocks into the block's.
    virtual void GetPrinterHandles(FOPageSetup& block) const;
    // ValidatePrinter first (a replaced printer marks the model modified), then a copy of the page setup.
    void GetPageSetup(FOPageSetup& block);
    void SetPageSetup(const FOPageSetup& block);
    // The page setup as it stands (no validation), for the record.
    const FOPageSetup& GetPageSetupBlock() const { return m_pageSetup; }
    // 1 when the printer is installed (or the application has none to replace it with); else the model takes the
    // application's printer, keeping its own paper and orientation, and 0.
    virtual int ValidatePrinter();
    // The unit and paper size a settings block describes; false without a block or without paper information.
    static bool GetPaperSizeFromDevMode(const std::vector<uint8_t>& devMode, int& nUnit, platform::Point& size);
    // Lengths of a unit code (1 pixels, 2 tenths mm, 3 hundredths mm, 4 hundredths inch, 5 thousandths inch, else
    // twips) to screen pixels; codes 7 and 8 convert nothing (false).
    static bool MeasureToPixels(int nCode, int64_t& cx, int64_t& cy);
    // InitModel's canvas part: the page from the printer, the canvas and the canvas-property defaults of the page
    // layout or of form mode, the caption "Caption" and margins of 14.
    void InitCanvasAndPage();
    // The page setup a new model starts with: the application's printer, its paper and unit.
    static FOPageSetup InitialPageSetup();

    // ---- Hit-testing and drawing (CFODataModelDraw.cpp) ----
    // The top-most visible, selectable shape whose hit area (the first or the second; text shapes always the first)
    // is hit within 8 units of the point; null when none. A hit group answers its top-most member hit at the point
    // when that member is not locked.
    virtual CFODrawShape* FindShapeAt(int x, int y, int nArea);
    // FindShapeAt with the first area, a hit group answering for itself.
    CFODrawShape* FindShapeAtTopLevel(int x, int y);
    // The group's top-most visible member whose first area is hit at the point (locked or not); null when none.
    static CFODrawShape* FindGroupMemberAt(CFOGroupShape* pGroup, int x, int y);
    // The top-most visible, selectable shape whose point bounds grown by 10 contain the point.
    virtual CFODrawShape* FindShapeNear(int x, int y);
    // The top-most visible shape whose first hit area is hit (selection protection not tested).
    virtual CFODrawShape* FindPlainShapeAt(int x, int y);
    // The port at the point of the top-most visible, selectable ports shape under it.
    virtual CFOPortShape* FindPortAt(const platform::Point& point);
    // Snaps the point to a point of the top-most visible shape near it (the excluded shapes skipped unless bAll).
    virtual bool SnapToShapePoint(const CFOCompList* pExcluded, platform::Point& ptSnapped,
                                  const platform::Point& point, bool bAll);
    // The nearest port within the radius (on equal distances the later one).
    virtual CFOPortShape* FindPortNear(int x, int y, int nRadius);
    // Whether the top-left or bottom-right corner of any shape's bounds lies in the rectangle.
    virtual bool HasShapeCornerInRect(const platform::Rect& rect) const;
    virtual platform::Rect NormalizeRect(const platform::Rect& rect) const;
    // The canvas drawn into a new screen-size image: white, the background, every shape. False when no image of the
    // canvas size can be made (the image is then null).
    virtual bool RenderToBitmap(QImage& bitmap);
    // Fills the rectangle with the colour and draws the picture in it: unscaled and centred when it is smaller in
    // both directions, else fitted keeping its aspect ratio and centred.
    virtual void DrawPictureInRect(platform::DeviceContext* pDC, const platform::Rect& rect, const QImage* pBitmap,
                                   platform::COLORREF crBack);
    // The shapes meeting the clip, bottom first (printing skips those not to be printed).
    virtual void Draw(platform::DeviceContext* pDC, const platform::Rect& rcClip);
    virtual void DrawShapes(platform::DeviceContext* pDC, const platform::Rect& rcClip);
    // Every shape, no clip and no print test.
    virtual void DrawAll(platform::DeviceContext* pDC);
    // The shape's tab-mark flag from design mode and the tab-order marks option.
    virtual void PrepareShapeDraw(CFODrawShape* pShape);
    virtual void DrawTabOrders(platform::DeviceContext* pDC, const platform::Rect& rcClip);
    // The page background draws for this model.
    virtual void DrawBackground(platform::DeviceContext* pDC, const platform::Rect& rect);

    // ---- Edit primitives, names and captions, default font, ports and links (CFODataModelEdit.cpp) ----
    // The steps the move, resize and point-edit actions run. Each marks the model modified when it did its work. Those
    // that say "in the model" do nothing and return false for a shape that is not on the page (HoldsShape: in the shape
    // list, or a member of one of its groups at any depth). A text shape
    // re-places what is attached to it after a geometric change. A failure inside a step (an exception) ends the
    // operation with false (0), the steps already done left in place.
    // Offset, area rebuilt, reference rectangle := bounds, tracking copies reset. In the model.
    virtual bool OffsetShape(CFODrawShape* pShape, int dx, int dy);
    // Every shape of the list (no membership test); 0 at once for (0, 0); the number of shapes moved.
    virtual int OffsetShapes(const CFOCompList& list, int dx, int dy);
    // Shortens a move (never lengthens or turns it) to the step that the shape, or every shape of the list, takes
    // whole at the coordinate bound, the members of a group at any depth included: each stops at the bound by itself,
    // so a longer step would move them by different amounts and its negation could not put them back. The move
    // actions record the step they apply this way.
    static void LimitMoveOffset(const CFODrawShape& shape, int& dx, int& dy);
    static void LimitMoveOffset(const CFOCompList& list, int& dx, int& dy);
    // The shape's point moved, tracking copies reset. In the model; false when the shape refused the point.
    virtual bool MoveShapePoint(CFODrawShape* pShape, int nIndex, int dx, int dy);
    // Control handle moves, in the model. Note the crossing: OffsetShapeHandle5 moves the shape's handle 5 and
    // OffsetShapeHandle4 its handle 4; the action classes call them in the order 1, 2, 3, 5, 4.
    virtual bool OffsetShapeHandle1(CFODrawShape* pShape, int dx, int dy);
    virtual bool OffsetShapeHandle2(CFODrawShape* pShape, int dx, int dy);
    virtual bool OffsetShapeHandle3(CFODrawShape* pShape, int dx, int dy);
    virtual bool OffsetShapeHandle5(CFODrawShape* pShape, int dx, int dy);
    virtual bool OffsetShapeHandle4(CFODrawShape* pShape, int dx, int dy);
    // The fixed point of a scale: 0 left-top, 1 centre-top, 2 right-top, 3 right-centre, 4 right-bottom,
    // 5 centre-bottom, 6 left-bottom, 7 left-centre, any other code the centre (integer halves).
    static platform::Point AnchorOfRect(const platform::Rect& rect, unsigned nAnchor);
    // Scales about the anchor of each shape's own bounding rectangle; false at once for factors (1, 1).
    virtual bool ScaleShapes(const CFOCompList& list, double sx, double sy, unsigned nAnchor);
    // The same for one shape (no membership test). False, the shape unchanged, when the scale would take a point of
    // the shape, of a port or of a group's member past the coordinate bound.
    virtual bool ScaleShape(CFODrawShape* pShape, double sx, double sy, unsigned nAnchor);
    // Rotates each shape (tenths of a degree) about the centre of its first hit area's bounds and moves it back so
    // that centre stays; false at once for angle 0.
    virtual bool RotateShapes(const CFOCompList& list, int nAngle);
    // Rotates about (x, y), then moves the shape so its centre stays; false at once for angle 0.
    virtual bool RotateShape(CFODrawShape* pShape, double x, double y, int nAngle);
    // The rectangle becomes the shape's position rectangle and reference rectangle. In the model.
    virtual bool SetShapeRefRect(CFODrawShape* pShape, const platform::Rect& rect, double a, double b);
    // The shape's reference rectangle := its bounds; the canvas resized; the form outline follows the corners.
    virtual bool ResizeForm(CFODrawShape* pShape, const platform::Rect& rect);
    virtual bool ResizeFormAndCaption(CFODrawShape* pShape, const QString& strCaption, const platform::Rect& rect);
    // The shape's text (1036) and fill (1041) colours, and the canvas's caption text (2036) and background (2050).
    virtual bool SetShapeAndCanvasColours(CFODrawShape* pShape, platform::COLORREF crFill, platform::COLORREF crText);

    // Changes a property of the listed shapes as one executed and recorded step (one child per shape whose value
    // differs, also where the shape lacks the property or its range rule ignores the value), marks the model modified
    // and returns the action (the undo core's). A change that finds every shape at the value is still recorded, as an
    // empty step.
    virtual CFOMultiShapePropAction* SetShapesPropertyWithUndo(const CFOCompList& list, const FO_VALUE& value,
                                                               int nPropId);
    // A new, empty shape-property action for this model, owned by the caller, who fills and executes it.
    virtual CFOMultiShapePropAction* CreatePropertyAction();
    CFOMultiShapePropAction* SetShapesBoolProperty(const CFOCompList& list, bool bValue, int nPropId);
    CFOMultiShapePropAction* SetShapesStringProperty(const CFOCompList& list, const QString& strValue, int nPropId);
    CFOMultiShapePropAction* SetShapesIntProperty(const CFOCompList& list, int32_t nValue, int nPropId);
    CFOMultiShapePropAction* SetShapesIntProperty2(const CFOCompList& list, int32_t nValue, int nPropId);
    CFOMultiShapePropAction* SetShapesFloatProperty(const CFOCompList& list, float fValue, int nPropId);
    CFOMultiShapePropAction* SetShapesDoubleProperty(const CFOCompList& list, double dValue, int nPropId);
    CFOMultiShapePropAction* SetShapesDateTimeProperty(const CFOCompList& list, const FODateTime& dtValue, int nPropId);
    CFOMultiShapePropAction* SetShapesColorProperty(const CFOCompList& list, platform::COLORREF crValue, int nPropId);
    CFOMultiShapePropAction* SetShapesDWordProperty(const CFOCompList& list, uint32_t dwValue, int nPropId);
    // The canvas-property setters of the other kinds (see SetModelPropertyWithUndo).
    CFOMultiModelPropAction* SetModelIntProperty2(int32_t nValue, int nPropId);
    CFOMultiModelPropAction* SetModelFloatProperty(float fValue, int nPropId);
    CFOMultiModelPropAction* SetModelDoubleProperty(double dValue, int nPropId);
    CFOMultiModelPropAction* SetModelDateTimeProperty(const FODateTime& dtValue, int nPropId);
    CFOMultiModelPropAction* SetModelDWordProperty(uint32_t dwValue, int nPropId);

    // No undo: the shape's property objects take the value, the shape re-applies cursor and line ends. Null: nothing.
    virtual void SetShapeValueDirect(CFODrawShape* pShape, int nPropId, const FO_VALUE& value);
    // A copy of the shape's value; an empty value for a null shape.
    virtual FO_VALUE GetShapeValue(CFODrawShape* pShape, int nPropId);
    // The canvas properties' design mode (2022).
    void SetDesignMode(bool bDesign);

    // Names (1005) and captions (1001) of new shapes: the type's prefix or caption, numbered "<prefix><n>" with the
    // smallest n from 1 not in use when numbering is on (type 7 captions are never numbered).
    virtual QString GetUniqueName(int nType);
    virtual QString GetUniqueCaption(int nType);
    bool IsNameNumbering() const { return m_bNameNumbering != 0; }
    void SetNameNumbering(bool bOn) { m_bNameNumbering = bOn ? 1 : 0; }
    bool IsCaptionNumbering() const { return m_bCaptionNumbering != 0; }
    void SetCaptionNumbering(bool bOn) { m_bCaptionNumbering = bOn ? 1 : 0; }
    bool IsKeepInside() const { return m_bKeepInside != 0; }
    void SetKeepInside(bool bOn) { m_bKeepInside = bOn ? 1 : 0; }

    // Default font of the model (not virtual). Each setter drops the cached font first.
    const platform::Font& GetFont(platform::DeviceContext* pDC);
    platform::Font CreateFont(platform::DeviceContext* pDC) const;
    void SetFontFace(const QString* pFace);
    // Sizes below 2 are ignored.
    void SetFontPointSize(int nPoints, platform::DeviceContext* pDC);
    void SetFontHeight(int nHeight, platform::DeviceContext* pDC);
    // Only 0..1000.
    void SetFontWeight(int nWeight);
    void SetFontColor(platform::COLORREF crColor);
    void SetFontItalic(bool bOn);
    void SetFontUnderline(bool bOn);
    void SetFontStrikeOut(bool bOn);
    void ReleaseFont();
    QString GetFontFace() const { return m_strFontFace; }
    int GetFontPointSize() const { return m_nFontPointSize; }
    int GetFontHeight() const { return m_nFontHeight; }
    int GetFontWeight() const { return m_nFontWeight; }
    platform::COLORREF GetFontColor() const { return m_crFont; }

    // Keeps a moved or pasted list inside the canvas (keep-inside option, outside form mode) by correcting the offset
    // in place; true when the move may go ahead.
    virtual bool AdjustPasteOffset(const CFOCompList& list, int& dx, int& dy);
    // Ports and links (the link makers and bookkeeping are in CFODataModelLinks.cpp). FixupLinks connects the list's
    // link shapes to the list's ports of the names they recorded.
    virtual void CollectPorts(CFOCompList& target, const CFOCompList& shapes);
    virtual void CollectPortsOfList(const CFOCompList& shapes, CFOCompList& target);
    virtual CFOPortShape* FindPortByName(const CFOCompList& ports, const QString& strName);
    virtual CFOPortShape* FindPortAtPoint(const platform::Point& point);
    virtual void FixupLinks(const CFOCompList& list);
    // Connects every link of the model whose recorded start (end) port name is the port's name to it at that end, then
    // the port's links follow it.
    virtual void RelinkToShape(CFOPortShape* pPort);
    virtual void NotifyPortsChanged(const CFOCompList& list);
    // After a paste: reconnects the pasted link shapes to the pasted ports they named when copied (an end whose port
    // was not pasted comes free), lays their routes again and answers the list's count.
    virtual int RelinkPastedShapes(const CFOCompList& list);
    // Each pasted shape's paste hook; no shape class of this system has one, so this is a hook for derived models.
    virtual void OnShapesPasted(const CFOCompList& list);

    // ---- Record, copy and files (CFODataModelRecord.cpp) ----
    // Stores the model record, or loads one. A load reads into a fresh model first and takes its contents only when
    // the whole record was read and checked, so a failed load (archive exception) leaves this model as it was. A
    // loaded record always has its canvas (5020) properties, and a page model's its page properties (5030).
    void Serialize(platform::Archive& ar) override;
    // The page-setup record: printer names and settings blocks as size-checked byte blobs, flags, paper, margins.
    virtual void SerializePageSetup(platform::Archive& ar);
    // A new model of this class with this one's contents (CopyFrom).
    virtual CFODataModel* Clone() const;
    // Takes the source's settings, copies of its property objects and clones of its shapes (tab numbers 1..n).
    void CopyFrom(const CFODataModel& source);
    // Writes the record through OpenFile and ReleaseFile: the target is replaced only when all was written. A file
    // that cannot be opened gives false before the file path changes; once it is open the file path is the name.
    virtual bool SaveToFile(const QString& strFileName);
    // Reads a record through the bounded file reader; an empty file is success with nothing read. On failure the
    // model, its file path included, is unchanged.
    virtual bool LoadFromFile(const QString& strFileName);
    // Finishes a file opened by OpenFile and deletes the file object: a file being written is committed, or discarded
    // when bAbort is set (the target then stays as it was); a file being read is closed. False when the file was
    // aborted or the commit failed.
    virtual bool ReleaseFile(QFileDevice* pFile, bool bAbort);
    // A new file object opened for the mode, owned by the caller until ReleaseFile: writing goes to a temporary file
    // that replaces the target only when it is released without abort; reading opens the file itself. Null when it
    // cannot be opened (the object is then deleted).
    static QFileDevice* OpenFile(const QString& strFileName, QIODevice::OpenMode mode);
    QString GetFilePath() const { return m_strFilePath; }
    // Longest accepted length of a printer block in a record.
    static constexpr uint32_t kMaxPrinterBlock = 1u << 20;

    // ---- Creation by type number and from drawn points (CFODataModelCreate.cpp, CFODataModelFromData.cpp) ----
    // A new shape of the kit type, not attached and not in the shape list, holding one reference for the caller; null
    // for type 0, for a type this build makes no shape of, and for a picture type without a loadable file. A rectangle
    // that is empty, or at most 10 wide and under 20 high, is replaced by the type's default box around its given
    // left and top (pushed into the canvas when the keep-inside option is set); otherwise the normalised rectangle is
    // used. The shape gets the unique caption (1001) and then the unique name (1005) of its own type (1006). The item
    // (the tool-box item of a drop) is not used here. The viewer's model replaces this for its own types.
    virtual CFODrawShape* DoCreateShapeByType(int nType, const platform::Rect& rect, const QString& strFile,
                                              void* pItem);
    // DoCreateShapeByType, then attached and added as one undoable step; the model is marked modified in every case.
    // True when a shape was added.
    virtual bool CreateShape(int nType, const platform::Rect& rect, const QString& strText);
    // The stems of unique names and captions of a type: the type text with a trailing "%u" cut off, "Custom" for a
    // type without a text of its own. Both come from the program's own texts, not from the language file, so that a
    // stored name or caption does not depend on the language chosen; name stems are in upper case. Both depend only
    // on the type.
    virtual QString GetTypeNamePrefix(int nType) const;
    virtual QString GetTypeCaption(int nType) const;
    // Shapes made from the points a tool gathered, each added as one undoable step (caption and name of the given
    // type; the shape's own type property is its class's). Input that gives no drawable shape is refused with nothing
    // added, nothing recorded and the modified flag untouched (false): every one of them needs two points or more
    // (one point draws nothing); a null point pointer or a negative count is refused. The arrow flag gives the end a
    // solid arrow head (3).
    virtual bool CreateLine(int nType, const platform::Point* pPoints, int nCount, bool bArrow);
    virtual bool CreateLineShape(int nType, const CFODrawShape::PointArray& points, bool bArrow);
    virtual bool CreateFreeLine(int nType, const CFODrawShape::PointArray& points, bool bArrow);
    // The brush style first (styles other than 0 and 1 draw with line width 1), the half-width after the name.
    virtual bool CreatePaintLine(int nType, int nBrushStyle, const CFODrawShape::PointArray& points, int nHalfWidth);
    // The polygon, the bezier line and the closed bezier from their points, each added as one undoable step like the
    // line makers (refused the same way); only the bezier line takes the arrow flag.
    virtual bool CreatePolygon(int nType, const CFODrawShape::PointArray& points);
    virtual bool CreateBezierLine(int nType, const CFODrawShape::PointArray& points, bool bArrow);
    virtual bool CreateCloseBezier(int nType, const CFODrawShape::PointArray& points);
    // A dimension line from the first to the second point with extension lines of the length, added as one
    // undoable step (caption and name of the type); the arrow flag gives both ends a solid arrow head.
    virtual void CreateDimLine(int nType, const platform::Point& ptFirst, const platform::Point& ptSecond,
                               int nExtension, bool bArrow);
    // A port at (x, y) added as one undoable step: the caption of the type, no unique name (the port keeps its own
    // random one); the model is marked modified.
    virtual void CreatePort(int nType, int x, int y);

    // An empty composite over the rectangle, returned with one reference for the caller: not named, not added.
    virtual CFOCompositeShape* CreateEmptyComposite(const platform::Rect& rect);
    // A composite over the rectangle with the type number (1006), its members loaded from the file when one is named
    // (a member-list record); returned with one reference for the caller, not named, not added. There are no program
    // resources of groups here: a resource number loads nothing. A file that cannot be read leaves it empty.
    virtual CFOCompositeShape* CreateComposite(int nType, const platform::Rect& rect, const QString& strFile,
                                               int nResource);
    // CreateComposite, then a port at every relative position (x, y) of the frame, the caption and name of the type,
    // fitted to the rectangle (or, for a rectangle too small to draw, the composite's own size centred on its left
    // and top; the caller's rectangle is normalised) and added as one undoable step.
    virtual void CreateCompositeWithPorts(int nType, platform::Rect& rect, const std::vector<QPointF>& positions,
                                          const QString& strFile, int nResource);
    // A grid of the rows and columns over the rectangle (a rectangle too small to draw gets the default 200 x 150
    // centred on its left and top), the three layout values kept; caption and name of the type; one undoable step.
    virtual void CreateGrid(int nType, const platform::Rect& rect, int nRows, int nColumns, int nLayout1, int nLayout2,
                            int nLayout3);
    // A link of type 91 (straight), 92 (up-right), 93 (corner) or 94 (bezier) along the route, connected from the
    // start port to the end port (either may be null), named by the type, no caption; mode 1 gives the end a solid
    // arrow head, mode 2 both ends. Added with its connections as one undoable step. Any other type does nothing.
    virtual void CreateLink(int nType, const CFODrawShape::PointArray& route, CFOPortShape* pStartPort,
                            CFOPortShape* pEndPort, int nMode);

    // ---- Groups and ports ----
    // Moves the shapes of the list, head to tail, out of the model into the group, names and captions the group by
    // its own type and adds it on top (AddShape: no undo step). False for an empty list or a null group.
    virtual bool GroupShapes(const CFOCompList& list, CFOGroupShape* pGroup);
    // Takes the group out of the model and adds its members back, in the group's order (AddShape: no undo step). A
    // group without members: true and nothing else; false for null.
    virtual bool UngroupShape(CFOGroupShape* pGroup);
    // The visible flag (1007) of every port of every shape with ports.
    virtual void ShowAllPorts(bool bShow);

protected:
    // Moves the node of the shape to where insert puts it, the shape held by this operation meanwhile.
    template <class Insert> bool MoveShapeNode(CFODrawShape* pShape, Insert insert);
    int GetTabOrderOf(const CFODrawShape* pShape) const;
    void SetTabOrderOf(CFODrawShape* pShape, int nNumber);
    // After a batch left the page: each number left goes down by the count of the removed numbers below it.
    void CloseUpTabNumbers(std::vector<int> removedTabs);
    // The removed shapes (distinct numbers, in the order they left, tabs their numbers then) take the numbers that
    // removing them one by one leaves on them.
    void NumberAsRemovedInTurn(const std::vector<CFODrawShape*>& removed, const std::vector<int>& tabs);
    // Appends a shape that is not listed yet at the top of the drawing order with the next tab number (the largest
    // plus one), keeping that largest number known, so that adding and loading stay linear.
    void AppendNumbered(CFODrawShape* pShape);

    // Fields in the model's order (those of the record, page setup and drawing are used by their own sources).
    CFODrawShape* m_pFormShape = nullptr; // one reference
    QString m_strFilePath;
    int32_t m_nPageTotal = 1;
    int32_t m_nPageNumber = 0;
    QString m_strTitle;
    std::vector<CFOObserver*> m_observers; // not owned
    int32_t m_bModified = 0;
    platform::Rect m_rcForm;
    int32_t m_bFormSelected = 0;
    platform::Rect m_rcPage;
    int32_t m_nFormMode = 0;
    int32_t m_bFormFrame = 1;
    std::vector<std::unique_ptr<CFOBaseProperties>> m_properties;
    ShapeList m_shapes; // indexed: "is this shape in the model" needs no walk
    // The old and new frames of the groups FitGroupsAround fitted again since the last reported action.
    platform::Rect m_rcGroupsFitted;
    // Notes the groups holding the shape for the open GroupFitBatch; fits them when the last batch closes.
    void NoteGroupsAround(const CFODrawShape* pShape);
    void FitNotedGroups();
    // The holder of every member of the page's groups, at any depth, as RefitGroupsAround finds it: the first on a
    // walk of the page, each group's members in order, a member group's members before the next member.
    void MapGroupHolders();
    struct PendingGroupFits {
        int nOpen = 0;
        bool bHoldersMapped = false;
        // Member to holder; a group of the page that no group before it holds maps to null.
        std::unordered_map<const CFODrawShape*, CFOGroupShape*> holders;
        std::unordered_set<const CFOGroupShape*> noted;
        std::vector<CFOGroupShape*> groups; // noted, in the order noted
        // The outermost noted groups: where each was when first noted, and its extra margin then.
        struct Outermost {
            CFOGroupShape* pGroup;
            platform::Rect rcBefore;
            int nMargin;
        };
        std::vector<Outermost> outermost;
    };
    PendingGroupFits m_groupFits;
    // The largest tab number of the listed shapes, as last walked or kept by AppendNumbered. It holds while neither
    // the list (its change count) nor any tab number (the style records' epoch) changed since.
    struct KnownMaxTabOrder {
        int nMax = 0;
        uint64_t nListChanges = 0;
        uint64_t nTabEpoch = 0;
        bool bKnown = false;
    };
    mutable KnownMaxTabOrder m_maxTabOrder;
    // The open PortNamesBatch scopes, and whether a shape was added in them.
    int m_nPortNamesHeld = 0;
    bool m_bPortNamesPending = false;
    // The page background (a CFOBackShape), owned; made and used by the background and drawing code.
    std::unique_ptr<platform::SerializableObject> m_pBackShape;
    QString m_strTexts[6];
    QString m_strFontFace;
    int32_t m_nFontPointSize = 10;
    int32_t m_nFontHeight = 0;
    platform::COLORREF m_crFont = 0;
    int32_t m_nFontWeight = 400;
    int32_t m_bFontItalic = 0;
    int32_t m_bFontUnderline = 0;
    int32_t m_bFontStrikeOut = 0;
    int32_t m_nPagesAcross = 1;
    int32_t m_nPagesDown = 1;
    int32_t m_nOptionA = 1;
    int32_t m_bCanvasFont = 1;
    int32_t m_bTabOrderMarks = 1;
    int32_t m_bPageCountMode = 0;
    int32_t m_bPageShadow = 1;
    int32_t m_bKeepInside = 0;
    int32_t m_bCaptionNumbering = 0;
    int32_t m_bNameNumbering = 0;
    FOVERSION m_version;

    // ---- Page setup (CFODataModelPage.cpp) ----
    FOPageSetup m_pageSetup = InitialPageSetup();

    // ---- Default font (CFODataModelEdit.cpp) ----
    std::unique_ptr<platform::Font> m_pFont; // the cached font, made on first use

    // ---- Record helpers (CFODataModelRecord.cpp) ----
    void StoreRecord(platform::Archive& ar);
    // Reads a whole record into this model, which must be a fresh one (loading is staged through one).
    void ReadRecordIntoFresh(platform::Archive& ar);
    // Takes the record's contents from a model that has just read one: settings, property objects, page setup, and
    // its shapes appended after this model's own.
    void TakeLoadedRecord(CFODataModel& loaded);
    // The fields the model record stores (version, options, texts, form, font, switches), copied as they are; the
    // one copy of them that loading and CopyFrom share, so a new field is added in one place.
    void CopyRecordFields(const CFODataModel& source);
};

// The viewer's page model: the one page (number 1000) that holds all annotation of the presented picture. It is the
// kit's page model with the viewer's own shape types, its default sizes for a click, the marker labels, unique names
// compared without regard to case, its own page background (OBackShape) and the ink hook.
//
// Design notes:
// - Shapes are not attached to the model (AttachShape does nothing) and drawing does not attach them either; a shape
//   added to the model is told the active view instead (SetActiveView), so that it knows the window that shows it.
// - The viewer's own types: 2 the text box (OTextShape), 6500 and 6600 the numbered markers (CRectNumberShape,
//   CEllipseNumberShape). Creating a marker takes the next label from the core's counters.
// - Tablet ink: the page holds its ink strokes (CInkStrokes, written by the view's ink overlay); Draw draws them over
//   the shapes. Ink is never stored, so a clone's ink is empty.
// - The record is the kit's page-model record, unchanged; the viewer never stores or loads annotation.
//
// User-interface thread only.
#pragma once

#include "annotation/model/CFOMultiPageModel.h"
#include "viewer/CInkStrokes.h"

#include <QString>

class CFOViewServices;

class CExtDataModel : public CFOMultiPageModel {
    ORV_DECLARE_SERIAL(CExtDataModel)

public:
    // The numbered-marker types: a filled rounded rectangle and a filled ellipse.
    static constexpr int RectNumberType = 6500;
    static constexpr int EllipseNumberType = 6600;
    // The name prefix and caption base of both marker types.
    static constexpr char MarkerNameBase[] = "numbers";
    // A click (no drag) with the text tool gives this box around the click point: (x + left, y + top, x + right,
    // y + bottom); a marker gets MarkerHalfSize on every side.
    static constexpr int TextBoxLeft = -25;
    static constexpr int TextBoxTop = -10;
    static constexpr int TextBoxRight = 25;
    static constexpr int TextBoxBottom = 11;
    static constexpr int MarkerHalfSize = 18;

    CExtDataModel();
    ~CExtDataModel() override;

    // A new model of this class with this one's contents (the kit's copy; the shapes are cloned) and a page
    // background of its own; owned by the caller.
    CExtDataModel* Clone() const override;

    // Nothing: the viewer does not attach shapes to the model.
    void AttachShape(CFODrawShape* pShape) override;
    // Type 0: null. The viewer's own types (2, 6500, 6600): a new shape in the rectangle or, for a click (an empty
    // rectangle, or one at most 10 wide and under 20 high), in the type's default box around the rectangle's given
    // left and top; its caption and name are the unique ones of its type, a text box fits its text. Any other type:
    // the kit's creation with the rectangle as given. The shape holds one reference for the caller. A failure inside
    // is reported by the catch convention and the shape made so far is returned.
    CFODrawShape* DoCreateShapeByType(int nType, const platform::Rect& rect, const QString& strCaption,
                                      void* pItem) override;
    // A straight line through the points (two or more), with the unique caption and name of the type, its line ends
    // rebuilt from its style when bArrow is set (the view put the arrow kinds there), added as one undoable step.
    // False (nothing made) for fewer than two points.
    bool CreateLine(int nType, const platform::Point* pPoints, int nCount, bool bArrow) override;
    // The kit's add (next tab number, area, on top, modified), then the shape is told the active view.
    bool AddShape(CFODrawShape* pShape) override;
    // Every shape of the list in order is told the active view and gets the next tab number; those not yet in the
    // model get the unique name of their type and go on top. Then the model is marked modified and the observers
    // repaint everything (1000). The number added.
    int AddShapes(const CFOCompList& list) override;
    // Every shape of the list that is in the model and not locked (1014) is removed, the tab numbers closing up; then
    // the model is marked modified and the observers repaint everything (1000). The number removed.
    int RemoveShapes(const CFOCompList& list) override;
    // "numbers" for the marker types, the kit's texts for every other type.
    QString GetTypeNamePrefix(int nType) const override;
    QString GetTypeCaption(int nType) const override;
    // MakeUniqueName of the type's name prefix, resp. its caption base; both compare against object names.
    QString GetUniqueName(int nType) override;
    QString GetUniqueCaption(int nType) override;
    // The shapes meeting the clip, bottom first (when printing, those not to be printed are skipped); shapes are not
    // attached on the way.
    void Draw(platform::DeviceContext* pDC, const platform::Rect& rcClip) override;
    // The ink strokes of the page, drawn over the shapes.
    virtual void DrawInk(platform::DeviceContext* pDC);
    CInkStrokes& GetInk() { return m_ink; }

    // The base when no shape's object name equals it without regard to case; else the base followed by the first
    // counter value from 1 for which none does ("numbers", "numbers1", "numbers2", ...). A group met on the way gives
    // the unique name among its members with the candidate of the moment as their base, which the walk then takes.
    QString MakeUniqueName(const QString& strBase) const;

    // The view that shows the page, told to every shape added; null when there is none. The view sets it when it
    // is created and clears it when it goes (it is not owned).
    static void SetActiveView(CFOViewServices* pView);
    static CFOViewServices* GetActiveView();

private:
    class NameIndex;

    CInkStrokes m_ink;
};

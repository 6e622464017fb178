// Everything the drawing view does for the in-place text editor, in one place.
//
// The text shape asks the view for its editor (OpenTextEditor: a CFOTextEdit, child of the view's window, the viewport,
// so that the editor's geometry is in client coordinates), places it over itself whenever it is drawn, hands it back
// (CloseTextEditor) when its edit ends, and asks the view to end the edit (CFOViewServices::EndTextEdit) when Enter or
// Esc is pressed. The view holds one reference on
// the shape while the editor is open, stores a changed text as one undoable step and closes the editor.
#include "annotation/canvas/CFODrawView.h"

#include "annotation/canvas/CFOWndDC.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOMultiShapePropAction.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOPropertyIds.h"

#include <QApplication>
#include <QMessageBox>

using platform::Point;
using platform::Rect;

namespace {
// The box's size and turn change while it is edited, in no action until its text is stored: the groups holding it fit
// it at each change, so that their frames and hit areas stay its bounds. The old and new frames, to repaint.
Rect RefitGroups(CFODataModel* pModel, const CFODrawShape* pBox) {
    return pModel ? pModel->RefitGroupsAround(pBox) : Rect();
}
} // namespace

QWidget* CFODrawView::GetViewWindow() const {
    return viewport();
}

FOTextEditor* CFODrawView::OpenTextEditor(CFODrawShape* pOwner, const Rect& rect, const FOTextEditorLook& look) {
    QWidget* window = GetViewWindow();
    if (!window)
        return nullptr;
    if (m_editor)
        m_editor->Close();
    m_editor = CFOTextEdit::Open(pOwner, window, rect, look);
    return m_editor.data();
}

void CFODrawView::CloseTextEditor(FOTextEditor* pEditor) {
    if (CFOTextEdit* editor = m_editor.data(); editor && editor == pEditor)
        editor->Close();
}

void CFODrawView::ShowMessage(const QString& text) {
    QMessageBox::information(this, QApplication::applicationDisplayName(), text);
}

bool CFODrawView::StartTextEdit(CFOStaticShape* pShape, const Point& logical) {
    if (!pShape || pShape == m_editShape)
        return false;
    EndTextEdit(0, 0, 0);
    pShape->AddRef();
    m_editShape = pShape;
    if (!pShape->StartEdit(this, logical.x, logical.y)) {
        // No editor: the view does not keep the shape as edited (a later end would read a missing editor).
        m_editShape = nullptr;
        pShape->Release();
        return false;
    }
    if (m_editor) {
        connect(m_editor.data(), &CFOTextEdit::EditChange, this, [this]() { OnEditorChange(); });
        m_editorFilterTarget = m_editor.data();
        InstallInputFilter(m_editor.data());
    }
    RepaintShape(pShape);
    // A turned box is edited upright: the groups holding it fit it as it is shown.
    RepaintRect(RefitGroups(m_currentModel, pShape));
    return true;
}

void CFODrawView::EndTextEdit(int, int, int) {
    auto* shape = dynamic_cast<CFOStaticShape*>(m_editShape);
    if (!m_editShape)
        return;
    const Rect before = m_editShape->GetBoundRect();
    FOTextEditor* editor = shape ? shape->GetEditor() : nullptr;
    // A text box that left the page (cleared, or its page gone) keeps no text: nothing is stored for it.
    if (editor && IsOnPage(shape)) {
        const QString text = editor->GetWindowText();
        if (text != shape->GetCaption()) {
            CFOMultiShapePropAction* action = m_currentModel->CreatePropertyAction();
            if (action && action->AddStringChange(shape, text, FOProp::Caption) && m_currentModel->Execute(action))
                m_currentModel->SetModifiedFlag(true);
            else
                delete action;
        }
    }
    Rect rcGroups;
    if (shape) {
        CFOWndDC dc(this, true);
        shape->AutoSize(&dc);
        shape->EndEdit();
        rcGroups = RefitGroups(m_currentModel, shape);
    }
    CFODrawShape* ended = std::exchange(m_editShape, nullptr);
    const Rect after = FOUnionRect(ended->GetBoundRect(), rcGroups);
    ended->Release();
    m_constrain = false;
    m_shapeType = 0;
    m_dragState = FODragState::Select;
    SetSystemCursor(FOCursorId::Arrow);
    RepaintRect(FOUnionRect(before, after));
}

void CFODrawView::OnEditorEndNotify() {
    EndTextEdit(0, 0, 0);
    ShowHandles();
}

void CFODrawView::OnEditorChange() {
    auto* shape = dynamic_cast<CFOStaticShape*>(m_editShape);
    if (!shape)
        return;
    {
        CFOWndDC dc(this, true);
        shape->AutoSize(&dc);
    }
    RepaintShape(shape);
    RepaintRect(RefitGroups(m_currentModel, shape));
}

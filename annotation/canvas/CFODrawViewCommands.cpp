// The view's edit commands: undo and redo (with their menu texts), select all, delete, the four align commands, tab
// order, the select tool and the text bullet. They are registered on the view's command router: a command that arrives
// from a menu, an accelerator or a posted shortcut passes its update handler first; the key handler and the viewer's
// tool switching call the handlers directly.
#include "annotation/canvas/CFODrawView.h"

#include "annotation/canvas/CFOBulletDialog.h"
#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/model/CFOBaseAction.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOMultiShapePropAction.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"

void CFODrawView::RegisterEditCommands() {
    m_router.Add(
        FOCommand::EditUndo, [this]() { OnEditUndo(); }, [this](CFOCmdUI& ui) { OnUpdateEditUndo(ui); });
    m_router.Add(
        FOCommand::EditRedo, [this]() { OnEditRedo(); }, [this](CFOCmdUI& ui) { OnUpdateEditRedo(ui); });
    m_router.Add(
        FOCommand::EditSelectAll, [this]() { OnEditSelectAll(); }, [this](CFOCmdUI& ui) { OnUpdateEditSelectAll(ui); });
    m_router.Add(FOCommand::EditDelete, [this]() { OnEditDelete(); });
    m_router.Add(FOCommand::AlignLeft, [this]() { OnAlignLeft(); });
    m_router.Add(FOCommand::AlignRight, [this]() { OnAlignRight(); });
    m_router.Add(FOCommand::AlignTop, [this]() { OnAlignTop(); });
    m_router.Add(FOCommand::AlignBottom, [this]() { OnAlignBottom(); });
    m_router.Add(
        FOCommand::TabOrder, [this]() { OnTabOrder(); }, [this](CFOCmdUI& ui) { OnUpdateTabOrder(ui); });
    m_router.Add(FOCommand::DrawSelect, [this]() { OnDrawSelect(); });
    m_router.Add(
        FOCommand::TextBullet, [this]() { OnTextBullet(); }, [this](CFOCmdUI& ui) { OnUpdateTextBullet(ui); });
    m_router.Add(
        FOCommand::EditCopy, [this]() { OnEditCopy(); }, [this](CFOCmdUI& ui) { OnUpdateEditCopy(ui); });
    m_router.Add(
        FOCommand::EditCut, [this]() { OnEditCut(); }, [this](CFOCmdUI& ui) { OnUpdateEditCut(ui); });
    m_router.Add(
        FOCommand::EditPaste, [this]() { OnEditPaste(); }, [this](CFOCmdUI& ui) { OnUpdateEditPaste(ui); });
}

void CFODrawView::PostCommand(int nId) {
    QMetaObject::invokeMethod(
        this, [this, nId]() { m_router.Dispatch(nId); }, Qt::QueuedConnection);
}

// ---- Undo and redo ----

void CFODrawView::OnEditUndo() {
    if (m_editShape && m_editor) {
        // While the editor is open, undo takes back its typing, and nothing else.
        if (m_editor->CanUndo())
            m_editor->Undo();
        return;
    }
    const BufferHold hold(*this);
    if (m_currentModel)
        m_currentModel->Undo();
    if (m_editShape)
        EndTextEdit(0, 0, 0);
    setFocus();
}

void CFODrawView::OnEditRedo() {
    // An open edit ends first: the step redone may change or remove the shape under the editor. A changed text
    // recorded here is a new step, after which there is nothing left to redo.
    const BufferHold hold(*this);
    if (m_editShape)
        EndTextEdit(0, 0, 0);
    if (m_currentModel)
        m_currentModel->Redo();
    setFocus();
}

namespace {

// The state and text of undo or redo from the action the step would take (null: nothing to take).
void UpdateUndoRedo(CFOCmdUI& ui, bool bDesign, const CFOBaseAction* pNext, const QString& base, const char* keys) {
    if (!bDesign) {
        ui.Enable(false);
        return;
    }
    QString description = QStringLiteral(" ");
    if (pNext)
        description = pNext->GetDescription();
    ui.Enable(pNext != nullptr);
    description += QLatin1String(keys);
    ui.SetText(CFODrawView::ComposeCommandText(base, description));
}

} // namespace

void CFODrawView::OnUpdateEditUndo(CFOCmdUI& ui) const {
    UpdateUndoRedo(ui, IsDesignMode(), m_currentModel ? m_currentModel->PeekUndo() : nullptr, m_undoText, "\tCtrl+Z");
}

void CFODrawView::OnUpdateEditRedo(CFOCmdUI& ui) const {
    UpdateUndoRedo(ui, IsDesignMode(), m_currentModel ? m_currentModel->PeekRedo() : nullptr, m_redoText, "\tCtrl+Y");
}

QString CFODrawView::ComposeCommandText(const QString& base, const QString& description) {
    if (description.isEmpty())
        return base;
    const qsizetype tab = base.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        return base.left(tab) + QLatin1Char(' ') + description + base.mid(tab);
    return base + QLatin1Char(' ') + description;
}

// ---- Selection and deletion ----

void CFODrawView::OnEditSelectAll() {
    if (IsDesignMode())
        SelectAll();
}

void CFODrawView::OnTextBullet() {
    CFODrawShape* first = GetFirstSelectedShape();
    if (!m_currentModel || !first)
        return;
    const int nOldType = m_currentModel->GetShapeValue(first, FOProp::BulletType).m_nValue;
    const platform::COLORREF crOld = m_currentModel->GetShapeValue(first, FOProp::BulletColor).m_crValue;
    int nType = nOldType;
    platform::COLORREF crColor = crOld;
    if (!ChooseBullet(nType, crColor) || (nType == nOldType && crColor == crOld))
        return;
    CFOCompList selected(10);
    selected.AddTailList(m_selection);
    CFOMultiShapePropAction* pAction = m_currentModel->CreatePropertyAction();
    if (nType != nOldType)
        pAction->AddShapesIntProperty(selected, nType, FOProp::BulletType);
    if (crColor != crOld)
        pAction->AddShapesColorProperty(selected, crColor, FOProp::BulletColor);
    if (m_currentModel->Execute(pAction, true))
        m_currentModel->SetModifiedFlag(true);
    else
        delete pAction;
}

void CFODrawView::OnUpdateTextBullet(CFOCmdUI& ui) const {
    ui.Enable(m_currentModel && !m_selection.IsEmpty());
}

bool CFODrawView::ChooseBullet(int& nType, platform::COLORREF& crColor) {
    CFOBulletDialog dialog(nType, crColor, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    nType = dialog.GetBulletType();
    crColor = dialog.GetBulletColor();
    return true;
}

void CFODrawView::OnUpdateEditSelectAll(CFOCmdUI& ui) const {
    ui.Enable(IsDesignMode() && m_currentModel->GetSelectableShapeCount() > 0);
}

void CFODrawView::OnEditDelete() {
    if (m_editShape && m_editor) {
        m_editor->DeleteSelection();
        return;
    }
    CFOCompList list(10);
    GetDeletableSelection(list);
    DeleteShapes(list);
}

// ---- Align ----

void CFODrawView::OnAlignLeft() {
    AlignLeft();
}

void CFODrawView::OnAlignRight() {
    AlignRight();
}

void CFODrawView::OnAlignTop() {
    AlignTop();
}

void CFODrawView::OnAlignBottom() {
    AlignBottom();
}

// ---- Tab order and the select tool ----

void CFODrawView::OnTabOrder() {
    m_tabOrderMode = !m_tabOrderMode;
    if (m_currentModel)
        RepaintShapes(&m_currentModel->GetShapes());
}

void CFODrawView::OnUpdateTabOrder(CFOCmdUI& ui) const {
    ui.Enable(IsDesignMode());
    ui.SetCheck(m_tabOrderMode);
}

void CFODrawView::OnDrawSelect() {
    m_shapeType = 0;
    m_constrain = false;
    m_dragState = FODragState::Select;
    SetSystemCursor(FOCursorId::Arrow);
}

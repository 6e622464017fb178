#include "annotation/canvas/CFOTextEdit.h"

#include "annotation/shapes/CFODrawShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/DeviceContext.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFrame>

#include <algorithm>
#include <cstdlib>

namespace {

// The tag in the private format's name: one value for this program, as the format is meant to be.
constexpr unsigned kProgramTag = 0x00400000u;

// Text as the document holds it: one LF between lines.
QString ToEditorBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

// The document's characters with its block and line separators as LF (nothing else changed).
QString FromDocumentText(QString raw) {
    for (QChar& c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QChar('\n');
    }
    raw.remove(QChar(0xFDD0));
    raw.remove(QChar(0xFDD1));
    return raw;
}

// The length a text will have with CR LF line breaks.
qsizetype CommittedLength(const QString& lfText) {
    return lfText.size() + lfText.count(QChar('\n'));
}

bool IsCtrl(const QKeyEvent& e) {
    return e.modifiers() & Qt::ControlModifier;
}

// A Ctrl chord types nothing, whatever text the window system gives it (the keypad's keys keep theirs under Ctrl).
// Ctrl with Alt is left alone: on some keyboards that is how AltGr's characters come.
bool IsTypingUnderCtrl(const QKeyEvent& e) {
    const Qt::KeyboardModifiers mods = e.modifiers();
    return (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && !e.text().isEmpty() && e.text().at(0).isPrint();
}

// The side of a pattern or hatch brush's tile, in pixels.
constexpr int kBrushTile = 8;

// The largest editor font, in pixels: a hostile point size or zoom cannot ask the font engine for more.
constexpr int kMaxEditorPixels = 2000;

QFont ToQFont(const platform::Font& font) {
    QFont q;
    if (!font.faceName.isEmpty())
        q.setFamily(font.faceName);
    const int64_t pixels = std::llabs(static_cast<int64_t>(font.height));
    q.setPixelSize(static_cast<int>(std::clamp<int64_t>(pixels, 1, kMaxEditorPixels)));
    const int weight = font.weight == platform::FW_DONTCARE ? platform::FW_NORMAL : font.weight;
    q.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeOut);
    return q;
}

} // namespace

CFOTextEdit::CFOTextEdit(CFODrawShape* pOwner, QWidget* pParent) : QTextEdit(pParent), m_pOwner(pOwner) {
    setObjectName(QStringLiteral("CFOTextEdit"));
    setAcceptRichText(false);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(false);
    // The editor keeps the history of its text itself (Undo, Redo): the document's own would take the layout's
    // format changes as steps.
    setUndoRedoEnabled(false);
    document()->setDocumentMargin(0);
    // The background is the shape's fill brush, painted under the text (paintEvent); none by default, so the view
    // shows through. The palette's background is never painted.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    setPalette(pal);
    SetEditStyle(m_nStyle);

    connect(document(), &QTextDocument::contentsChange, this, [this](int pos, int, int) { RecordChange(pos); });
    // The document tells of every change of its contents, also of a format merged into the text (the line pitch and
    // margins set at each placing, often while the view draws the box): only a change of the characters is the
    // text's change, on which the box fits itself to the text.
    connect(this, &QTextEdit::textChanged, this, [this]() {
        QString text = document()->toRawText();
        if (text == m_reported)
            return;
        m_reported = std::move(text);
        if (m_pOwner && m_textChanged)
            m_textChanged();
        emit EditChange();
    });
    // Queued: the key handler that sent the notification has returned before the owner ends the edit. An editor
    // detached meanwhile (its edit already ended) asks for nothing.
    connect(
        this, &CFOTextEdit::EditNotify, this,
        [this](int, int nCode) {
            if (nCode == EndEditCode && m_pOwner && m_endEdit)
                m_endEdit();
        },
        Qt::QueuedConnection);
}

CFOTextEdit::~CFOTextEdit() = default;

CFOTextEdit* CFOTextEdit::Open(CFODrawShape* pOwner, QWidget* pWindow, const platform::Rect& rect,
                               const FOTextEditorLook& look) {
    if (!pWindow)
        return nullptr;
    auto* editor = new CFOTextEdit(pOwner, pWindow);
    editor->SetLook(look);
    editor->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    editor->show();
    // The keys go to the box: its window takes the keyboard if it does not have it (a window shown without
    // activation, such as a view over a presented picture).
    if (QWidget* top = editor->window(); top && top->isVisible() && !top->isActiveWindow())
        top->activateWindow();
    editor->setFocus();
    return editor;
}

void CFOTextEdit::Close() {
    m_bClosed = true;
    Detach();
    deleteLater();
}

void CFOTextEdit::SetLook(const FOTextEditorLook& look) {
    setFont(ToQFont(look.font));
    QPalette pal = palette();
    pal.setColor(QPalette::Text, platform::ToQColor(look.crText));
    setPalette(pal);
    m_background = look.background;
    m_crBack = look.crBack;
    m_crFore = look.crFore;
    // Typing after a new look is a step of its own.
    m_bJoining = false;
    viewport()->update();
}

void CFOTextEdit::paintEvent(QPaintEvent* e) {
    const QRect area = e->rect() & viewport()->rect();
    if (!m_background.IsNull() && !area.isEmpty()) {
        // The brush's tiles start at the origin of the picture it paints, the view's window for the box: the picture
        // here starts where the tile the area's top-left pixel lies in starts in the window.
        const QPoint inWindow = parentWidget() ? viewport()->mapTo(parentWidget(), area.topLeft()) : area.topLeft();
        const QPoint phase(((inWindow.x() % kBrushTile) + kBrushTile) % kBrushTile,
                           ((inWindow.y() % kBrushTile) + kBrushTile) % kBrushTile);
        QImage picture(area.size() + QSize(kBrushTile, kBrushTile), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            platform::DeviceContext dc(&picture);
            dc.SetBkMode(platform::OPAQUE);
            dc.SetBkColor(m_crBack);
            dc.SetTextColor(m_crFore);
            dc.FillRect(platform::Rect(0, 0, picture.width(), picture.height()), m_background);
        }
        QPainter painter(viewport());
        painter.drawImage(area.topLeft(), picture, QRect(phase, area.size()));
    }
    QTextEdit::paintEvent(e);
}

platform::Rect CFOTextEdit::GetEditorRect() const {
    const QRect g = geometry();
    return platform::Rect(g.x(), g.y(), g.x() + g.width(), g.y() + g.height());
}

void CFOTextEdit::MoveEditor(const platform::Rect& rect, const platform::Rect& text) {
    const QRect target(rect.left, rect.top, rect.Width(), rect.Height());
    if (size().isEmpty() || geometry() != target) {
        setUpdatesEnabled(false);
        setGeometry(target);
        show();
        setFocus();
        setUpdatesEnabled(true);
    }
    m_textArea = QRect(text.left, text.top, text.Width(), text.Height());
    ApplyTextMargins();
}

void CFOTextEdit::ApplyTextMargins() {
    if (m_textArea.isNull())
        return;
    // The lines wrap at the viewport's width less the side margins and align between the margins. The margins are
    // the root frame's: setting the text anew resets them.
    const QRect g = geometry();
    const int left = std::max(0, m_textArea.x() - g.x());
    const int top = std::max(0, m_textArea.y() - g.y());
    const int right = std::max(0, (g.x() + g.width()) - (m_textArea.x() + m_textArea.width()));
    // Each line one whole font height below the last, as the box paints them: the layout's fractional heights
    // would let the lines creep down a pixel every line or two.
    const int pitch = QFontMetrics(font()).height();
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    const QTextBlockFormat current = all.blockFormat();
    if (current.lineHeightType() != QTextBlockFormat::FixedHeight || current.lineHeight() != pitch) {
        QTextBlockFormat lines;
        lines.setLineHeight(pitch, QTextBlockFormat::FixedHeight);
        all.mergeBlockFormat(lines);
    }
    QTextFrame* root = document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    if (format.leftMargin() == left && format.topMargin() == top && format.rightMargin() == right &&
        format.bottomMargin() == 0)
        return;
    format.setLeftMargin(left);
    format.setTopMargin(top);
    format.setRightMargin(right);
    format.setBottomMargin(0);
    root->setFrameFormat(format);
}

void CFOTextEdit::SetHandlers(std::function<void()> textChanged, std::function<void()> endEdit) {
    m_textChanged = std::move(textChanged);
    m_endEdit = std::move(endEdit);
}

QString CFOTextEdit::PrivateFormat() {
    return QString::asprintf("Labedit %08x", kProgramTag);
}

void CFOTextEdit::Detach() {
    m_pOwner = nullptr;
    m_textChanged = nullptr;
    m_endEdit = nullptr;
    m_bActive = false;
    // A menu of an editor that is let go of closes with it (a window of its own, it would stay shown).
    if (m_menu)
        m_menu->close();
    hide();
}

void CFOTextEdit::SetEditStyle(int nStyle) {
    m_nStyle = nStyle;
    Qt::Alignment align = Qt::AlignLeft;
    if (nStyle & ES_RIGHT)
        align = Qt::AlignRight;
    else if (nStyle & ES_CENTER)
        align = Qt::AlignHCenter;
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(align);
    document()->setDefaultTextOption(option);
    // Blocks that carry an alignment of their own take the new one too.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(align);
    all.mergeBlockFormat(format);
    if (nStyle & ES_AUTOHSCROLL) {
        setLineWrapMode(QTextEdit::NoWrap);
    } else {
        setLineWrapMode(QTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
    m_bJoining = false;
}

void CFOTextEdit::SetWindowText(const QString& text) {
    m_strGiven = text;
    setPlainText(ToEditorBreaks(text));
    ApplyTextMargins();
    // New blocks keep the editor's alignment.
    SetEditStyle(m_nStyle);
    ResetHistory();
}

QString CFOTextEdit::GetWindowText() const {
    const QString shown = FromDocumentText(document()->toRawText());
    if (shown == ToEditorBreaks(m_strGiven))
        return m_strGiven;
    QString text = shown;
    text.replace(QChar('\n'), QStringLiteral("\r\n"));
    return text;
}

void CFOTextEdit::SetStartText(const QString& text) {
    m_strStart = text;
    SetWindowText(text);
}

void CFOTextEdit::SetSel(int nStart, int nEnd) {
    QTextCursor cursor = textCursor();
    const int last = cursor.document()->characterCount() - 1;
    cursor.setPosition(std::clamp(nStart, 0, std::max(0, last)));
    cursor.setPosition(std::clamp(nEnd, 0, std::max(0, last)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void CFOTextEdit::GetSel(int& nStart, int& nEnd) const {
    const QTextCursor cursor = textCursor();
    nStart = cursor.selectionStart();
    nEnd = cursor.selectionEnd();
}

QString CFOTextEdit::GetSelText() const {
    return FromDocumentText(textCursor().selectedText());
}

void CFOTextEdit::ReplaceSel(const QString& text) {
    QTextCursor cursor = textCursor();
    cursor.insertText(ToEditorBreaks(text));
    setTextCursor(cursor);
}

bool CFOTextEdit::HasWindow() const {
    return testAttribute(Qt::WA_WState_Created) && !m_bClosed;
}

bool CFOTextEdit::SetActive(bool bActive) {
    m_bActive = bActive && HasWindow();
    return m_bActive;
}

bool CFOTextEdit::Copy() {
    if (!IsActive())
        return false;
    // The selected text, with the platform's line breaks.
    const QString text = GetSelText();
    if (text.isEmpty())
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    auto* data = new QMimeData;
    data->setText(text);
    clipboard->setMimeData(data);
    return true;
}

bool CFOTextEdit::Cut() {
    if (!IsActive() || !Copy())
        return false;
    textCursor().removeSelectedText();
    return true;
}

bool CFOTextEdit::Paste() {
    if (!IsActive())
        return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || data->hasFormat(PrivateFormat()) || !data->hasText())
        return false;
    const QString text = data->text();
    if (CanInsertText(text))
        InsertLimited(text);
    return true;
}

bool CFOTextEdit::CanPaste() const {
    if (!IsEditable() || !IsActive())
        return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && !data->hasFormat(PrivateFormat()) && data->hasText();
}

bool CFOTextEdit::CanInsertText(const QString&) const {
    return true;
}

void CFOTextEdit::DeleteSelection() {
    textCursor().removeSelectedText();
}

void CFOTextEdit::ResetHistory() {
    m_undo.clear();
    m_redo.clear();
    m_recorded = document()->toRawText();
    m_bJoining = false;
}

void CFOTextEdit::RecordChange(int pos) {
    if (m_bReplaying)
        return;
    const QString now = document()->toRawText();
    if (now == m_recorded)
        return; // the layout changed, not the text
    // The changed stretch: from the change's start (or the first character that differs, when that comes first) to
    // the end of what both texts still share.
    const qsizetype oldSize = m_recorded.size();
    const qsizetype newSize = now.size();
    const qsizetype prefixLimit = std::min({oldSize, newSize, static_cast<qsizetype>(std::max(pos, 0))});
    qsizetype start = 0;
    while (start < prefixLimit && m_recorded[start] == now[start])
        ++start;
    qsizetype tail = 0;
    while (tail < oldSize - start && tail < newSize - start && m_recorded[oldSize - 1 - tail] == now[newSize - 1 - tail])
        ++tail;
    TextStep step{static_cast<int>(start), m_recorded.mid(start, oldSize - start - tail),
                  now.mid(start, newSize - start - tail)};
    m_recorded = now;
    m_redo.clear();
    if (m_bJoining && !m_undo.empty() && JoinLastStep(step))
        return;
    m_undo.push_back(std::move(step));
    m_bJoining = true;
}

bool CFOTextEdit::JoinLastStep(const TextStep& step) {
    TextStep& last = m_undo.back();
    // Typing on at the end of the last insertion.
    if (step.removed.isEmpty() && !step.added.isEmpty() && !last.added.isEmpty() &&
        step.pos == last.pos + last.added.size()) {
        last.added += step.added;
        return true;
    }
    if (!step.added.isEmpty() || step.removed.isEmpty() || !last.added.isEmpty() || last.removed.isEmpty())
        return false;
    // Backspace on before the last removal.
    if (step.pos + step.removed.size() == last.pos) {
        last.pos = step.pos;
        last.removed.prepend(step.removed);
        return true;
    }
    // Delete on at the same place.
    if (step.pos == last.pos) {
        last.removed += step.removed;
        return true;
    }
    return false;
}

void CFOTextEdit::ReplaceRange(int pos, int length, const QString& text) {
    m_bReplaying = true;
    QTextCursor cursor(document());
    cursor.setPosition(pos);
    cursor.setPosition(pos + length, QTextCursor::KeepAnchor);
    if (text.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(text);
    m_bReplaying = false;
    m_recorded = document()->toRawText();
    m_bJoining = false;
}

bool CFOTextEdit::Undo() {
    return Replay(m_undo, m_redo, true);
}

bool CFOTextEdit::Redo() {
    return Replay(m_redo, m_undo, false);
}

bool CFOTextEdit::Replay(std::vector<TextStep>& from, std::vector<TextStep>& to, bool bBack) {
    if (from.empty())
        return false;
    TextStep step = std::move(from.back());
    from.pop_back();
    const QString& shown = bBack ? step.added : step.removed;
    const QString& restored = bBack ? step.removed : step.added;
    ReplaceRange(step.pos, static_cast<int>(shown.size()), restored);
    // Back: what comes back is selected. Forward: the caret after it.
    const int end = step.pos + static_cast<int>(restored.size());
    QTextCursor cursor = textCursor();
    cursor.setPosition(bBack ? step.pos : end);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
    to.push_back(std::move(step));
    return true;
}

void CFOTextEdit::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    if (e->reason() != QContextMenuEvent::Mouse)
        ShowMenu(e->pos(), e->globalPos());
}

void CFOTextEdit::ShowMenu(const QPoint& pos, const QPoint& global) {
    // The menu is the editor's child alone and runs in the program's own event loop, as the toolkit's editors show
    // theirs: the edit may end while it is open (a Stop, a zoom), which deletes the menu with the editor; closed, the
    // menu deletes itself.
    QMenu* menu = createStandardContextMenu(pos);
    if (!menu)
        return;
    if (m_menu)
        m_menu->close();
    m_menu = menu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        const bool undo = action->objectName() == QLatin1String("edit-undo");
        if (!undo && action->objectName() != QLatin1String("edit-redo"))
            continue;
        action->disconnect();
        action->setEnabled(undo ? CanUndo() : CanRedo());
        connect(action, &QAction::triggered, this, [this, undo]() { undo ? Undo() : Redo(); });
    }
    menu->popup(global);
}

bool CFOTextEdit::Refresh() {
    if (m_bRefreshing || !HasWindow())
        return false;
    m_bRefreshing = true;
    // The selection is kept, the font set again and the whole control painted again over the view's background.
    // The text stays as it is: setting it again would drop the control's undo history.
    const QTextCursor selection = textCursor();
    setFont(font());
    setTextCursor(selection);
    ensureCursorVisible();
    viewport()->update();
    update();
    setFocus();
    m_bRefreshing = false;
    return true;
}

void CFOTextEdit::keyReleaseEvent(QKeyEvent* e) {
    QTextEdit::keyReleaseEvent(e);
    switch (e->key()) {
    case Qt::Key_Shift:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
        break;
    default:
        Refresh();
        break;
    }
}

void CFOTextEdit::focusInEvent(QFocusEvent* e) {
    QTextEdit::focusInEvent(e);
    Refresh();
}

void CFOTextEdit::showEvent(QShowEvent* e) {
    Refresh();
    QTextEdit::showEvent(e);
}

void CFOTextEdit::mousePressEvent(QMouseEvent* e) {
    Refresh();
    QTextEdit::mousePressEvent(e);
    TakeRightButton(e);
    if (!isVisible()) {
        SetActive(true);
        update();
    }
}

void CFOTextEdit::mouseReleaseEvent(QMouseEvent* e) {
    QTextEdit::mouseReleaseEvent(e);
    if (TakeRightButton(e) && viewport()->rect().contains(e->position().toPoint()))
        ShowMenu(e->position().toPoint(), e->globalPosition().toPoint());
}

void CFOTextEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    QTextEdit::mouseDoubleClickEvent(e);
    TakeRightButton(e);
}

bool CFOTextEdit::TakeRightButton(QMouseEvent* e) {
    if (e->button() != Qt::RightButton)
        return false;
    e->accept();
    return true;
}

bool CFOTextEdit::InsertLimited(const QString& text) {
    QString insert = ToEditorBreaks(text);
    const QString current = FromDocumentText(document()->toRawText());
    const qsizetype kept = CommittedLength(current) - CommittedLength(GetSelText());
    qsizetype room = TextLimit - kept;
    if (room <= 0)
        return false;
    // Shorten a longer text to what fits (a line break takes two characters of the limit).
    qsizetype n = 0;
    while (n < insert.size()) {
        const qsizetype need = insert[n] == QChar('\n') ? 2 : 1;
        if (need > room)
            break;
        room -= need;
        ++n;
    }
    if (n < insert.size() && n > 0 && insert[n - 1].isHighSurrogate())
        --n;
    insert.truncate(n);
    if (insert.isEmpty())
        return false;
    m_bInserting = true;
    QTextCursor cursor = textCursor();
    cursor.insertText(insert);
    setTextCursor(cursor);
    m_bInserting = false;
    ensureCursorVisible();
    return true;
}

bool CFOTextEdit::OwnerWraps() const {
    FO_VALUE value;
    if (!m_pOwner || !m_pOwner->GetPropValue(value, FOProp::WordWrap))
        return false;
    return value.m_nType == FOValueKind::Bool ? value.m_bValue != 0 : value.m_nValue != 0;
}

bool CFOTextEdit::EndsEdit(const QKeyEvent& event) const {
    switch (event.key()) {
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return !(OwnerWraps() && (event.modifiers() & Qt::ShiftModifier));
    default:
        return false;
    }
}

void CFOTextEdit::NotifyEnd() {
    // The view may end the edit during this call (detaching this editor and letting the shape go): nothing after
    // it may use the owner.
    emit EditNotify(ControlId, EndEditCode);
}

bool CFOTextEdit::FilterChar(const QKeyEvent& event) {
    if (!IsEditable() || !IsActive()) {
        m_strPending.clear();
        return false;
    }
    if (!m_bInserting)
        m_strPending.clear();
    const QString text = event.text();
    if (text.isEmpty())
        return true;
    const char16_t ch = text.at(0).unicode();
    if (IsCtrl(event)) {
        if (ch == '\r') {
            if (m_nStyle & ES_WANTRETURN)
                m_strPending = QStringLiteral("\r\n");
            return false;
        }
        return true;
    }
    if (ch <= 31 || ch == 127)
        return true;
    m_strPending = text;
    const QString current = FromDocumentText(document()->toRawText());
    if (CommittedLength(current) - CommittedLength(GetSelText()) + CommittedLength(text) > TextLimit)
        m_strPending.clear();
    return false;
}

bool CFOTextEdit::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        // Keys the editor uses itself never reach the frame's shortcuts while it has the focus.
        const auto* key = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        bool mine = mods == Qt::NoModifier;
        if (mods == Qt::ControlModifier) {
            switch (key->key()) {
            case Qt::Key_A:
            case Qt::Key_C:
            case Qt::Key_J:
            case Qt::Key_V:
            case Qt::Key_X:
            case Qt::Key_Y:
            case Qt::Key_Z:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                mine = true;
                break;
            default:
                break;
            }
        }
        if (mine) {
            e->accept();
            return true;
        }
    }
    return QTextEdit::event(e);
}

void CFOTextEdit::keyPressEvent(QKeyEvent* e) {
    if (EndsEdit(*e)) {
        e->accept();
        NotifyEnd();
        return; // this editor may be detached now; its owner may be gone
    }
    if (!IsActive()) {
        QTextEdit::keyPressEvent(e);
        return;
    }
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Shift+Enter in a wrapping text: a line break.
        InsertLimited(QStringLiteral("\n"));
        e->accept();
        return;
    }
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C:
            Copy();
            e->accept();
            return;
        case Qt::Key_V:
            Paste();
            e->accept();
            return;
        case Qt::Key_X:
            Cut();
            e->accept();
            return;
        case Qt::Key_J:
            InsertLimited(QStringLiteral("\r\n"));
            e->accept();
            return;
        default:
            if (IsTypingUnderCtrl(*e)) {
                e->accept();
                return;
            }
            QTextEdit::keyPressEvent(e);
            return;
        }
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_Z) {
        // The box's redo of its typing (Ctrl+Z, the view's Undo, takes it back).
        Redo();
        e->accept();
        return;
    }
    if (mods == Qt::ShiftModifier && key == Qt::Key_Insert) {
        Paste();
        e->accept();
        return;
    }
    if (mods == Qt::ShiftModifier && key == Qt::Key_Delete && textCursor().hasSelection()) {
        Cut();
        e->accept();
        return;
    }
    if (IsTypingUnderCtrl(*e)) {
        e->accept();
        return;
    }
    if (!FilterChar(*e)) {
        if (!m_strPending.isEmpty())
            InsertLimited(m_strPending);
        e->accept();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

bool CFOTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source && !source->hasFormat(PrivateFormat()) && source->hasText();
}

void CFOTextEdit::insertFromMimeData(const QMimeData* source) {
    if (IsActive() && canInsertFromMimeData(source) && CanInsertText(source->text()))
        InsertLimited(source->text());
}

QMimeData* CFOTextEdit::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(GetSelText());
    return data;
}

// The in-place editor a text shape (CFOStaticShape) opens over itself while the presenter edits its text: a
// multi-line plain-text edit control, child of the drawing view's window. The view makes it for the shape (Open, from
// CFOViewServices::OpenTextEditor) and takes it back (Close); the shape drives it through FOTextEditor: its style
// (alignment, wrap), text and zoomed font and colours, and its place over the shape.
//
// The editor handles the keyboard itself: Enter (unless the shape wraps and Shift is held, which breaks the line) and
// Esc end the edit alike, by the notification EditNotify(ControlId, EndEditCode) to the view, which stores a changed
// text: what was typed is never dropped. Ctrl+J breaks the line; the clipboard keys work on plain Unicode text; typed
// characters are inserted under a length limit.
//
// Design notes:
// - Ending the edit destroys the editor. The notification is emitted from the editor's own key handler, and a view
//   may end the edit at once, so nothing after the emission touches the editor's owner, and the editor is never
//   deleted directly (Close detaches and hides it, and Qt deletes it once the handler has returned). The owner's
//   end handler runs posted, after the key handler, and only while the editor is still attached. Its menu (the Menu
//   key, a right click) is its child alone and runs in the program's event loop, never in one of its own: an edit
//   ended while the menu is open takes the menu with the editor.
// - The right button is the editor's own: its press, release and double click inside the editor stop here and never
//   reach the view (whose press ends the edit). The menu opens on the release inside the editor, as the view's does;
//   the window system's menu request that comes with the press is swallowed.
// - The view fits the box to its text on EditChange, sent for a change of the characters only: the layout set at
//   each placing (often while the view draws the box) is no change of the text.
// - Line breaks: the text it is given and the text it returns use CR LF between lines, as the records store texts;
//   a text given and not changed comes back exactly as it was given (whatever its line breaks). Soft wraps are never
//   part of the text.
// - Copy puts the selected text on the clipboard; Cut copies it and then removes it. Nothing selected leaves the
//   clipboard and the text alone.
// - Undo and redo: the editor keeps its own history of the changes to its text, and only of those. The layout it
//   lays over the text (line spacing, margins, alignment, font) is set again at every placing and after every Font
//   bar change; none of it is a step, so it never stands between the typing and Ctrl+Z, nor clears what was undone.
//   A run of typing (characters typed one after the other, or Backspace or Delete held) is one step. The document's
//   own undo stays off.
#pragma once

#include "annotation/shapes/CFOViewServices.h"

#include <QPointer>
#include <QString>
#include <QTextEdit>

#include <functional>
#include <vector>

class CFODrawShape;
class QMenu;
class QMimeData;

class CFOTextEdit : public QTextEdit, public FOTextEditor {
    Q_OBJECT

public:
    // The child-window id of the editor and the notification code that ends the edit.
    static constexpr int ControlId = 2234;
    static constexpr int EndEditCode = 200;
    // The longest text the editor takes (characters, line breaks counted as two).
    static constexpr int TextLimit = 32767;

    // Edit styles (the text shape computes them from alignment and wrap).
    static constexpr int ES_LEFT = FOEditStyle::Left;
    static constexpr int ES_CENTER = FOEditStyle::Center;
    static constexpr int ES_RIGHT = FOEditStyle::Right;
    static constexpr int ES_MULTILINE = FOEditStyle::MultiLine;
    static constexpr int ES_AUTOVSCROLL = FOEditStyle::AutoVScroll;
    static constexpr int ES_AUTOHSCROLL = FOEditStyle::AutoHScroll;
    static constexpr int ES_WANTRETURN = FOEditStyle::WantReturn;
    static constexpr int WS_CLIPSIBLINGS = FOEditStyle::ClipSiblings;
    static constexpr int WS_CHILD = FOEditStyle::Child;

    // The owner shape is the shape being edited (not owned); the parent is the view's window.
    CFOTextEdit(CFODrawShape* pOwner, QWidget* pParent);
    ~CFOTextEdit() override;

    // The view's side of CFOViewServices::OpenTextEditor: a new editor, a child of the window (which owns it), with
    // the look, placed over the rectangle, shown and focused.
    static CFOTextEdit* Open(CFODrawShape* pOwner, QWidget* pWindow, const platform::Rect& rect,
                             const FOTextEditorLook& look);
    // The view's side of CFOViewServices::CloseTextEditor: detached at once, deleted later.
    void Close();

    // The name of the private clipboard format: "Labedit %08x" with this program's tag. While it is on the
    // clipboard the editor pastes nothing.
    static QString PrivateFormat();

    CFODrawShape* GetOwner() const { return m_pOwner; }
    // The shape lets go of its editor before it is deleted: no owner, no signals, hidden.
    void Detach();

    // Style: alignment bits, ES_AUTOHSCROLL (no wrapping) and the others as given; the whole style is replaced.
    void SetEditStyle(int nStyle) override;
    int GetEditStyle() const override { return m_nStyle; }

    // The window text (CR LF between lines). SetWindowText keeps the selection at the start.
    void SetWindowText(const QString& text) override;
    QString GetWindowText() const override;
    // Sets the text and remembers it as the text the edit began with.
    void SetStartText(const QString& text) override;
    const QString& GetStartText() const { return m_strStart; }

    // Selection in characters of GetWindowText.
    void SetSel(int nStart, int nEnd) override;
    void GetSel(int& nStart, int& nEnd) const override;
    // Font (at most 2000 pixels high), text colour and background (FOTextEditorLook).
    void SetLook(const FOTextEditorLook& look) override;
    platform::Rect GetEditorRect() const override;
    // Places the editor; the text rectangle becomes the document's margins around the text (none below).
    void MoveEditor(const platform::Rect& rect, const platform::Rect& text) override;
    void SetHandlers(std::function<void()> textChanged, std::function<void()> endEdit) override;
    QString GetSelText() const;
    // Replaces the selection with the text (CR, LF or CR LF become line breaks) and puts the caret after it.
    void ReplaceSel(const QString& text);

    // Active only when asked and the editor's window exists (created and not closed); returns the flag afterwards.
    virtual bool SetActive(bool bActive);
    virtual bool IsActive() const { return m_bActive; }
    // Puts the selected text on the clipboard as Unicode text (LF between lines); false when inactive or nothing is
    // selected (the clipboard is then left as it was).
    virtual bool Copy();
    // Inserts the clipboard's Unicode text in place of the selection (shortened to the text limit); false when the
    // private format is on the clipboard, the editor is inactive or there is no text.
    virtual bool Paste();
    // Copy, then the selection is removed; false when Copy put nothing on the clipboard.
    virtual bool Cut();
    int GetEditable() const { return m_bEditable; }
    virtual bool IsEditable() const { return m_bEditable != 0; }
    virtual bool CanPaste() const;
    // Accepts every text.
    virtual bool CanInsertText(const QString& text) const;
    // Decides a typed character: true lets the edit control handle the key; false means it was dealt with here,
    // and the pending text (possibly empty: the character is swallowed) is what gets inserted.
    virtual bool FilterChar(const QKeyEvent& event);
    // Removes the selected text (the view's Delete command while editing).
    void DeleteSelection();
    // The history of the text: whether a change can be taken back or made again.
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    // Takes back the last change of the text; what it had replaced comes back selected. False when there is none.
    bool Undo();
    // Makes the last change taken back again, the caret after it. False when there is none.
    bool Redo();
    // Paints the whole control again with the selection kept, the caret scrolled into view and the focus set; false
    // while a refresh is under way or without a window. Key releases (but Shift, End, Home, Up and Down), the focus,
    // showing and a mouse press refresh.
    bool Refresh();

signals:
    // Sent to the view when Enter or Esc ends the edit: the control id and EndEditCode.
    void EditNotify(int nId, int nCode);
    // Sent when the text changes (after the owner's handler), never for a change of its layout or formats alone.
    void EditChange();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    // A right release inside the editor opens its menu.
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    // The Menu key's request opens the menu; the pointer's comes with the press and is swallowed (the release opens
    // the menu).
    void contextMenuEvent(QContextMenuEvent* e) override;
    // Paints the background brush under the text.
    void paintEvent(QPaintEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // The editor's window exists: created, and not closed.
    bool HasWindow() const;
    // Whether the key ends the edit (Enter without the Shift line break, Esc).
    bool EndsEdit(const QKeyEvent& event) const;
    // Whether the owner shape wraps its text (property 1004).
    bool OwnerWraps() const;
    // Inserts the text in place of the selection unless the result would pass the text limit.
    bool InsertLimited(const QString& text);
    // Emits the end notification; nothing may touch this object's owner afterwards.
    void NotifyEnd();
    // The edit control's menu (pos in the viewport, global on the screen), its Undo and Redo working on the editor's
    // history; shown without a loop of its own (the call returns at once), a child of the editor, deleted when it
    // closes or with the editor.
    void ShowMenu(const QPoint& pos, const QPoint& global);
    // Takes a right-button event, so that it never reaches the view under the editor.
    static bool TakeRightButton(QMouseEvent* e);
    // Gives the document the margins that lay its text out in the text rectangle of the last move.
    void ApplyTextMargins();

    // One change of the text: at pos (in document positions), removed gave way to added.
    struct TextStep {
        int pos = 0;
        QString removed;
        QString added;
    };
    // Records the document's change that began at pos as a step, unless the text is as it was (a layout change).
    void RecordChange(int pos);
    // Joins the step to the last one when it goes on the same run of typing or deleting.
    bool JoinLastStep(const TextStep& step);
    // Takes the newest step of one stack back (bBack) or makes it again, and puts it on the other.
    bool Replay(std::vector<TextStep>& from, std::vector<TextStep>& to, bool bBack);
    // Replaces length characters at pos with the text, outside the history.
    void ReplaceRange(int pos, int length, const QString& text);
    // Empties the history: the text shown now is where it starts.
    void ResetHistory();

    CFODrawShape* m_pOwner;
    // The background of the look; the null brush paints nothing.
    platform::Brush m_background = platform::Brush::Null();
    platform::COLORREF m_crBack = 0xFFFFFF;
    platform::COLORREF m_crFore = 0;
    // Where the text is laid out, in the parent's coordinates (MoveEditor); null: at the editor's edges.
    QRect m_textArea;
    std::function<void()> m_textChanged;
    std::function<void()> m_endEdit;
    int m_bEditable = 1;
    bool m_bActive = true;
    int m_nStyle = WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL;
    // The last text given through SetWindowText, returned unchanged while the editor still shows it.
    QString m_strGiven;
    QString m_strStart;
    QString m_strPending;
    bool m_bInserting = false;
    bool m_bRefreshing = false;
    bool m_bClosed = false;
    std::vector<TextStep> m_undo;
    std::vector<TextStep> m_redo;
    // The document's text as the history last saw it.
    QString m_recorded;
    // The document's text when its change was last told (EditChange).
    QString m_reported;
    // The last step may take the next change of the same run.
    bool m_bJoining = false;
    // An undo or redo is changing the text.
    bool m_bReplaying = false;
    // The menu shown (contextMenuEvent), until it is deleted.
    QPointer<QMenu> m_menu;
};

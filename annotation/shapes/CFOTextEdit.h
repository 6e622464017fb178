// The in-place editor a text shape (CFOStaticShape) opens over itself while the presenter edits its text: a
// multi-line plain-text edit control, child of the drawing view's window. The text shape creates it, sets its style
// (alignment, wrap), text and zoomed font, keeps it placed over the shape and ends it.
//
// The editor handles the keyboard itself: Enter (unless the shape wraps and Shift is held, which breaks the line) and
// Esc end the edit by the notification EditNotify(ControlId, EndEditCode) to the view; Esc first puts back the text
// the edit began with, so that the view, which stores a changed text, stores nothing. Ctrl+J breaks the line; the
// clipboard keys work on plain Unicode text; typed characters are inserted under a length limit.
//
// Design notes:
// - Ending the edit destroys the editor. The notification is emitted from the editor's own key handler, and a view
//   may end the edit at once, so nothing after the emission touches the editor's owner, and the text shape never
//   deletes the editor directly (it detaches and hides it, and Qt deletes it once the handler has returned).
// - Line breaks: the text it is given and the text it returns use CR LF between lines, as the records store texts;
//   a text given and not changed comes back exactly as it was given (whatever its line breaks). Soft wraps are never
//   part of the text.
// - Copy and Cut act on the selection. With nothing selected they leave the clipboard alone.
#pragma once

#include <QString>
#include <QTextEdit>

class CFODrawShape;
class QMimeData;

class CFOTextEdit : public QTextEdit {
    Q_OBJECT

public:
    // The child-window id of the editor and the notification code that ends the edit.
    static constexpr int ControlId = 2234;
    static constexpr int EndEditCode = 200;
    // The longest text the editor takes (characters, line breaks counted as two).
    static constexpr int TextLimit = 32767;

    // Edit styles (the text shape computes them from alignment and wrap).
    static constexpr int ES_LEFT = 0x0000;
    static constexpr int ES_CENTER = 0x0001;
    static constexpr int ES_RIGHT = 0x0002;
    static constexpr int ES_MULTILINE = 0x0004;
    static constexpr int ES_AUTOVSCROLL = 0x0040;
    static constexpr int ES_AUTOHSCROLL = 0x0080;
    static constexpr int ES_WANTRETURN = 0x1000;
    static constexpr int WS_CLIPSIBLINGS = 0x04000000;
    static constexpr int WS_CHILD = 0x40000000;

    // The owner shape is the shape being edited (not owned); the parent is the view's window.
    CFOTextEdit(CFODrawShape* pOwner, QWidget* pParent);
    ~CFOTextEdit() override;

    // The name of the private clipboard format: "Labedit %08x" with this program's tag. While it is on the
    // clipboard the editor pastes nothing.
    static QString PrivateFormat();

    CFODrawShape* GetOwner() const { return m_pOwner; }
    // The shape lets go of its editor before it is deleted: no owner, no signals, hidden.
    void Detach();

    // Style: alignment bits, ES_AUTOHSCROLL (no wrapping) and the others as given; the whole style is replaced.
    void SetEditStyle(int nStyle);
    int GetEditStyle() const { return m_nStyle; }

    // The window text (CR LF between lines). SetWindowText keeps the selection at the start.
    void SetWindowText(const QString& text);
    QString GetWindowText() const;
    // Sets the text and remembers it as the text the edit began with (Esc goes back to it).
    void SetStartText(const QString& text);
    const QString& GetStartText() const { return m_strStart; }

    // Selection in characters of GetWindowText.
    void SetSel(int nStart, int nEnd);
    void GetSel(int& nStart, int& nEnd) const;
    QString GetSelText() const;
    // Replaces the selection with the text (CR, LF or CR LF become line breaks) and puts the caret after it.
    void ReplaceSel(const QString& text);

    virtual bool SetActive(bool bActive);
    virtual bool IsActive() const { return m_bActive; }
    // Puts the selected text on the clipboard as Unicode text; false when inactive or nothing is selected (the
    // clipboard is then left as it was).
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
    // Repaints the control; false while a refresh is under way.
    bool Refresh();

signals:
    // Sent to the view when Enter or Esc ends the edit: the control id and EndEditCode.
    void EditNotify(int nId, int nCode);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // Whether the key ends the edit (Enter without the Shift line break, Esc).
    bool EndsEdit(const QKeyEvent& event) const;
    // Whether the owner shape wraps its text (property 1004).
    bool OwnerWraps() const;
    // Inserts the text in place of the selection unless the result would pass the text limit.
    bool InsertLimited(const QString& text);
    // Emits the end notification; nothing may touch this object's owner afterwards.
    void NotifyEnd();

    CFODrawShape* m_pOwner;
    int m_bEditable = 1;
    bool m_bActive = true;
    int m_nStyle = WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL;
    // The last text given through SetWindowText, returned unchanged while the editor still shows it.
    QString m_strGiven;
    QString m_strStart;
    QString m_strPending;
    bool m_bInserting = false;
    bool m_bRefreshing = false;
};

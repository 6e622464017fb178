// The preference sheet "Program Preferences": the Presenting, Drawing and Cursor pages over the controller's options
// record, with OK, Cancel and Apply. OK and Apply apply every page that was shown at least once; Apply is enabled
// while a page has edits not yet applied.
//
// Run is the command's whole work: the sheet modally, and then, however it closed, the options saved to the data
// folder and ReloadOptions sent to the viewer, which takes the saved file's frame rate and background at once. A save
// that fails keeps the old file (and the values in memory for the next save) and is reported to the presenter.
#pragma once

#include <QDialog>

#include <functional>

class CDlgPointer;
class COptions;
class CPgeOptDrawing;
class CPgeOptHotKey;
class CPreferencePage;
class CViewerLink;
class QDialogButtonBox;
class QPushButton;
class QTabWidget;

class CPreferenceSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned TitleString = 109;

    // pointerFolder: the folder of the pointer pictures; empty for the resource folder's.
    CPreferenceSheet(COptions& options, QWidget* parent = nullptr, const QString& pointerFolder = QString());

    // Shows the text of a failed save; the default shows a message box over the parent.
    using Reporter = std::function<void(const QString& text)>;

    // startPage: the page shown first, 0 to 2 (Presenting, Drawing, Cursor); any other value shows the first.
    static int Run(COptions& options, const QString& dataFolder, CViewerLink* link, QWidget* parent = nullptr,
                   int startPage = 0);
    // The steps after the sheet closed: save (a failure reported), then ReloadOptions. True when saved.
    static bool SaveAndReload(COptions& options, const QString& dataFolder, CViewerLink* link, QWidget* parent,
                              const Reporter& report = Reporter());
    static QString SaveFailedText();

    CPgeOptHotKey& PresentingPage() { return *m_pPresenting; }
    CPgeOptDrawing& DrawingPage() { return *m_pDrawing; }
    CDlgPointer& CursorPage() { return *m_pCursor; }
    QTabWidget* Tabs() const { return m_pTabs; }
    QPushButton* ApplyButton() const;

    // Applies every page shown at least once; false when a page refused.
    bool ApplyPages();

protected:
    void showEvent(QShowEvent* event) override;
    // F1 where the keyboard is outside the pages (the tabs, the buttons) opens the help of the page in front.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateApplyButton();

    CPgeOptHotKey* m_pPresenting;
    CPgeOptDrawing* m_pDrawing;
    CDlgPointer* m_pCursor;
    QTabWidget* m_pTabs;
    QDialogButtonBox* m_pButtons;
};

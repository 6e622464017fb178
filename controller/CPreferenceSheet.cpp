/*
 * Builds a tab dialog over the three pages and enables Apply while any page reports itself
 * modified. On OK or Apply it calls OnApply on each initialised page in tab order. Run creates the
 * sheet in an inner scope, so the sheet is destroyed before the options are saved and the viewer
 * reloads. The save runs after accept or cancel alike, so values applied before a Cancel are saved
 * too.
 */
#include "controller/CPreferenceSheet.h"

#include "controller/MessageBoxes.h"
#include "controller/CDlgPointer.h"
#include "controller/CPgeOptDrawing.h"
#include "controller/CPgeOptHotKey.h"
#include "controller/CViewerLink.h"
#include "shared/COptions.h"
#include "text/StringTable.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CPreferenceSheet::CPreferenceSheet(COptions& options, QWidget* parent, const QString& pointerFolder) : QDialog(parent) {
    const QString title = GetString(TitleString);
    // A missing string-table entry falls back to the built-in title.
    setWindowTitle(title.isEmpty() ? QStringLiteral("Program Preferences") : title);
    m_pTabs = new QTabWidget(this);
    m_pPresenting = new CPgeOptHotKey(options);
    m_pDrawing = new CPgeOptDrawing(options);
    m_pCursor = new CDlgPointer(options, pointerFolder);
    for (CPreferencePage* page : std::initializer_list<CPreferencePage*>{m_pPresenting, m_pDrawing, m_pCursor}) {
        m_pTabs->addTab(page, page->GetCaption());
        // Any change of a page's modified flag recomputes the button from all three pages.
        connect(page, &CPreferencePage::modifiedChanged, this, &CPreferenceSheet::UpdateApplyButton);
    }
    m_pTabs->setCurrentIndex(0);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, [this] {
        // OK closes only when every initialised page accepted its Apply; a refusal keeps the sheet
        // open.
        if (ApplyPages())
            accept();
    });
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ApplyButton(), &QPushButton::clicked, this, [this] { ApplyPages(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(m_pButtons);
    // Starts disabled, because no page is modified yet.
    UpdateApplyButton();
}

QPushButton* CPreferenceSheet::ApplyButton() const {
    return m_pButtons->button(QDialogButtonBox::Apply);
}

void CPreferenceSheet::showEvent(QShowEvent* event) {
    // The first page initialises before the sheet appears (it makes the sheet's window translucent).
    m_pPresenting->EnsureInitialized();
    QDialog::showEvent(event);
}

void CPreferenceSheet::keyPressEvent(QKeyEvent* event) {
    // Only a bare F1. Pages with help take their own F1 in event(), so this sees it when focus is
    // on the tabs or buttons, or when the page had no help.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (auto* page = qobject_cast<CPreferencePage*>(m_pTabs->currentWidget()))
            page->OpenOwnHelp();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CPreferenceSheet::ApplyPages() {
    for (CPreferencePage* page : std::initializer_list<CPreferencePage*>{m_pPresenting, m_pDrawing, m_pCursor})
        if (page->IsInitialized() && !page->OnApply())
            return false;
    UpdateApplyButton();
    return true;
}

void CPreferenceSheet::UpdateApplyButton() {
    ApplyButton()->setEnabled(m_pPresenting->IsModified() || m_pDrawing->IsModified() || m_pCursor->IsModified());
}

QString CPreferenceSheet::SaveFailedText() {
    return GetText(QStringLiteral("PreferencesNotSaved"),
                   QStringLiteral("The preferences could not be saved. The preferences saved before are kept."));
}

bool CPreferenceSheet::SaveAndReload(COptions& options, const QString& dataFolder, CViewerLink* link, QWidget* parent,
                                     const Reporter& report) {
    const bool saved = options.Save(dataFolder);
    // A failure is reported through report when one is given, otherwise with a warning box; the
    // reload below runs either way.
    if (!saved) {
        if (report)
            report(SaveFailedText());
        else
            ControllerBox::Run(QMessageBox::Warning, QStringLiteral("Orvanta"), SaveFailedText(), parent);
    }
    // link may be null, and then only the save happens.
    if (link)
        link->ReloadOptions();
    return saved;
}

int CPreferenceSheet::Run(COptions& options, const QString& dataFolder, CViewerLink* link, QWidget* parent,
                          int startPage) {
    int result = QDialog::Rejected;
    {
        CPreferenceSheet sheet(options, parent);
        // An out-of-range startPage keeps the first tab.
        if (startPage >= 0 && startPage < sheet.m_pTabs->count())
            sheet.m_pTabs->setCurrentIndex(startPage);
        result = sheet.exec();
    }
    SaveAndReload(options, dataFolder, link, parent);
    // Returns exec's result, not whether the save succeeded.
    return result;
}

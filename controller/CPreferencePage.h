// A page of the preference sheet: initialised when it is first shown (OnInitDialog), applied by the sheet on OK and
// Apply only when it was shown at least once (OnApply), and marked modified by any edit, which enables the sheet's
// Apply button.
//
// A page edits the options record it is given (not owned; it outlives the page). UI thread only.
#pragma once

#include <QString>
#include <QWidget>

class COptions;

class CPreferencePage : public QWidget {
    Q_OBJECT
public:
    // templateId: the page's number, under which the language file gives its texts; the language file's text of
    // control 0 replaces the default caption.
    CPreferencePage(COptions& options, unsigned templateId, const QString& defaultCaption, QWidget* parent = nullptr);

    const QString& GetCaption() const { return m_strCaption; }
    unsigned GetTemplateId() const { return m_nTemplateId; }
    bool IsInitialized() const { return m_bInitialized; }
    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified = true);

    // Initialises the page now when it was not yet (the sheet calls it for the page it opens on).
    void EnsureInitialized();
    // Reads the controls and writes the page's values into the options; false keeps the sheet open.
    virtual bool OnApply();

    // Opens the controller's help page at the context.
    void OpenHelp(int context);
    // The page's F1: opens its own help page; false when the page has none.
    bool OpenOwnHelp();

signals:
    void modifiedChanged(bool bModified);

protected:
    // Fills the controls from the values; called once, before the page is first shown.
    virtual bool OnInitDialog();
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    // The help context of the page's F1; 0 for none.
    virtual int HelpContext() const { return 0; }

    COptions& m_options;

private:
    unsigned m_nTemplateId;
    QString m_strCaption;
    bool m_bInitialized = false;
    bool m_bModified = false;
};

// The widget with its control number (the dynamic property "ctrlId", under which its text is localised).
template <typename Widget> Widget* WithControlId(Widget* widget, int id) {
    widget->setProperty("ctrlId", id);
    return widget;
}

// The number in a line edit's text, when it holds one.
bool ReadNumber(const QString& text, int& value);

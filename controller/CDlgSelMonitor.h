// "Change Monitors": the presenting (source) monitor and the audience (viewer) monitor, each chosen in a list of every
// monitor from left to right. The two never stay the same: choosing on one side the monitor of the other side moves
// the other side to the first other monitor (none with a single monitor). OK takes the pair only when both are
// monitors now and differ; else it says so and the dialog stays open.
//
// The caller reads GetSourceMonitor and GetViewerMonitor after IDOK and applies them. UI thread only.
#pragma once

#include "shared/CMonitor.h"

#include <QDialog>

class CCaptureTarget;
class QComboBox;

class CDlgSelMonitor : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned TemplateId = 116;
    enum : int { IdSourceCombo = 1015, IdViewerCombo = 1016 };

    // The chosen monitors start as the target's.
    explicit CDlgSelMonitor(const CCaptureTarget& target, QWidget* parent = nullptr);

    const CMonitor& GetSourceMonitor() const { return m_sourceMonitor; }
    const CMonitor& GetViewerMonitor() const { return m_viewerMonitor; }
    QComboBox* SourceCombo() const { return m_pSource; }
    QComboBox* ViewerCombo() const { return m_pViewer; }

    void OnSourceChange();
    void OnViewerChange();
    void OnOK();

    // "Primary Monitor", or "External Monitor %d" with n counting the other monitors from 1.
    static QString MonitorName(bool primary, int externalNumber);
    static QString InvalidMonitorText();

protected:
    // Tells the presenter that the pair cannot be taken (a message box); tests replace it.
    virtual void ShowInvalidMessage();

private:
    void FillMonitorCombos();
    void SelectCurrent();
    void OnChange(QComboBox* combo, CMonitor& chosen, CMonitor& other);

    CMonitor m_sourceMonitor;
    CMonitor m_viewerMonitor;
    QComboBox* m_pSource;
    QComboBox* m_pViewer;
};

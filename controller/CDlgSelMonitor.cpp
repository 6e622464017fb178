/*
 * Lets the presenter pick the source and viewer monitors in two combos that hold the same list.
 * The constructor copies the target's monitors into members, fills both combos and selects the
 * current pair. Each user choice goes through OnChange, which updates the members and reselects
 * both combos, and OnOK accepts only a valid, distinct pair.
 */
#include "controller/CDlgSelMonitor.h"

#include "controller/MessageBoxes.h"
#include "controller/CCoreAssist.h"
#include "shared/CCaptureTarget.h"
#include "shared/CMonitors.h"
#include "shared/Language.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

CDlgSelMonitor::CDlgSelMonitor(const CCaptureTarget& target, QWidget* parent)
    : QDialog(parent), m_sourceMonitor(target.GetSourceMonitor()), m_viewerMonitor(target.GetViewerMonitor()) {
    setProperty("ctrlId", TemplateId);
    setWindowTitle(QStringLiteral("Change Monitors"));
    m_pSource = new QComboBox(this);
    m_pViewer = new QComboBox(this);
    m_pSource->setProperty("ctrlId", int(IdSourceCombo));
    m_pViewer->setProperty("ctrlId", int(IdViewerCombo));
    auto* sourceLabel = new QLabel(QStringLiteral("Select the monitor you will present that screen"), this);
    auto* viewerLabel = new QLabel(QStringLiteral("Select the monitor the audience will view on"), this);
    sourceLabel->setProperty("ctrlId", 1013);
    viewerLabel->setProperty("ctrlId", 1014);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sourceLabel);
    layout->addWidget(m_pSource);
    layout->addWidget(viewerLabel);
    layout->addWidget(m_pViewer);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgSelMonitor::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    LocalizeDialog(this, TemplateId);
    CCoreAssist::MakeWindowLayered(this);
    // Filling and selection happen before the activated connections, and activated fires only on
    // user choices, so setup never reaches OnChange.
    FillMonitorCombos();
    SelectCurrent();
    connect(m_pSource, &QComboBox::activated, this, &CDlgSelMonitor::OnSourceChange);
    connect(m_pViewer, &QComboBox::activated, this, &CDlgSelMonitor::OnViewerChange);
}

QString CDlgSelMonitor::MonitorName(bool primary, int externalNumber) {
    if (primary)
        return GetText(QStringLiteral("912"), QStringLiteral("Primary Monitor"));
    return FormatText(GetText(QStringLiteral("919"), QStringLiteral("External Monitor %d")),
                      {QString::number(externalNumber)});
}

QString CDlgSelMonitor::InvalidMonitorText() {
    return GetText(QStringLiteral("2023"), QStringLiteral("The monitor what you select is invalid."));
}

void CDlgSelMonitor::FillMonitorCombos() {
    const CMonitors monitors;
    int external = 0;
    for (int i = 0; i < monitors.GetCount(); ++i) {
        const CMonitor monitor = monitors.GetMonitor(i);
        const bool primary = monitor.IsPrimary();
        // External numbers count only the non-primary monitors, in list order: with monitors
        // listed as external, primary, external, the names are External Monitor 1, Primary
        // Monitor, External Monitor 2.
        const QString name = MonitorName(primary, primary ? 0 : ++external);
        // Each name goes into both combos with the monitor handle as item data, so the two lists
        // match index for index.
        for (QComboBox* combo : {m_pSource, m_pViewer})
            combo->addItem(name, QVariant::fromValue<uint>(monitor.GetHandle()));
    }
}

void CDlgSelMonitor::SelectCurrent() {
    // A monitor not in the list, such as an empty one, finds no item and leaves that combo with no
    // selection.
    m_pSource->setCurrentIndex(m_pSource->findData(QVariant::fromValue<uint>(m_sourceMonitor.GetHandle())));
    m_pViewer->setCurrentIndex(m_pViewer->findData(QVariant::fromValue<uint>(m_viewerMonitor.GetHandle())));
}

void CDlgSelMonitor::OnChange(QComboBox* combo, CMonitor& chosen, CMonitor& other) {
    if (combo->currentIndex() < 0)
        return;
    const platform::MonitorHandle handle = combo->currentData().toUInt();
    // A handle of 0, or one that no longer names a monitor, leaves both chosen monitors unchanged.
    if (handle == 0 || !CMonitors::IsMonitor(handle))
        return;
    chosen.Attach(handle);
    // Example: with source A and viewer B, choosing B as source moves the viewer to the first
    // listed monitor other than B, here A. With only one monitor the other side becomes an empty
    // CMonitor, which OnOK rejects.
    if (chosen == other) {
        other = CMonitor();
        const CMonitors monitors;
        for (int i = 0; i < monitors.GetCount(); ++i) {
            if (monitors.GetMonitor(i) != chosen) {
                other = monitors.GetMonitor(i);
                break;
            }
        }
    }
    SelectCurrent();
}

void CDlgSelMonitor::OnSourceChange() {
    OnChange(m_pSource, m_sourceMonitor, m_viewerMonitor);
}

void CDlgSelMonitor::OnViewerChange() {
    OnChange(m_pViewer, m_viewerMonitor, m_sourceMonitor);
}

void CDlgSelMonitor::OnOK() {
    if (m_sourceMonitor.IsValid() && m_viewerMonitor.IsValid() && m_sourceMonitor != m_viewerMonitor) {
        accept();
        return;
    }
    // Any other case, whether an empty side, a monitor that is no longer valid or the same monitor
    // twice, shows the message and keeps the dialog open.
    ShowInvalidMessage();
}

void CDlgSelMonitor::ShowInvalidMessage() {
    ControllerBox::Run(QMessageBox::Information, QStringLiteral("Orvanta"), InvalidMonitorText(), this);
}

#include "controller/CORVControlDlg.h"

#include "controller/CViewerLink.h"
#include "shared/CCaptureTarget.h"

#include <QGuiApplication>
#include <QScreen>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CORVControlDlg::CORVControlDlg(CViewerLink& link, const QString& strViewerProgram, QWidget* parent)
    : QDialog(parent), m_link(link), m_strViewerProgram(strViewerProgram) {
    setWindowTitle(QStringLiteral("Orvanta"));
    setObjectName(QStringLiteral("OrvantaControl"));
    m_pStart = new QPushButton(tr("&Start"), this);
    m_pPause = new QPushButton(tr("&Pause"), this);
    m_pStop = new QPushButton(tr("S&top"), this);
    m_pStart->setObjectName(QStringLiteral("start"));
    m_pPause->setObjectName(QStringLiteral("pause"));
    m_pStop->setObjectName(QStringLiteral("stop"));
    m_pStatus = new QLabel(this);
    m_pStatus->setTextFormat(Qt::PlainText);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pStart);
    buttons->addWidget(m_pPause);
    buttons->addWidget(m_pStop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_pStatus);
    connect(m_pStart, &QPushButton::clicked, this, &CORVControlDlg::OnStart);
    connect(m_pPause, &QPushButton::clicked, this, &CORVControlDlg::OnPause);
    connect(m_pStop, &QPushButton::clicked, this, &CORVControlDlg::OnStop);
    // The viewer stopped on its own: Stop is sent as for the command, and the buttons return to the stopped state
    // whatever it answers, since the viewer presents no more.
    connect(&m_link, &CViewerLink::ViewerStopped, this, [this] {
        if (m_nState == Stopped)
            return;
        m_link.Stop();
        SetState(Stopped);
    });
    SetState(Stopped);

    auto watchScreen = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &CORVControlDlg::SendMonitors);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen* screen) {
        watchScreen(screen);
        SendMonitors();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &CORVControlDlg::SendMonitors);
}

void CORVControlDlg::SendMonitors() {
    CCaptureTarget& target = CCaptureTarget::Instance();
    target.InitDefaults();
    if (m_link.HasLink())
        m_link.SwitchtoMonitor(target.GetSourceMonitor().GetHandle(), target.GetViewerMonitor().GetHandle());
}

QString CORVControlDlg::ViewerFailureText() {
    return tr("The presentation viewer program is not working correctly.");
}

void CORVControlDlg::ShowMainPane() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

bool CORVControlDlg::EnsureViewer() {
    if (m_link.HasLink())
        return true;
    // A viewer started now (the one before ended) learns the monitors first.
    if (!m_link.ConnectOrStartViewer(m_strViewerProgram))
        return false;
    SendMonitors();
    return true;
}

void CORVControlDlg::OnStart() {
    if (m_nState == Presenting)
        return;
    const CCaptureTarget& target = CCaptureTarget::Instance();
    const platform::Rect& area = target.GetArea();
    if (!EnsureViewer() || m_link.Start(static_cast<int16_t>(target.GetCaptureKind()), target.GetApplicationWindow(),
                                        area.left, area.top, area.right, area.bottom) != 0) {
        ShowStatus(ViewerFailureText());
        return;
    }
    ShowStatus(QString());
    SetState(Presenting);
    m_link.ZoomToBetterView(m_link.ZoomState());
}

void CORVControlDlg::OnPause() {
    if (m_nState != Presenting)
        return;
    if (m_link.Pause() == 0)
        SetState(Paused);
}

void CORVControlDlg::OnStop() {
    if (m_nState == Stopped)
        return;
    // A viewer that is gone has stopped too: the controller returns to the stopped state either way then.
    if (m_link.Stop() == 0 || !m_link.HasLink())
        SetState(Stopped);
}

void CORVControlDlg::SetState(int nState) {
    m_nState = nState;
    m_pStart->setEnabled(nState != Presenting);
    m_pPause->setEnabled(nState == Presenting);
    m_pStop->setEnabled(nState != Stopped);
    emit StateChanged(nState);
}

void CORVControlDlg::ShowStatus(const QString& strText) {
    m_pStatus->setText(strText);
}

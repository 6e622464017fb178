#include "viewer/CMainFrame.h"

#include "platform/AudienceGuard.h"
#include "shared/CCaptureTarget.h"
#include "text/StringTable.h"
#include "viewer/CDlgDrawtoolsBar.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CDrawingPane.h"
#include "viewer/CTKFloatCommandBars.h"
#include "viewer/CViewDrawToolsTarget.h"
#include "viewer/CZephraView.h"
#include "viewer/OTextShape.h"
#include "viewer/ViewerCommandIds.h"
#include "widgets/SkinSchemes.h"
#include "widgets/WindowPlacement.h"

#include <QCloseEvent>

#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

#include <xcb/xcb.h>

#include <algorithm>

namespace {

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

} // namespace

CMainFrame::CMainFrame(CCaptureTarget& target, QWidget* pParent)
    : QMainWindow(pParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_target(target),
      m_pModelManager(std::make_unique<CExtDataManager>()) {
    m_target.InitDefaults();
    m_pModelManager->AddFirstModel();
    // The frame, the pane and the Font bar are moved while hidden and shown there (and so are the viewer's dialogs,
    // centred on the frame): each is asked where it stands once it shows, or its drop-downs could open at another
    // monitor's corner.
    widgets::KeepShownWindowsPlaced(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Orvanta"));
    for (QScreen* screen : QGuiApplication::screens())
        WatchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        WatchScreen(screen);
        OnDisplayChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen*) { OnDisplayChanged(); });

    m_pCommandBars = new CTKFloatCommandBars(this);
    // The pane's built-in title is a default of the string table: a language file's [String] text replaces it.
    RegisterDefaultStrings({{unsigned(ViewerRes::DrawingPaneTitle), QStringLiteral("Drawing Tools")}});
    const QString title = GetString(ViewerRes::DrawingPaneTitle);
    // A window of its own that the frame owns: the window manager keeps it above the frame, so a click on the
    // audience view never hides it.
    m_pPane = new CDrawingPane(title, this);
    // Floating near the audience monitor's top-right corner, closed until annotation starts.
    platform::Rect monitor;
    m_target.GetViewerMonitorRect(monitor);
    m_pPane->setGeometry(monitor.right - 250, monitor.top + 50, 200, 100);
    m_pPane->Close();
}

CMainFrame::~CMainFrame() {
    // The manager first: the view, still a child of the frame, lets go of it and of its page.
    m_pModelManager.reset();
    OTextShape::SetFrameHooks({});
    delete m_pPane;
}

void CMainFrame::WatchScreen(QScreen* pScreen) {
    connect(pScreen, &QScreen::geometryChanged, this, [this] { OnDisplayChanged(); });
}

void CMainFrame::SetView(CZephraView* pView) {
    m_pView = pView;
    setCentralWidget(pView);
    if (!pView)
        return;
    pView->SetMainFrame(this);
    CTKFloatCommandBars::FontBoxHandlers handlers;
    handlers.onFaceName = [this](const QString& face) {
        if (m_pView)
            m_pView->OnFontNameChanged(face);
    };
    handlers.onHeightTwips = [this](int nHeight) {
        if (m_pView)
            m_pView->OnFontSizeChanged(nHeight);
    };
    handlers.queryFormat = [this](CTKFloatCommandBars::CharFormat& format) {
        return m_pView && m_pView->GetSelectionCharFormat(format.face, format.height);
    };
    m_pCommandBars->CreateFontBar(pView->GetCommandRouter(), std::move(handlers));
    m_pCommandBars->LoadAccelerators(pView->GetCommandRouter());
    OTextShape::SetFrameHooks({[this](bool bEnable) { EnableShortcuts(bEnable); },
                               [this](const QPoint& at) { ShowFontBar(at.x(), at.y(), true); },
                               [this] { ShowFontBar(0, 0, false); }});
    if (!pView->GetOptions())
        return;
    if (m_pToolsTarget) {
        m_pToolsTarget->SetView(pView);
        return;
    }
    m_pToolsTarget = std::make_unique<CViewDrawToolsTarget>(pView);
    m_pToolBar = new CDlgDrawtoolsBar(*pView->GetOptions(), m_pToolsTarget.get());
    m_pToolBar->OnInitDialog();
    connect(m_pToolBar, &CDlgDrawtoolsBar::paneResizeRequested, this,
            [this](int d) { ResizeDrawingPane(m_pPane->width(), m_pPane->height() + d); });
    connect(m_pToolBar, &CDlgDrawtoolsBar::paneLimitsChanged, this, [this](const QSize& minimum, const QSize& maximum) {
        const QSize caption(0, CDrawingPane::CaptionHeight);
        m_pPane->SetSizeLimits(minimum + caption, maximum + caption);
    });
    SetDrawingToolBar(m_pToolBar);
}

bool CMainFrame::PlaceOnViewerMonitor() {
    const bool bPlaced = m_target.MoveToViewerMonitor(this);
    if (bPlaced && m_pToolBar && !m_pToolBar->AreBarsMade())
        m_pToolBar->CreateBars();
    // An open pane goes along to another audience monitor (presenting goes on there).
    if (bPlaced && m_pPane && m_pPane->IsOpen())
        KeepPaneOnMonitor();
    return bPlaced;
}

void CMainFrame::ShowPresenting() {
    if (m_onBeforeShow && m_onBeforeShow() && isVisible()) {
        // Unmapped behind our back while it counted as shown: mapped again, the drawing pane left as it is.
        HideShown();
        QMainWindow::setVisible(true);
        MarkSkipTaskbar();
    }
    if (!isVisible()) {
        if (!PlaceOnViewerMonitor())
            return;
        show();
        MarkSkipTaskbar();
    }
    raise();
}

void CMainFrame::MarkSkipTaskbar() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t window = xcb_window_t(winId());
    const xcb_atom_t state = InternAtom(c, "_NET_WM_STATE");
    const xcb_atom_t values[] = {InternAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"), InternAtom(c, "_NET_WM_STATE_SKIP_PAGER"),
                                 InternAtom(c, "_NET_WM_STATE_ABOVE")};
    // Before mapping the property is read by the window manager; after it, ask the window manager as EWMH says.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    for (xcb_atom_t value : values) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = state;
        event.data.data32[0] = 1; // add
        event.data.data32[1] = value;
        event.data.data32[3] = 1;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, 3, values);
    // Only the frame carries the class the controller looks for (and checks before it unmaps the frame).
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof platform::AudienceGuard::AudienceFrameClass,
                        platform::AudienceGuard::AudienceFrameClass);
    xcb_flush(c);
}

void CMainFrame::CloseForExit() {
    m_bExit = true;
    close();
}

void CMainFrame::OnDisplayChanged() {
    if (isVisible())
        PlaceOnViewerMonitor();
    if (m_onDisplayChanged)
        m_onDisplayChanged();
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    if (m_bExit)
        e->accept();
    else
        e->ignore();
}

void CMainFrame::HideShown() {
    if (m_onBeforeHide)
        m_onBeforeHide();
    QMainWindow::setVisible(false);
}

void CMainFrame::setVisible(bool bVisible) {
    const bool bWasVisible = isVisible();
    if (!bVisible && bWasVisible) {
        ShowHideDrawingPane(false);
        HideShown();
        return;
    }
    QMainWindow::setVisible(bVisible);
    if (bVisible && !bWasVisible)
        ShowHideDrawingPane(true);
}

// ---- Command bars ----

void CMainFrame::ShowFontBar(int x, int y, bool bShow) {
    QWidget* bar = m_pCommandBars->GetFontBar();
    if (!bar)
        return;
    if (bShow) {
        // Hidden, the bar will take its preferred height within its limits.
        const int barHeight = bar->isVisible()
                                  ? bar->height()
                                  : std::clamp(bar->sizeHint().height(), bar->minimumHeight(), bar->maximumHeight());
        bar->move(x, y - std::max(barHeight, 36) - 5);
        m_pCommandBars->UpdateFontBar();
    }
    bar->setVisible(bShow);
}

void CMainFrame::EnableShortcuts(bool bEnable) {
    m_pCommandBars->EnableShortcuts(bEnable);
}

QString CMainFrame::GetMessageString(int nId) {
    const QString text = GetString(unsigned(nId));
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
    return lineBreak < 0 ? text : text.left(lineBreak);
}

// ---- The drawing pane ----

void CMainFrame::SetDrawingToolBar(QWidget* pBar) {
    m_pPane->SetContent(pBar);
}

void CMainFrame::ShowHideDrawingPane(bool bShow) {
    if (!bShow) {
        if (!isVisible())
            return;
        m_bPaneWasRolledUp = m_pPane->IsRolledUp();
        m_pPane->RollOut(false);
        m_bPaneWasOpen = m_pPane->IsOpen();
        m_pPane->Close();
        return;
    }
    if (!m_bPaneWasOpen) {
        m_pPane->Close();
        return;
    }
    m_pPane->Open();
    if (m_bPaneWasRolledUp) {
        m_pPane->RollUp(false);
        m_pPane->RollOut(true);
    }
    KeepPaneOnMonitor();
}

void CMainFrame::OpenDrawingPane() {
    m_pPane->Open();
    KeepPaneOnMonitor();
    m_pPane->raise();
}

void CMainFrame::ToggleDrawingPane() {
    if (m_pPane->IsOpen()) {
        m_pPane->Close();
        return;
    }
    m_pPane->Open();
    KeepPaneOnMonitor();
}

bool CMainFrame::IsDrawingPaneOpen() const {
    return m_pPane->IsOpen();
}

void CMainFrame::KeepPaneOnMonitor() {
    platform::Rect monitor;
    m_target.GetViewerMonitorRect(monitor);
    const QRect pane = m_pPane->frameGeometry();
    const platform::Point topLeft(pane.x(), pane.y());
    const platform::Point bottomRight(pane.x() + pane.width(), pane.y() + pane.height());
    if (monitor.PtInRect(topLeft) && monitor.PtInRect(bottomRight))
        return;
    // 50 below the monitor's top (not the screen's): a monitor placed lower still gets its pane.
    m_pPane->move(monitor.right - pane.width() - 50, monitor.top + 50);
}

void CMainFrame::ResizeDrawingPane(int cx, int cy) {
    m_pPane->ResizeFrame(cx, cy);
}

// ---- Skin ----

QString CMainFrame::SkinScheme(int nNumber) {
    switch (nNumber) {
    case 1:
        return QStringLiteral("NormalBlue.ini");
    case 2:
        return QStringLiteral("LightBlue.ini");
    case 3:
        return QStringLiteral("NormalAqua.ini");
    case 4:
        return QStringLiteral("NormalSilver.ini");
    default:
        return {};
    }
}

int CMainFrame::SkinNumberOf(int nStoredSkin) {
    // The controller stores its skin commands: Default (34203) and anything else is no skin, Blue to Silver are 1-4.
    return nStoredSkin >= 34204 && nStoredSkin <= 34207 ? nStoredSkin - 34203 : 0;
}

void CMainFrame::SetSkin(int nNumber) {
    // 1 to 4 take the colours of the scheme the controller's skinned dialogs use; any other number the plain look.
    static const char* const kSchemes[] = {"Blue", "LightBlue", "Aqua", "Silver"};
    const QString sheet =
        nNumber >= 1 && nNumber <= 4 ? SkinSchemes::StyleSheet(QLatin1String(kSchemes[nNumber - 1])) : QString();
    m_nSkin = nNumber;
    if (QWidget* bar = m_pCommandBars->GetFontBar())
        bar->setStyleSheet(sheet);
    m_pPane->setStyleSheet(sheet);
    update();
}

#include "viewer/CMainFrame.h"

#include "shared/CCaptureTarget.h"
#include "viewer/CZephraView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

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
    : QMainWindow(pParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_target(target) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Orvanta"));
    for (QScreen* screen : QGuiApplication::screens())
        WatchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        WatchScreen(screen);
        OnDisplayChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen*) { OnDisplayChanged(); });
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::WatchScreen(QScreen* pScreen) {
    connect(pScreen, &QScreen::geometryChanged, this, [this] { OnDisplayChanged(); });
}

void CMainFrame::SetView(CZephraView* pView) {
    m_pView = pView;
    setCentralWidget(pView);
}

bool CMainFrame::PlaceOnViewerMonitor() {
    return m_target.MoveToViewerMonitor(this);
}

void CMainFrame::ShowPresenting() {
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
    // Only the frame carries the class the controller looks for.
    static const char kClass[] = "orvanta\0Orvanta";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof(kClass),
                        kClass);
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

#include "controller/CDeskBarDlg.h"

#include "controller/MessageBoxes.h"
#include "platform/WindowTracker.h"
#include "shared/CFAppAssist.h"
#include "text/StringTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

using platform::Point;
using platform::Rect;

namespace {

bool g_noticeShown = false;

// The auto-hide bars of this process, one per edge of a monitor.
std::map<std::pair<platform::MonitorHandle, int>, CDeskBarDlg*>& AutoHideBars() {
    static std::map<std::pair<platform::MonitorHandle, int>, CDeskBarDlg*> bars;
    return bars;
}

Rect ToRect(const QRect& r) {
    return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

constexpr const char* kClass = "CDeskBarDlg";

} // namespace

CDeskBarDlg::CDeskBarDlg(QWidget* parent, std::unique_ptr<platform::DeskBarShell> shell)
    : QDialog(parent), m_shell(shell ? std::move(shell) : platform::DeskBarShell::Create()) {
    // The strip left on the screen by the hidden bar: the width of a dialog frame.
    m_cxFrame = m_cyFrame = std::max(3, style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 1);
    // A work area that changes (another dock, a panel, a monitor) is the desktop's position-changed notification.
    const auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, [this] {
            if (isVisible())
                OnAppBarCallbackMsg(NotifyPosChanged, 0);
        });
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, watch);
}

CDeskBarDlg::~CDeskBarDlg() {
    OnBarDestroy();
}

bool CDeskBarDlg::IsNoticeShown() {
    return g_noticeShown;
}

void CDeskBarDlg::SetEdgeCursors(const QCursor& left, const QCursor& right, const QCursor& top, const QCursor& bottom) {
    m_edgeCursors = {left, right, top, bottom};
    m_bHaveEdgeCursors = true;
}

platform::WindowId CDeskBarDlg::Id() {
    return platform::WindowId(winId());
}

Rect CDeskBarDlg::WindowRect() const {
    // A dock window has no frame (the frame margins Qt knows may still be those of the window before).
    return ToRect(m_bDockType ? geometry() : frameGeometry());
}

std::optional<platform::MonitorInfo> CDeskBarDlg::DockMonitor() const {
    platform::ScreenSource& screens = platform::ScreenSource::Current();
    if (m_dockMonitor != 0 && m_state.nEdge >= 0)
        if (auto monitor = screens.Find(m_dockMonitor))
            return monitor;
    return screens.NearestToRect(WindowRect());
}

Rect CDeskBarDlg::DockScreenRect() const {
    const auto monitor = DockMonitor();
    return monitor ? monitor->rect : WindowRect();
}

Rect CDeskBarDlg::DockWorkArea() const {
    const auto monitor = DockMonitor();
    if (!monitor)
        return WindowRect();
    Rect area = monitor->workArea;
    // The work area leaves out the strip this bar reserves itself; give it back.
    if (m_reserved && m_dockMonitor == monitor->handle) {
        const Rect& r = m_reservedRect;
        switch (m_reserved->edge) {
        case EdgeLeft:
            if (area.left >= r.right)
                area.left = std::max(monitor->rect.left, area.left - r.Width());
            break;
        case EdgeTop:
            if (area.top >= r.bottom)
                area.top = std::max(monitor->rect.top, area.top - r.Height());
            break;
        case EdgeRight:
            if (area.right <= r.left)
                area.right = std::min(monitor->rect.right, area.right + r.Width());
            break;
        case EdgeBottom:
            if (area.bottom <= r.top)
                area.bottom = std::min(monitor->rect.bottom, area.bottom + r.Height());
            break;
        }
    }
    return area;
}

// --- The rules apart from the window ---------------------------------------------------------------------------

bool CDeskBarDlg::Edges::Allows(int nEdge) const {
    switch (nEdge) {
    case EdgeLeft:
        return left;
    case EdgeTop:
        return top;
    case EdgeRight:
        return right;
    case EdgeBottom:
        return bottom;
    default:
        return false;
    }
}

int CDeskBarDlg::EdgeFromPoint(const Rect& screen, unsigned flags, const Point& point, const Edges& allowed,
                               int cxScroll, int cyScroll) {
    if (flags & AllowFloat) {
        Rect inner = screen;
        inner.InflateRect(-cxScroll, -cyScroll);
        if (inner.PtInRect(point) || (flags & (AllowSides | AllowTopBottom)) == 0)
            return EdgeFloat;
    }
    const int64_t w = screen.Width();
    const int64_t h = screen.Height();
    const int64_t dx = int64_t(point.x) - (screen.left + w / 2);
    const int64_t dy = int64_t(point.y) - (screen.top + h / 2);
    int edge;
    const auto topOrBottom = [&] { return dy < 0 ? EdgeTop : EdgeBottom; };
    if (std::llabs(dy) * w > std::llabs(dx) * h && (flags & AllowTopBottom))
        edge = topOrBottom();
    else if ((flags & AllowSides) || !(flags & AllowTopBottom))
        edge = dx < 0 ? EdgeLeft : EdgeRight;
    else
        edge = topOrBottom();
    return allowed.Allows(edge) ? edge : EdgeFloat;
}

Rect CDeskBarDlg::DockedRect(int nEdge, const Rect& proposed, const Rect& area) {
    Rect r = proposed;
    const int32_t w = proposed.Width();
    const int32_t h = proposed.Height();
    // Along the edge the bar keeps its place where it fits in the area.
    const auto fitAlong = [](int32_t& lo, int32_t& hi, int32_t areaLo, int32_t areaHi) {
        const int32_t size = hi - lo;
        if (hi > areaHi) {
            hi = areaHi;
            lo = hi - size;
        }
        if (lo < areaLo) {
            lo = areaLo;
            hi = lo + size;
        }
    };
    switch (nEdge) {
    case EdgeLeft:
        r.left = area.left;
        r.right = area.left + w;
        fitAlong(r.top, r.bottom, area.top, area.bottom);
        break;
    case EdgeTop:
        r.top = area.top;
        r.bottom = area.top + h;
        fitAlong(r.left, r.right, area.left, area.right);
        break;
    case EdgeRight:
        r.left = area.right - w;
        r.right = area.right;
        fitAlong(r.top, r.bottom, area.top, area.bottom);
        break;
    case EdgeBottom:
        r.top = area.bottom - h;
        r.bottom = area.bottom;
        fitAlong(r.left, r.right, area.left, area.right);
        break;
    default:
        break;
    }
    return r;
}

bool CDeskBarDlg::AutoHidePosition(int nEdge, bool bShow, Rect& rect, const Rect& screen, int cxFrame, int cyFrame) {
    const int32_t w = rect.Width();
    const int32_t h = rect.Height();
    Point to(rect.left, rect.top);
    switch (nEdge) {
    case EdgeLeft:
        to.x = bShow ? screen.left : screen.left + cxFrame - w;
        break;
    case EdgeTop:
        to.y = bShow ? screen.top : screen.top + cyFrame - h;
        break;
    case EdgeRight:
        to.x = bShow ? screen.right - w : screen.right - cxFrame;
        break;
    case EdgeBottom:
        to.y = bShow ? screen.bottom - h : screen.bottom - cyFrame;
        break;
    default:
        return false;
    }
    if (to.x == rect.left && to.y == rect.top)
        return false;
    rect = Rect(to.x, to.y, to.x + w, to.y + h);
    return true;
}

CDeskBarDlg::SlidePlan CDeskBarDlg::PlanSlide(const Rect& from, const Rect& to, bool firstSlide) {
    SlidePlan plan;
    plan.horizontal = from.left != to.left;
    plan.travel = plan.horizontal ? to.left - from.left : to.top - from.top;
    plan.steps = firstSlide ? 40 : 10;
    plan.step = std::abs(double(plan.travel)) / plan.steps;
    if (plan.step < 1) {
        plan.step = 1;
        plan.steps = std::abs(plan.travel);
    }
    if (plan.travel < 0)
        plan.step = -plan.step;
    return plan;
}

int CDeskBarDlg::NeighbourIndex(const std::vector<platform::MonitorInfo>& monitors, const Rect& monitor, int nEdge) {
    int found = -1;
    int32_t best = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const Rect& other = monitors[i].rect;
        const bool besideRows = other.top < monitor.bottom && other.bottom > monitor.top;
        const bool besideColumns = other.left < monitor.right && other.right > monitor.left;
        int32_t distance = -1;
        switch (nEdge) {
        case EdgeLeft:
            if (besideRows && other.right <= monitor.left)
                distance = monitor.left - other.right;
            break;
        case EdgeRight:
            if (besideRows && other.left >= monitor.right)
                distance = other.left - monitor.right;
            break;
        case EdgeTop:
            if (besideColumns && other.bottom <= monitor.top)
                distance = monitor.top - other.bottom;
            break;
        case EdgeBottom:
            if (besideColumns && other.top >= monitor.bottom)
                distance = other.top - monitor.bottom;
            break;
        default:
            break;
        }
        if (distance >= 0 && (found < 0 || distance < best)) {
            found = int(i);
            best = distance;
        }
    }
    return found;
}

// --- Registration and state ----------------------------------------------------------------------------------

void CDeskBarDlg::InitDocking(int nEdge, bool bDocking) {
    m_bDocking = bDocking;
    m_nLastDockedEdge = nEdge == EdgeFloat ? EdgeTop : nEdge;
    m_bRestorePending = true;
    setAcceptDrops(true);
    ShowInTaskBar(true);
    AppBarDocking(bDocking);
}

void CDeskBarDlg::AppBarDocking(bool bDock) {
    GuardedCall(kClass, "AppBarDocking", [&] {
        if (bDock && !m_bRegistered) {
            m_bRegistered = true;
            if (!m_bDocking)
                return;
            if (windowState() & Qt::WindowMinimized)
                setWindowState(windowState() & ~Qt::WindowMinimized);
            if (!m_bClickMode && m_nHideTimer == 0)
                m_nHideTimer = startTimer(kHideTimerMs);
            m_nLastShellState = (m_state.bAutohide ? StateAutoHide : 0u) | (m_state.bAlwaysOnTop ? StateAlwaysOnTop : 0u);
            MimicState(StateAutoHide | StateAlwaysOnTop, m_nLastShellState);
            m_state.rcFloat = WindowRect();
            // The registered bar is a dock window, floating or docked: it stays above the others and out of the
            // task bar, and the window manager takes it on once (a type change makes it take the window on again).
            SetDockType(true);
            SetState(EdgeFloat);
            ShowInTaskBar(false);
        } else if (!bDock && m_bRegistered) {
            if (m_nHideTimer != 0) {
                killTimer(m_nHideTimer);
                m_nHideTimer = 0;
            }
            SetState(EdgeNone);
            m_bRegistered = false;
            SetDockType(false);
            ShowInTaskBar(true);
            update();
            g_noticeShown = false;
        }
    });
}

unsigned CDeskBarDlg::MimicState(unsigned changed, unsigned state) {
    unsigned result = 0;
    GuardedCall(kClass, "MimicState", [&] {
        bool redock = false;
        if ((m_nAllowed & FollowAutoHide) && (changed & StateAutoHide)) {
            m_state.bAutohide = (state & StateAutoHide) ? 1 : 0;
            redock = true;
        }
        if ((m_nAllowed & FollowOnTop) && (changed & StateAlwaysOnTop)) {
            m_state.bAlwaysOnTop = (state & StateAlwaysOnTop) ? 1 : 0;
            redock = true;
        }
        if (redock)
            SetState(GetEffectiveEdge());
        result = redock ? 1 : 0;
    });
    return result;
}

int CDeskBarDlg::FindAutoHideEdge() const {
    for (const auto& [key, bar] : AutoHideBars())
        if (bar == this)
            return key.second;
    return EdgeNone;
}

bool CDeskBarDlg::ClaimAutoHide(int nEdge) {
    const auto monitor = platform::ScreenSource::Current().NearestToRect(WindowRect());
    const platform::MonitorHandle handle = m_dockMonitor != 0 ? m_dockMonitor : (monitor ? monitor->handle : 0);
    CDeskBarDlg*& owner = AutoHideBars()[{handle, nEdge}];
    if (owner != nullptr && owner != this)
        return false;
    owner = this;
    return true;
}

void CDeskBarDlg::ReleaseAutoHide() {
    auto& bars = AutoHideBars();
    std::erase_if(bars, [this](const auto& entry) { return entry.second == this; });
}

void CDeskBarDlg::SetState(int nEdge) {
    GuardedCall(kClass, "SetState", [&] {
        ReleaseAutoHide();
        if (nEdge == EdgeFloat) {
            m_state.nEdge = EdgeFloat;
            ReleaseStrip();
            if (!m_state.rcFloat.IsRectEmpty())
                PlaceWindow(m_state.rcFloat);
        } else if (nEdge == EdgeNone) {
            m_state.nEdge = EdgeNone;
            ReleaseStrip();
            return;
        } else if (nEdge >= EdgeLeft && nEdge <= EdgeBottom) {
            // The monitor the bar is on now becomes the one it docks on.
            if (m_state.nEdge < 0 || m_dockMonitor == 0) {
                const auto monitor = platform::ScreenSource::Current().NearestToRect(WindowRect());
                m_dockMonitor = monitor ? monitor->handle : 0;
            }
            m_dockMonitor = MonitorForEdge(m_dockMonitor, nEdge);
            const auto occupied = AutoHideBars().find({m_dockMonitor, nEdge});
            if (occupied != AutoHideBars().end() && occupied->second != this)
                return;
            const int oldEdge = m_state.nEdge;
            m_state.nEdge = nEdge;
            if (m_state.bAutohide && !ClaimAutoHide(GetEffectiveEdge())) {
                m_state.nEdge = oldEdge;
                m_state.bAutohide = 0;
                OnAutoHideRefused();
                return;
            }
            m_nLastDockedEdge = m_state.nEdge;
            Rect rect = WindowRect();
            GetRect(GetEffectiveEdge(), rect);
            if (m_state.bAutohide)
                ReleaseStrip();
            else
                ReserveStrip(nEdge, rect);
            AdjustLocationForAutohide(m_bShown, rect);
            SlideWindow(rect);
        }
        OnStateChanging(nEdge);
    });
}

platform::MonitorHandle CDeskBarDlg::MonitorForEdge(platform::MonitorHandle from, int nEdge) {
    if (nEdge < EdgeLeft || nEdge > EdgeBottom)
        return from;
    const std::vector<platform::MonitorInfo> monitors = platform::ScreenSource::Current().Monitors();
    const auto start =
        std::find_if(monitors.begin(), monitors.end(), [from](const auto& m) { return m.handle == from; });
    if (start == monitors.end())
        return from;
    Edges allowed;
    m_allowedEdgesPlace = start->rect;
    GetAllowedEdges(allowed);
    m_allowedEdgesPlace.reset();
    if (allowed.Allows(nEdge))
        return from;
    Rect monitor = start->rect;
    platform::MonitorHandle handle = from;
    for (size_t step = 0; step < monitors.size(); ++step) {
        const int next = NeighbourIndex(monitors, monitor, nEdge);
        if (next < 0)
            break;
        monitor = monitors[size_t(next)].rect;
        handle = monitors[size_t(next)].handle;
    }
    return handle;
}

void CDeskBarDlg::MoveToMonitorForEdge(int nEdge) {
    platform::ScreenSource& screens = platform::ScreenSource::Current();
    Rect rect = WindowRect();
    const auto here = screens.NearestToRect(rect);
    if (!here)
        return;
    const auto there = screens.Find(MonitorForEdge(here->handle, nEdge));
    if (!there || there->handle == here->handle)
        return;
    const Rect& to = there->rect;
    rect.OffsetRect(to.left - here->rect.left, to.top - here->rect.top);
    rect.OffsetRect(std::max(to.left, std::min(rect.left, to.right - rect.Width())) - rect.left,
                    std::max(to.top, std::min(rect.top, to.bottom - rect.Height())) - rect.top);
    PlaceWindow(rect);
}

bool CDeskBarDlg::GetRect(int nEdge, Rect& rect) {
    bool result = false;
    GuardedCall(kClass, "GetRect", [&] {
        if (nEdge < EdgeLeft || nEdge > EdgeBottom)
            return;
        // The size comes from the window; the docked place from the monitor's work area.
        const Rect window = WindowRect();
        const Rect proposed(rect.left, rect.top, rect.left + window.Width(), rect.top + window.Height());
        rect = DockedRect(nEdge, proposed, m_state.bAutohide ? DockScreenRect() : DockWorkArea());
        result = true;
    });
    return result;
}

bool CDeskBarDlg::AdjustLocationForAutohide(bool bShow, Rect& rect) {
    bool result = false;
    GuardedCall(kClass, "AdjustLocationForAutohide", [&] {
        const int edge = GetEffectiveEdge();
        if (edge < EdgeLeft || !m_state.bAutohide)
            return;
        result = AutoHidePosition(edge, bShow, rect, DockScreenRect(), m_cxFrame, m_cyFrame);
    });
    return result;
}

void CDeskBarDlg::SlideWindow(const Rect& target) {
    GuardedCall(kClass, "SlideWindow", [&] {
        const Rect from = WindowRect();
        if (isVisible() && !(from == target) && !m_bSliding) {
            const SlidePlan plan = PlanSlide(from, target, m_bFirstSlide);
            m_bFirstSlide = false;
            m_bSliding = true;
            for (int i = 1; i < plan.steps; ++i) {
                const int shift = int(i * plan.step);
                const QPoint to = plan.horizontal ? QPoint(from.left + shift, target.top)
                                                  : QPoint(target.left, from.top + shift);
                move(to);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                QThread::msleep(5);
            }
            m_bSliding = false;
        }
        PlaceWindow(target);
        update();
    });
}

void CDeskBarDlg::ShowHidden(bool bShow, bool bAnimate) {
    if (!m_bRegistered || m_bSliding)
        return;
    m_bShown = true;
    Rect rect = WindowRect();
    if (!AdjustLocationForAutohide(bShow, rect))
        return;
    m_bShown = bShow;
    if (!bShow)
        m_bHeld = false;
    if (bAnimate && isVisible())
        SlideWindow(rect);
    else
        PlaceWindow(rect);
    update();
    m_bRestorePending = false;
    UpdateEdgeCursor();
    if (!bShow && !g_noticeShown) {
        g_noticeShown = true;
        OnAutoHidden(GetEffectiveEdge());
    } else if (bShow) {
        OnAutoShown();
    }
}

void CDeskBarDlg::ShowInTaskBar(bool bShow) {
    GuardedCall(kClass, "ShowInTaskBar", [&] {
        m_bInTaskBar = bShow;
        // No unmapping and mapping again: the shell asks the window manager to change the state of a mapped window,
        // and a window shown again at once could be taken away by the window manager after it took it on.
        m_shell->SetSkipTaskBar(Id(), !bShow);
    });
}

void CDeskBarDlg::KeepDockedPlace() {
    if (!m_bRegistered || m_bSliding)
        return;
    const int edge = GetEffectiveEdge();
    Rect rect = WindowRect();
    if (edge == EdgeFloat) {
        m_state.rcFloat = rect;
        return;
    }
    if (edge < EdgeLeft || edge > EdgeBottom || !GetRect(edge, rect))
        return;
    if (!m_state.bAutohide)
        ReserveStrip(edge, rect);
    AdjustLocationForAutohide(m_bShown, rect);
    PlaceWindow(rect);
    UpdateEdgeCursor();
}

void CDeskBarDlg::BringIntoView() {
    if (!m_bRegistered || m_bSliding)
        return;
    ShowHidden(true, true);
    if (m_bShown && m_state.bAutohide && GetEffectiveEdge() >= EdgeLeft) {
        m_bHeld = true;
        m_heldActive = platform::WindowTracker::Current().ActiveWindow();
    }
}

void CDeskBarDlg::StayAbove(platform::WindowId window) {
    if (window == m_stayAbove)
        return;
    m_stayAbove = window;
    ApplyStayAbove();
    if (window != 0 && isVisible())
        raise();
}

void CDeskBarDlg::ApplyStayAbove() {
    if (!testAttribute(Qt::WA_WState_Created))
        return;
    if (m_stayAbove != 0) {
        const platform::WindowId owner = m_shell->TransientFor(Id());
        if (owner == m_stayAbove)
            return;
        if (!m_toolkitOwner)
            m_toolkitOwner = owner;
        m_shell->SetTransientFor(Id(), m_stayAbove);
    } else if (m_toolkitOwner) {
        m_shell->SetTransientFor(Id(), *m_toolkitOwner);
        m_toolkitOwner.reset();
    }
}

void CDeskBarDlg::ShowForDrag() {
    if (m_bDocking && m_bRegistered)
        ShowHidden(true, true);
}

// --- The move loop ---------------------------------------------------------------------------------------------

void CDeskBarDlg::OnEnterSizeMove() {
    if (m_bRegistered)
        m_nProposedEdge = GetEffectiveEdge();
}

void CDeskBarDlg::OnMoving(Rect& rect) {
    GuardedCall(kClass, "OnMoving", [&] {
        if (!m_bRegistered)
            return;
        // The bar docks on the monitor the dragged rectangle is on.
        const auto monitor = platform::ScreenSource::Current().NearestToRect(rect);
        if (!monitor)
            return;
        if (monitor->handle != m_dockMonitor) {
            ReleaseAutoHide();
            m_dockMonitor = monitor->handle;
        }
        const Rect& screen = monitor->rect;
        const Point centre = rect.CenterPoint();
        const Point test(centre.x < screen.left + screen.Width() / 2 ? rect.left : rect.right - 1,
                         centre.y < screen.top + screen.Height() / 2 ? rect.top : rect.bottom - 1);
        int edge;
        if ((QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) && (m_nAllowed & AllowFloat)) {
            edge = EdgeFloat;
        } else {
            // The edges are judged on the monitor the bar is dragged on, not on the one it left.
            m_allowedEdgesPlace = rect;
            edge = GetEdgeFromPoint(m_nAllowed, test.x, test.y);
            m_allowedEdgesPlace.reset();
        }
        m_nProposedEdge = edge;
        GetRect(edge, rect);
        OnStateChanging(edge);
    });
}

void CDeskBarDlg::OnExitSizeMove() {
    GuardedCall(kClass, "OnExitSizeMove", [&] {
        if (!m_bRegistered)
            return;
        const int edge = m_nProposedEdge;
        m_nProposedEdge = EdgeNone;
        // The presenter has placed the bar: the edge remembered from the last run no longer applies.
        m_bRestorePending = false;
        const Rect window = WindowRect();
        if (edge == m_state.nEdge && edge >= EdgeLeft)
            m_state.nDockedSize[size_t(edge)] =
                (edge == EdgeLeft || edge == EdgeRight) ? window.Width() : window.Height();
        if (edge == EdgeFloat)
            m_state.rcFloat = window;
        if (edge != EdgeNone)
            SetState(edge);
    });
}

int CDeskBarDlg::GetEdgeFromPoint(unsigned flags, int x, int y) {
    int result = EdgeFloat;
    GuardedCall(kClass, "GetEdgeFromPoint", [&] {
        Edges allowed;
        GetAllowedEdges(allowed);
        const Point point(x, y);
        // The point is judged on the monitor whose edges are allowed, not on the one it lies on: a bar dropped across
        // the edge between two monitors has its test point just over on the other one, at that monitor's edge toward
        // the bar, and would dock at the far outer edge of its own monitor.
        const auto monitor = platform::ScreenSource::Current().NearestToRect(AllowedEdgesPlace());
        const Rect screen = monitor ? monitor->rect : DockScreenRect();
        const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        result = EdgeFromPoint(screen, flags, point, allowed, scroll, scroll);
    });
    return result;
}

// --- Notifications and hooks ---------------------------------------------------------------------------------

void CDeskBarDlg::OnAppBarCallbackMsg(int notification, intptr_t lParam) {
    GuardedCall(kClass, "OnAppBarCallbackMsg", [&] {
        switch (notification) {
        case NotifyStateChange: {
            const unsigned state =
                (m_state.bAutohide ? StateAutoHide : 0u) | (m_state.bAlwaysOnTop ? StateAlwaysOnTop : 0u);
            const unsigned changed = (state ^ m_nLastShellState) & (StateAutoHide | StateAlwaysOnTop);
            OnAppBarStateChange(changed, state);
            m_nLastShellState = state;
            break;
        }
        case NotifyPosChanged:
            OnAppBarPosChanged();
            break;
        case NotifyFullScreenApp:
            OnFullScreenApp(lParam != 0);
            break;
        case NotifyWindowArrange:
            OnWindowArrange(lParam != 0);
            break;
        default:
            break;
        }
    });
}

void CDeskBarDlg::OnAutoHideRefused() {
    ControllerBox::Run(QMessageBox::Information, QApplication::applicationName(),
                       QStringLiteral("There is already an auto hidden window on this edge. \n"
                                      "Only one auto hidden window is allowed on each edge"),
                       this);
}

void CDeskBarDlg::OnAppBarPosChanged() {
    const int edge = GetEffectiveEdge();
    if (edge != EdgeFloat && !m_state.bAutohide && edge != EdgeNone)
        SetState(edge);
}

void CDeskBarDlg::OnAppBarStateChange(unsigned changed, unsigned state) {
    MimicState(changed, state);
}

int CDeskBarDlg::GetScreenHeight() {
    return DockScreenRect().Height();
}

void CDeskBarDlg::GetAllowedEdges(Edges& allowed) {
    allowed = Edges();
}

void CDeskBarDlg::OnBarDestroy() {
    if (m_nHideTimer != 0) {
        killTimer(m_nHideTimer);
        m_nHideTimer = 0;
    }
    if (m_bRegistered)
        SetState(EdgeNone);
    ReleaseAutoHide();
}

// --- Window plumbing -------------------------------------------------------------------------------------------

void CDeskBarDlg::PlaceWindow(const Rect& rect) {
    if (m_bDockType) {
        setGeometry(rect.left, rect.top, std::max(1, rect.Width()), std::max(1, rect.Height()));
        return;
    }
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const int dl = inner.left() - frame.left();
    const int dt = inner.top() - frame.top();
    const int dr = frame.right() - inner.right();
    const int db = frame.bottom() - inner.bottom();
    setGeometry(rect.left + dl, rect.top + dt, std::max(1, rect.Width() - dl - dr),
                std::max(1, rect.Height() - dt - db));
}

void CDeskBarDlg::SetDockType(bool bDock) {
    if (m_bDockType == bDock)
        return;
    m_bDockType = bDock;
    const bool visible = isVisible();
    const QRect geometryBefore = geometry();
    if (visible) {
        hide();
        // Window managers read the type when they take a window on, and a window mapped again right after it was
        // unmapped can reach the window manager while it still holds it (the map is then lost): a new native window
        // is taken on fresh. What the bar sets on its window (strut, task-bar state) is set after this.
        destroy(true, true);
    }
    m_shell->SetDockType(Id(), bDock);
    if (visible) {
        setGeometry(geometryBefore);
        show();
    }
}

void CDeskBarDlg::ReserveStrip(int nEdge, const Rect& rect) {
    std::vector<platform::MonitorInfo> monitors = platform::ScreenSource::Current().Monitors();
    const std::optional<platform::Strut> strut =
        platform::StrutForDockedRect(monitors, m_shell->ScreenSize(), nEdge, rect);
    if (strut == m_reserved && rect == m_reservedRect)
        return;
    m_reserved = strut;
    m_reservedRect = strut ? rect : Rect();
    m_shell->SetStrut(Id(), strut);
    // Right after the window type changed the window manager takes the window on again, and may keep a strut it
    // read before this one was written (it only acts on a strut that differs from the one it knows): the strut is
    // taken away and written again once the window has settled.
    for (const int ms : {250, 1000})
        QTimer::singleShot(ms, this, [this] {
            if (m_reserved) {
                m_shell->SetStrut(Id(), std::nullopt);
                m_shell->SetStrut(Id(), m_reserved);
            }
        });
}

void CDeskBarDlg::ReleaseStrip() {
    if (!m_reserved)
        return;
    m_reserved.reset();
    m_reservedRect = Rect();
    m_shell->SetStrut(Id(), std::nullopt);
}

void CDeskBarDlg::UpdateEdgeCursor() {
    const int edge = GetEffectiveEdge();
    if (m_bClickMode && m_bHaveEdgeCursors && !m_bShown && edge >= EdgeLeft && m_state.bAutohide) {
        static constexpr int kCursorOfEdge[4] = {0, 2, 1, 3}; // left, top, right, bottom -> the owner's order
        setCursor(m_edgeCursors[size_t(kCursorOfEdge[edge])]);
    } else {
        unsetCursor();
    }
}

bool CDeskBarDlg::IsPointerNear() const {
    Rect around = WindowRect();
    const int d = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    around.InflateRect(2 * d, 2 * d);
    const QPoint cursor = QCursor::pos();
    return around.PtInRect(Point(cursor.x(), cursor.y()));
}

void CDeskBarDlg::OnHideTimer() {
    if (!m_bShown || !m_bRegistered || !m_bReHide || m_bSliding || isActiveWindow())
        return;
    if (IsPointerNear()) {
        m_bHeld = false;
        return;
    }
    if (m_bHeld) {
        // Held in view: the presenter works elsewhere once another program's window has become the active one (a
        // window of this program, the task bar or no window at all is no such change).
        platform::WindowTracker& tracker = platform::WindowTracker::Current();
        const platform::WindowId active = tracker.ActiveWindow();
        if (active == 0 || active == m_heldActive || QApplication::activeWindow() != nullptr ||
            tracker.IsTaskBar(active))
            return;
        m_bHeld = false;
    }
    ShowHidden(false, true);
}

void CDeskBarDlg::OnActivate(bool bActive) {
    if (!m_bRegistered)
        return;
    if (bActive) {
        if (m_bDocking && !m_bInTaskBar && !m_bShown && GetEffectiveEdge() >= EdgeLeft) {
            if (windowState() & Qt::WindowMinimized)
                setWindowState(windowState() & ~Qt::WindowMinimized);
            ShowHidden(true, true);
        }
    } else if (m_bReHide) {
        QWidget* active = QApplication::activeWindow();
        for (QWidget* w = active; w != nullptr; w = w->parentWidget())
            if (w == this)
                return;
        if (m_bRestorePending) {
            m_nProposedEdge = m_nLastDockedEdge;
            m_bRestorePending = false;
            MoveToMonitorForEdge(m_nLastDockedEdge);
        }
        // Another window that takes the activation while the pointer is on the bar (one the window manager maps or
        // raises, the viewer's on Pause) does not slide the bar away from under it: the hide timer does once the
        // pointer has left.
        if (IsPointerNear())
            return;
        ShowHidden(false, true);
    }
}

void CDeskBarDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_bRegistered) {
        // The move loop starts once the pointer has moved by the drag distance: a click is no move.
        m_bPressed = true;
        m_bDragging = false;
        m_dragStart = event->globalPosition().toPoint();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

bool CDeskBarDlg::OnDragEvent(QEvent* event) {
    if (!m_bPressed)
        return false;
    if (event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton)) {
            // The release went elsewhere (a pop-up took it): the drag ends where the bar is.
            m_bPressed = false;
            if (std::exchange(m_bDragging, false))
                OnExitSizeMove();
            return false;
        }
        const QPoint delta = mouse->globalPosition().toPoint() - m_dragStart;
        if (!m_bDragging) {
            if (delta.manhattanLength() < QApplication::startDragDistance())
                return true;
            m_bDragging = true;
            m_dragStartRect = WindowRect();
            OnEnterSizeMove();
        }
        Rect rect = m_dragStartRect;
        rect.OffsetRect(delta.x(), delta.y());
        OnMoving(rect);
        PlaceWindow(rect);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_bPressed = false;
        if (std::exchange(m_bDragging, false))
            OnExitSizeMove();
        return true;
    }
    return false;
}

void CDeskBarDlg::enterEvent(QEnterEvent* event) {
    m_bHeld = false;
    if (m_bRegistered && !m_bClickMode)
        ShowHidden(true, true);
    QDialog::enterEvent(event);
}

void CDeskBarDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange)
        OnActivate(isActiveWindow());
    else if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        // Minimising sends the program to the notification area.
        QTimer::singleShot(0, this, [this] { hide(); });
    QDialog::changeEvent(event);
}

void CDeskBarDlg::closeEvent(QCloseEvent* event) {
    m_bReHide = false;
    QDialog::closeEvent(event);
}

void CDeskBarDlg::showEvent(QShowEvent* event) {
    if (QWindow* window = windowHandle(); window && window != m_watchedWindow) {
        window->installEventFilter(this);
        m_watchedWindow = window;
    }
    QDialog::showEvent(event);
}

bool CDeskBarDlg::eventFilter(QObject* watched, QEvent* event) {
    // The drag's moves and its release reach the window before any child under the pointer, which might take them
    // (a rich-text label does).
    if (watched == m_watchedWindow && OnDragEvent(event))
        return true;
    if (watched == m_watchedWindow && event->type() == QEvent::Expose && m_watchedWindow->isExposed()) {
        KeepPlaceOfShownWindow();
        ApplyStayAbove();
    }
    return QDialog::eventFilter(watched, event);
}

void CDeskBarDlg::KeepPlaceOfShownWindow() {
    if (!m_bDockType || !isVisible() || m_bSliding)
        return;
    const auto shown = platform::ScreenSource::Current().WindowRect(Id());
    if (!shown || shown->IsRectEmpty())
        return;
    const QRect held = geometry();
    // A docked bar belongs at its edge, slid into view or away, wherever along the edge it is. A busy window manager
    // takes the moves of a slide on late: the place it reports may be one the slide has passed, which is no place to
    // keep (the bar would stop part-way); the bar goes on to its place at the edge.
    const int edge = GetEffectiveEdge();
    if (edge >= EdgeLeft && edge <= EdgeBottom && !m_bDragging) {
        Rect docked(shown->left, shown->top, shown->left + held.width(), shown->top + held.height());
        if (GetRect(edge, docked)) {
            AdjustLocationForAutohide(m_bShown, docked);
            if (docked.left != shown->left || docked.top != shown->top) {
                // Qt learns where the window is first: a request for the place it takes the window to be at already
                // might not reach the window manager.
                setGeometry(shown->left, shown->top, held.width(), held.height());
                PlaceWindow(docked);
                return;
            }
        }
    }
    if (held.topLeft() == QPoint(shown->left, shown->top))
        return;
    // Asking for the place the window has makes the window manager tell Qt where it is.
    setGeometry(shown->left, shown->top, held.width(), held.height());
}

void CDeskBarDlg::dragEnterEvent(QDragEnterEvent* event) {
    ShowForDrag();
    QDialog::dragEnterEvent(event);
}

void CDeskBarDlg::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_nHideTimer) {
        OnHideTimer();
        return;
    }
    QDialog::timerEvent(event);
}

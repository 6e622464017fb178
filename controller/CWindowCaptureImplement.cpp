/*
 * Implements the window picker: a translucent hint window that draws a title band and bullet
 * lines, and a controller driven by input-monitor callbacks. Activate(true) sets up the outline on
 * the source monitor and creates the hint. Each mouse move looks up the top-level window under the
 * pointer, outlines it when it is capturable and on the source monitor, and stores it in m_picked.
 * A left-button release repeats that lookup at the click position and delivers m_picked, while a
 * right-button press or an Esc release delivers 0. Initialize must run first, because Activate
 * refuses while m_bReady is false.
 */
#include "controller/CWindowCaptureImplement.h"

#include "controller/CPresentingHost.h"
#include "shared/CCaptureTarget.h"
#include "shared/CMonitors.h"
#include "text/StringTable.h"
#include "platform/WindowTracker.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

using platform::Point;
using platform::Rect;
using platform::WindowId;

// --- The hint window -------------------------------------------------------------------------------------------

CTransWnd::CTransWnd()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                           Qt::X11BypassWindowManagerHint) {
    // Showing the hint does not activate it, so keyboard focus stays where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_background = QToolTip::palette().color(QPalette::ToolTipBase);
    const QFont gui = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    m_bodyFont = gui;
    // Body text is 15% taller than the system font's line height, and the title is 1.3 times the
    // body; e.g. a 16-pixel line gives 18 and then 23 pixels (both truncated, at least 1).
    const int body = int(QFontMetrics(gui).height() * 1.15);
    m_bodyFont.setPixelSize(std::max(1, body));
    m_titleFont = gui;
    m_titleFont.setPixelSize(std::max(1, int(body * 1.3)));
    m_titleFont.setWeight(QFont::Bold);
    // 216 of 255 is about 85% opaque.
    setWindowOpacity(216.0 / 255.0);
}

void CTransWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect rc = rect();
    p.fillRect(rc, m_background);
    // An 8-pixel pen is centred on a line inset by 4, so the orange frame covers the outer 8
    // pixels of the window.
    p.setPen(QPen(QColor(0xFF, 0x99, 0x00), 8));
    p.drawRect(rc.adjusted(4, 4, -4, -4));
    // Create sizes the window with this same routine, so the measured layout and the painted
    // layout agree.
    LayOutText(&p, rc.width(), rc.height());
}

int CTransWnd::LayOutText(QPainter* p, int width, int height) const {
    // Without a painter only the height the text takes is worked out.
    const QRect rc(0, 0, width, height);
    int y = rc.top();
    QStringList lines = m_strText.split(QLatin1Char('\n'));
    // Only text with more than one line gets a title: the first line goes on the band and the rest
    // become bullets. A single line is drawn as a bullet.
    if (lines.size() > 1) {
        // The band is 1.6 times the height of an 'A' in the title font; e.g. 15 pixels give 24.
        const int h = int(QFontMetrics(m_titleFont).boundingRect(QLatin1Char('A')).height() * 1.6);
        if (p) {
            p->setFont(m_titleFont);
            // The band starts 4 pixels in from the left, top and right, so it sits inside the
            // frame's outer edge.
            p->fillRect(QRect(QPoint(rc.left() + 4, y + 4), QPoint(rc.right() - 4, y + h)), m_bandColor);
            p->setPen(m_titleColor);
            p->drawText(QRect(rc.left(), y, rc.width(), h), Qt::AlignCenter | Qt::TextSingleLine, lines.first());
        }
        lines.removeFirst();
        // A 2-pixel gap follows the band. It is added without a painter as well, so measuring
        // matches drawing.
        y += h + 2;
    }
    const QFontMetrics body(m_bodyFont);
    const int prefix = body.horizontalAdvance(m_strPrefix);
    if (p) {
        p->setFont(m_bodyFont);
        p->setPen(m_textColor);
    }
    for (const QString& line : lines) {
        // Each line is indented by the prefix's width and wraps in the remaining width, which
        // stops 5 pixels short of the right edge.
        const QRect box(rc.left() + prefix, y, rc.width() - prefix - 5, std::max(0, rc.bottom() - y));
        // The height is measured in a box 65536 pixels tall, so a wrapped line advances y by all
        // its rows even when the drawing box is cut off at the bottom.
        const QRect used = body.boundingRect(QRect(box.left(), y, box.width(), 1 << 16), Qt::TextWordWrap, line);
        if (p) {
            // The prefix is drawn at x 5 on the line's first row, and the line itself goes in its
            // own indented box.
            p->drawText(QRect(rc.left() + 5, y, rc.width() - 5, rc.bottom() - y), Qt::TextWordWrap, m_strPrefix);
            p->drawText(box, Qt::TextWordWrap, line);
        }
        y += used.height();
    }
    return y;
}

CWindowCapture::CWindowCapture() {
    SetText(GetMultiLineText(QStringLiteral("2018"),
                             QStringLiteral("Find Application\nMove the mouse pointer over a windows.\n"
                                            "Left-click to select.\nTo cancel right-click or press <ESC>")));
}

bool CWindowCapture::Create() {
    // 200 x 120, taller when the text in this font needs more (the orange frame's inner edge below it).
    setGeometry(0, 0, 200, std::max(120, LayOutText(nullptr, 200, 1 << 16) + 10));
    // The hint starts hidden; Activate shows it after creating it.
    hide();
    return true;
}

void CWindowCapture::FollowCursor(int x, int y) {
    move(x - width() / 2, y + 10);
}

// --- The picker ------------------------------------------------------------------------------------------------

CWindowCaptureImplement::CWindowCaptureImplement(CPresentingHost* host, std::function<void(WindowId)> deliver)
    : m_pHost(host), m_deliver(std::move(deliver)), m_outline(CAreaSelector::Outline, nullptr) {}

CWindowCaptureImplement::~CWindowCaptureImplement() = default;

// The outline is created only once, on the source monitor's rectangle, and hidden. A repeated call
// keeps it but still marks the picker ready.
bool CWindowCaptureImplement::Initialize() {
    if (!m_outline.IsCreated()) {
        Rect monitor;
        CCaptureTarget::Instance().GetSourceMonitorRect(monitor);
        m_outline.Create(monitor);
        m_outline.hide();
    }
    m_bReady = true;
    return true;
}

void CWindowCaptureImplement::Uninitialize() {
    if (m_outline.IsCreated())
        m_outline.Destroy();
}

// Every call clears the last pick. Switching on calls Create on the outline with the current
// source-monitor rectangle and creates the hint only if none exists. Switching off hides the
// outline and destroys the hint.
bool CWindowCaptureImplement::Activate(bool bOn) {
    if (!m_bReady)
        return false;
    m_picked = 0;
    m_bPicking = bOn;
    if (bOn) {
        Rect monitor;
        CCaptureTarget::Instance().GetSourceMonitorRect(monitor);
        m_outline.Create(monitor);
        if (!m_hint) {
            m_hint = std::make_unique<CWindowCapture>();
            m_hint->Create();
            m_hint->show();
        }
    } else {
        m_outline.hide();
        m_hint.reset();
    }
    return true;
}

void CWindowCaptureImplement::OnMouseMove(unsigned, int x, int y) {
    // Outside picking, a move only makes sure the outline is hidden.
    if (!m_bPicking) {
        m_outline.hide();
        return;
    }
    // The pick is cleared first, so a move over nothing pickable leaves 0 for a later click to
    // deliver.
    m_picked = 0;
    if (m_hint)
        m_hint->FollowCursor(x, y);
    const WindowId window = FindWindowAtPoint(Point(x, y));
    Rect part;
    // A window that is not capturable, or whose rectangle on the monitor cannot be obtained, is
    // neither outlined nor picked.
    if (window != 0 && CCaptureTarget::Instance().IsWindowCapturable(window) &&
        CCaptureTarget::Instance().GetWindowRectOnMonitor(window, part)) {
        m_outline.Place(part.left, part.top, part.Width(), part.Height());
        m_outline.show();
        m_outline.Draw();
        m_picked = window;
    } else {
        m_outline.hide();
    }
}

void CWindowCaptureImplement::OnLButtonUp(unsigned, int x, int y) {
    if (!m_bPicking)
        return;
    // The click's own position decides, also when no move came before it.
    OnMouseMove(0, x, y);
    // A click that lands on nothing pickable delivers 0.
    Deliver(m_picked);
}

void CWindowCaptureImplement::OnRButtonDown(unsigned, int, int) {
    // The press cancels; the matching release is ignored.
    if (m_bPicking)
        Deliver(0);
}

void CWindowCaptureImplement::OnKeyUp(uint32_t key, uint32_t, uint32_t) {
    // Esc cancels on release; all other keys are ignored.
    if (key == CInputMonitor::KeyEscape && m_bPicking)
        Deliver(0);
}

void CWindowCaptureImplement::Deliver(WindowId window) {
    // With no callback set, the result is dropped.
    if (m_deliver)
        m_deliver(window);
}

WindowId CWindowCaptureImplement::FindWindowAtPoint(const Point& point) {
    platform::WindowTracker& tracker = platform::WindowTracker::Current();
    const WindowId window = tracker.TopLevelAt(point);
    if (window == 0)
        return 0;
    // The host's own main window is never picked.
    if (m_pHost && m_pHost->MainWindow() && WindowId(m_pHost->MainWindow()->winId()) == window)
        return 0;
    // TopLevelAt gives top-level windows: a child window under the point is represented by its top-level window.
    const CMonitor nearest = CMonitors::GetNearestMonitor(window);
    // The window is judged by the monitor CMonitors reports as nearest to it, not by the point, so
    // a window nearest another monitor is rejected.
    if (nearest.GetHandle() != CCaptureTarget::Instance().GetSourceMonitor().GetHandle())
        return 0;
    return window;
}

/*
 * Lays out, draws and runs a speech-balloon tip window. Static functions on plain values turn the
 * measured header and content sizes into a Placement (quadrant, tail triangle, body, client
 * rectangle and screen window) that is kept inside the monitor's work area. PositionWindow
 * measures through DrawHeader and DrawContent with draw false, applies Place, and masks the window
 * to the body plus the tail. Create stores the texts and options, re-parents when needed,
 * positions, watches input and shows. Hide is the one close path, and a delayed close defers it
 * once. Input-driven closing goes through an application event filter that queues at most one Hide
 * at a time.
 */
#include "widgets/CBalloonHelp.h"

#include "widgets/WebAddress.h"

#include "platform/ScreenSource.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cstdlib>

using platform::COLORREF;
using platform::Point;
using platform::Rect;
using platform::Size;

// ---- Geometry --------------------------------------------------------------------------------------------------

int CBalloonHelp::Quadrant(const Rect& workArea, const Point& anchor) {
    // The midpoint splits the work area. For a work area of 0,0 to 1920,1080 and an anchor at
    // 100,100, mx is 960 and my is 540, so the anchor is upper and left, giving 1; an anchor
    // exactly on mx counts as not left.
    const int32_t mx = workArea.left + workArea.Width() / 2;
    const int32_t my = workArea.top + workArea.Height() / 2;
    const bool upper = anchor.y < my;
    const bool left = anchor.x < mx;
    if (upper)
        return left ? 1 : 0;
    return left ? 3 : 2;
}

// Margin goes only between parts already present. For a 16x16 icon, a close box and a 100x14
// title, cx is 16+8+18+8+100 = 150 and cy is max(16, 18, 14) = 18; an icon with a zero side or a
// zero-width title adds nothing.
Size CBalloonHelp::HeaderSize(const Size& icon, bool closeButton, const Size& title) {
    Size size;
    if (icon.cx > 0 && icon.cy > 0) {
        size.cx += icon.cx;
        size.cy = std::max(size.cy, icon.cy);
    }
    if (closeButton) {
        if (size.cx > 0)
            size.cx += Margin;
        size.cx += CloseButtonSize;
        size.cy = std::max(size.cy, CloseButtonSize);
    }
    if (title.cx > 0) {
        if (size.cx > 0)
            size.cx += Margin;
        size.cx += title.cx;
        size.cy = std::max(size.cy, title.cy);
    }
    return size;
}

int32_t CBalloonHelp::ContentWrapWidth(const Rect& workArea) {
    const int32_t width = workArea.Width();
    // Subtracting the rounded-down half rounds the result up: a width of 1921 gives 1921 - 960 =
    // 961.
    return width - width / 2;
}

Size CBalloonHelp::ClientSize(const Size& header, const Size& content) {
    // The header and content stack with Margin between them; that Margin is added even when the
    // content is empty.
    return Size(std::max(header.cx, content.cx), header.cy + Margin + content.cy);
}

CBalloonHelp::Placement CBalloonHelp::Place(const Size& client, const Point& anchor, const Rect& workArea) {
    Placement pl;
    // The window adds Margin on every side of the client, plus TailHeight for the strip that holds
    // the tail. e is a quarter of the width left beside the tail: for a 200x50 client, w = 216, h
    // = 86 and e = 49.
    const int32_t w = client.cx + 2 * Margin;
    const int32_t h = client.cy + 2 * Margin + TailHeight;
    const int32_t e = (w - TailWidth) / 4;
    pl.quadrant = Quadrant(workArea, anchor);
    switch (pl.quadrant) {
    case 0:
        // Tail on top: the tip is at y 1 and the base at y 21, just inside the body, which starts
        // at TailHeight. With e = 49 this gives P0 (147,21), tip (167,1) and P2 (167,21).
        pl.tail = {Point(3 * e, 21), Point(3 * e + 20, 1), Point(3 * e + 20, 21)};
        break;
    case 1:
        pl.tail = {Point(e + 20, 21), Point(e, 1), Point(e, 21)};
        break;
    case 2:
        // Tail below: the same triangle mirrored, with the tip two pixels above the window's
        // bottom edge.
        pl.tail = {Point(3 * e, h - 22), Point(3 * e + 20, h - 2), Point(3 * e + 20, h - 22)};
        break;
    default:
        pl.tail = {Point(e + 20, h - 22), Point(e, h - 2), Point(e, h - 22)};
        break;
    }
    // Keeps every tail x within the frame margins. The std::max keeps the high bound no lower than
    // the low one, which std::clamp requires.
    for (Point& p : pl.tail)
        p.x = std::clamp(p.x, Margin, std::max(Margin, w - Margin));
    // Quadrants 0 and 1 put the tail strip above the body; 2 and 3 put it below. The client is the
    // body inset by Margin.
    const bool tailOnTop = pl.quadrant < 2;
    pl.body = tailOnTop ? Rect(0, TailHeight, w, h) : Rect(0, 0, w, h - TailHeight);
    pl.client = tailOnTop ? Rect(Margin, Margin + TailHeight, w - Margin, h - Margin)
                          : Rect(Margin, Margin, w - Margin, h - Margin - TailHeight);

    // The window is placed so that the tip P1 falls on the anchor.
    Point topLeft = anchor - pl.tail[1];
    // An empty work area, such as when no screen was found, skips all the clamping.
    if (!workArea.IsRectEmpty()) {
        // A horizontal shift moves the tip the opposite way by the same amount, so it still lands
        // on the anchor. For topLeft.x = -30 and a tip at 167, d is 30, the window moves to 0 and
        // the tip to 137, which is the same screen x. Only P1 moves, so the triangle skews.
        if (topLeft.x < workArea.left) {
            const int32_t d = workArea.left - topLeft.x;
            topLeft.x += d;
            pl.tail[1].x -= d;
        } else if (topLeft.x + w > workArea.right) {
            const int32_t d = topLeft.x + w - workArea.right;
            topLeft.x -= d;
            pl.tail[1].x += d;
        }
        // Vertically only the window is shifted, by the amount its body passes the work area's
        // edge; the tip is not moved back.
        if (topLeft.y + TailHeight < workArea.top)
            topLeft.y += workArea.top - (topLeft.y + TailHeight);
        else if (topLeft.y + h - TailHeight > workArea.bottom)
            topLeft.y -= topLeft.y + h - TailHeight - workArea.bottom;
    }
    pl.window = Rect(topLeft, Size(w, h));
    return pl;
}

// A square at the client's top right, in the same window coordinates as client.
Rect CBalloonHelp::CloseButtonRect(const Rect& client) {
    return Rect(client.right - CloseButtonSize, client.top, client.right, client.top + CloseButtonSize);
}

// Each channel becomes c/3 + 170, at most 85 + 170 = 255, so the byte cannot wrap. A channel of 96
// gives 32 + 170 = 202.
COLORREF CBalloonHelp::ShadowLightColor(COLORREF bg) {
    return platform::MakeRGB(uint8_t(platform::GetR(bg) / 3 + 170), uint8_t(platform::GetG(bg) / 3 + 170),
                             uint8_t(platform::GetB(bg) / 3 + 170));
}

COLORREF CBalloonHelp::ShadowDarkColor(COLORREF bg, COLORREF fg) {
    // The result is one third of the foreground plus two thirds of the background, each divided
    // first, so the most it can reach is 85 + 170 = 255. Background 240 with foreground 0 gives
    // 160.
    auto mix = [](uint8_t b, uint8_t f) { return uint8_t(f / 3 + 2 * (b / 3)); };
    return platform::MakeRGB(mix(platform::GetR(bg), platform::GetR(fg)), mix(platform::GetG(bg), platform::GetG(fg)),
                             mix(platform::GetB(bg), platform::GetB(fg)));
}

// The platform monitor list is asked first, for the monitor nearest a one-pixel rectangle. Failing
// that, Qt's screen at the point is used, then the primary screen, and finally an empty Rect,
// which Place treats as "do not clamp".
Rect CBalloonHelp::WorkAreaAt(const Point& point) {
    if (const auto monitor = platform::ScreenSource::Current().NearestToRect(Rect(point, Size(1, 1))))
        return monitor->workArea;
    QScreen* screen = QGuiApplication::screenAt(point.ToQPoint());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? Rect::FromQRect(screen->availableGeometry()) : Rect();
}

// ---- The window ------------------------------------------------------------------------------------------------

CBalloonHelp::CBalloonHelp()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_crBackground(platform::FromQColor(QApplication::palette().color(QPalette::ToolTipBase))),
      m_crForeground(platform::FromQColor(QApplication::palette().color(QPalette::ToolTipText))) {
    // The flags keep the balloon from taking the focus. Deletion is left to Hide and
    // BH_DELETE_ON_DESTROY rather than to close events, and mouse tracking lets mouseMoveEvent
    // light up the close box without a button held.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    m_timer.setSingleShot(true);
    // Expiry of the timeout takes the same path as any other close request, including the deferral
    // of BH_DELAY_CLOSE.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_timer.stop();
        Hide();
    });
}

CBalloonHelp::~CBalloonHelp() {
    // Removes the application filter if Create installed it.
    WatchInput(false);
}

bool CBalloonHelp::Create(const QString& title, const QString& content, const Point& anchor, uint32_t options,
                          QWidget* parent, const QString& link, uint32_t timeout, const QPixmap& icon) {
    // Widgets need a QApplication; with none, or with only a core application, nothing is created.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    m_strContent = content;
    m_nOptions = options;
    m_strLink = link;
    m_nTimeout = timeout;
    if (!icon.isNull())
        SetIcon(icon);

    // The balloon stays a window of its own; with a parent it belongs to the parent's top-level window.
    Qt::WindowFlags flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    if (m_nOptions & BH_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    // Qt hides a widget whose parent is changed, so setParent is called only when the owner or the
    // flags differ; Show at the end makes the window visible again.
    QWidget* owner = parent ? parent->window() : nullptr;
    if (owner != parentWidget() || windowFlags() != flags)
        setParent(owner, flags);
    // The anchor is given in parent's coordinates; the filters installed here let the balloon
    // follow moves of parent and of its top-level window.
    SetAnchorPoint(anchor, parent);

    // A font still equal to a default QFont has not been set, so the system's general font is
    // used. The title always uses a bold copy of the content font.
    if (m_contentFont == QFont())
        m_contentFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    m_titleFont = m_contentFont;
    m_titleFont.setWeight(QFont::Bold);

    // No fade operation on this platform.
    m_nOptions |= BH_NO_FADE_IN | BH_NO_FADE_OUT;

    m_strTitle = title;
    setWindowTitle(title);
    // Clearing the stored region makes PositionWindow's comparison see a change, so the mask and a
    // repaint are applied for the new contents.
    m_region = QRegion();
    m_nCloseState = CloseFlat;
    // Marks the balloon open before positioning, so Hide, SetIcon and SetAnchorPoint act on it
    // from here on.
    m_bHasWindow = true;
    PositionWindow();
    // The start point is the reference for BH_CLOSE_ON_MOUSE_MOVE's tolerance; it is recorded when
    // any close-on-mouse bit is set.
    if (m_nOptions & BH_CLOSE_ON_ANY_MOUSE)
        m_ptStart = Point::FromQPoint(QCursor::pos());
    WatchInput((m_nOptions & (BH_CLOSE_ON_ANY_MOUSE | BH_CLOSE_ON_KEY)) != 0);
    Show();
    return true;
}

void CBalloonHelp::SetIcon(const QPixmap& icon) {
    // copy() takes a detached copy, so later changes to the caller's pixmap do not reach the
    // balloon.
    m_icon = icon.isNull() ? QPixmap() : icon.copy();
    if (m_bHasWindow && isVisible())
        PositionWindow();
}

void CBalloonHelp::SetAnchorPoint(const Point& anchor, QWidget* anchorWindow) {
    m_ptAnchor = anchor;
    // A filter is removed only from a window that is being replaced, and installed only on a
    // window that is new. m_anchorWindow is a QPointer, so it reads null once that window is
    // destroyed.
    if (m_anchorWindow && m_anchorWindow != anchorWindow) {
        m_anchorWindow->removeEventFilter(this);
        m_anchorWindow->window()->removeEventFilter(this);
    }
    if (anchorWindow && m_anchorWindow != anchorWindow) {
        anchorWindow->installEventFilter(this);
        anchorWindow->window()->installEventFilter(this);
    }
    m_anchorWindow = anchorWindow;
    if (m_bHasWindow && isVisible())
        PositionWindow();
}

void CBalloonHelp::Show() {
    show();
    // With BH_DELAY_CLOSE no timer runs yet; the first Hide starts it.
    if (m_nOptions & BH_DELAY_CLOSE)
        return;
    StartTimeout();
}

void CBalloonHelp::StartTimeout() {
    // QTimer takes an int of milliseconds, so larger timeouts are capped at INT_MAX; 0 means no
    // timeout.
    if (m_nTimeout != 0)
        m_timer.start(int(std::min<uint32_t>(m_nTimeout, INT_MAX)));
    else
        m_timer.stop();
}

void CBalloonHelp::Hide() {
    if (!m_bHasWindow)
        return;
    // First close request under BH_DELAY_CLOSE: clearing the delay and the close-on-input bits
    // leaves the balloon shown and restarts the timeout, so only a later request, from the timer
    // or the close box, really closes it. With no timeout it stays until another Hide.
    if (m_nOptions & BH_DELAY_CLOSE) {
        m_nOptions &= ~DelayCloseClearMask;
        if (m_nTimeout != 0)
            StartTimeout();
        return;
    }
    // Teardown stops every source of further close requests and drops the anchor filters before
    // the window is hidden. closed is emitted before deleteLater, so its slots still see a live
    // object.
    m_timer.stop();
    WatchInput(false);
    if (m_anchorWindow) {
        m_anchorWindow->removeEventFilter(this);
        m_anchorWindow->window()->removeEventFilter(this);
        m_anchorWindow = nullptr;
    }
    m_bHasWindow = false;
    hide();
    emit closed();
    if (m_nOptions & BH_DELETE_ON_DESTROY)
        deleteLater();
}

QRect CBalloonHelp::CloseButtonArea() const {
    // An empty rectangle contains no point, so every hit test on it fails when there is no close
    // box.
    if (!(m_nOptions & BH_CLOSE_BUTTON))
        return QRect();
    return CloseButtonRect(m_placement.client).ToQRect();
}

Point CBalloonHelp::AnchorOnScreen() const {
    if (m_anchorWindow)
        return Point::FromQPoint(m_anchorWindow->mapToGlobal(m_ptAnchor.ToQPoint()));
    return m_ptAnchor;
}

// Corners use a radius of CornerSize / 2 = 12. The closed tail triangle is united with the body,
// so their shared edge is not stroked.
QPainterPath CBalloonHelp::Outline(bool forDrawing) const {
    const Placement& pl = m_placement;
    QPainterPath body;
    const int inset = forDrawing ? 1 : 0;
    body.addRoundedRect(QRectF(pl.body.ToQRect().adjusted(0, 0, -inset, -inset)), CornerSize / 2.0, CornerSize / 2.0);
    QPainterPath tail;
    tail.addPolygon(QPolygonF(QPolygon({pl.tail[0].ToQPoint(), pl.tail[1].ToQPoint(), pl.tail[2].ToQPoint()})));
    tail.closeSubpath();
    return body.united(tail);
}

void CBalloonHelp::PositionWindow() {
    // Order matters here: m_workArea has to be set before DrawContent, which wraps at half its
    // width. The draw-false passes only measure.
    const Point anchor = AnchorOnScreen();
    m_workArea = WorkAreaAt(anchor);
    const Size header = DrawHeader(nullptr, false);
    const Size content = DrawContent(nullptr, 0, false);
    m_placement = Place(ClientSize(header, content), anchor, m_workArea);
    setGeometry(m_placement.window.ToQRect());
    QPainterPath body;
    body.addRoundedRect(QRectF(m_placement.body.ToQRect()), CornerSize / 2.0, CornerSize / 2.0);
    const auto& tail = m_placement.tail;
    // The mask is the filled polygon of the rounded body plus the tail triangle. It is applied and
    // repainted only when it changes, so repeated moves of the anchor window do not reset an
    // unchanged mask.
    const QRegion region = QRegion(body.toFillPolygon().toPolygon()) +
                           QRegion(QPolygon({tail[0].ToQPoint(), tail[1].ToQPoint(), tail[2].ToQPoint()}));
    if (region != m_region) {
        m_region = region;
        setMask(region);
        update();
    }
}

Size CBalloonHelp::DrawHeader(QPainter* painter, bool draw) {
    const Size icon = m_icon.isNull() ? Size() : Size(m_icon.width(), m_icon.height());
    const bool closeButton = (m_nOptions & BH_CLOSE_BUTTON) != 0;
    Size title;
    if (!m_strTitle.isEmpty())
        title = Size::FromQSize(QFontMetrics(m_titleFont).size(Qt::TextSingleLine, m_strTitle));
    const Size size = HeaderSize(icon, closeButton, title);
    // Measuring pass: nothing is painted. When drawing, coordinates are relative to the client's
    // top left, because DrawClientArea translates the painter.
    if (!draw || !painter)
        return size;

    const int32_t width = m_placement.client.Width();
    int32_t titleLeft = 0;
    int32_t titleRight = width;
    // The title takes the space between the icon and the close box and is centred there.
    if (icon.cx > 0) {
        painter->drawPixmap(0, 0, m_icon);
        titleLeft = icon.cx + Margin;
    }
    if (closeButton) {
        titleRight = width - CloseButtonSize - Margin;
        const QRect box(width - CloseButtonSize, 0, CloseButtonSize, CloseButtonSize);
        const QColor fg = platform::ToQColor(m_crForeground);
        // Removing the pressed bit leaves CloseFlat, CloseHot, or CloseHot|ClosePushed. A hot box
        // is raised (light top and left, dark bottom and right), a pushed one swaps the colours,
        // and a flat one has no bevel.
        const uint32_t state = m_nCloseState & ~uint32_t(ClosePressedBit);
        if (state != CloseFlat) {
            const bool pushed = state & ClosePushed;
            const QColor light = platform::ToQColor(ShadowLightColor(m_crBackground));
            const QColor dark = platform::ToQColor(ShadowDarkColor(m_crBackground, m_crForeground));
            painter->setPen(pushed ? dark : light);
            painter->drawLine(box.topLeft(), box.topRight());
            painter->drawLine(box.topLeft(), box.bottomLeft());
            painter->setPen(pushed ? light : dark);
            painter->drawLine(box.bottomLeft(), box.bottomRight());
            painter->drawLine(box.topRight(), box.bottomRight());
        }
        // The cross sits 5 pixels inside the 18-pixel box. Pushed, the left and top insets become
        // 6 and the right and bottom ones 4, shifting the cross one pixel down and right.
        const int inset = 5 + ((state & ClosePushed) ? 1 : 0);
        const QRect cross = box.adjusted(inset, inset, -inset + ((state & ClosePushed) ? 2 : 0),
                                         -inset + ((state & ClosePushed) ? 2 : 0));
        painter->setPen(QPen(fg, 2));
        painter->drawLine(cross.topLeft(), cross.bottomRight());
        painter->drawLine(cross.bottomLeft(), cross.topRight());
    }
    if (title.cx > 0) {
        painter->setFont(m_titleFont);
        painter->setPen(platform::ToQColor(m_crForeground));
        painter->drawText(QRect(titleLeft, 0, std::max(0, titleRight - titleLeft), size.cy),
                          Qt::AlignCenter | Qt::TextSingleLine, m_strTitle);
    }
    return size;
}

Size CBalloonHelp::DrawContent(QPainter* painter, int32_t top, bool draw) {
    // Empty content measures 0x0, although ClientSize still adds the Margin below the header.
    if (m_strContent.isEmpty())
        return Size();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // INT_MAX / 4 serves as an unbounded height. std::max keeps the width at least 1 when the work
    // area is empty and its width is 0.
    const QRect bounds = QFontMetrics(m_contentFont)
                             .boundingRect(QRect(0, 0, std::max(1, ContentWrapWidth(m_workArea)), INT_MAX / 4),
                                           flags, m_strContent);
    const Size size(bounds.width(), bounds.height());
    if (draw && painter) {
        painter->setFont(m_contentFont);
        painter->setPen(platform::ToQColor(m_crForeground));
        // Drawing uses the client's width, which is at least the measured content width, so the
        // text wraps the way it was measured.
        painter->drawText(QRect(0, top, m_placement.client.Width(), size.cy), flags, m_strContent);
    }
    return size;
}

void CBalloonHelp::DrawNonClientArea(QPainter& painter) {
    const QColor bg = platform::ToQColor(m_crBackground);
    // Only the frame outside the client is filled here; paintEvent fills the client itself.
    QRegion frame(rect());
    frame -= m_placement.client.ToQRect();
    painter.save();
    painter.setClipRegion(frame);
    painter.fillRect(rect(), bg);
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    const QPainterPath outline = Outline(false);
    // Both 2-pixel strokes are clipped to the outline. Shifting the light one down and right and
    // the dark one up and left leaves a light top-left edge and a dark bottom-right one inside the
    // shape.
    if (m_nOptions & BH_INNER_SHADOW) {
        painter.save();
        painter.setClipPath(outline);
        painter.setPen(QPen(platform::ToQColor(ShadowLightColor(m_crBackground)), 2));
        painter.drawPath(outline.translated(1, 1));
        painter.setPen(QPen(platform::ToQColor(ShadowDarkColor(m_crBackground, m_crForeground)), 2));
        painter.drawPath(outline.translated(-1, -1));
        painter.restore();
    }
    // Drawn one pixel inside on the right and bottom, where the window still has pixels.
    painter.setPen(QPen(platform::ToQColor(m_crForeground), 1));
    painter.drawPath(Outline(true));
}

void CBalloonHelp::DrawClientArea(QPainter& painter) {
    const QRect client = m_placement.client.ToQRect();
    painter.save();
    painter.translate(client.topLeft());
    const Size header = DrawHeader(&painter, true);
    DrawContent(&painter, header.cy + Margin, true);
    painter.restore();
}

void CBalloonHelp::paintEvent(QPaintEvent*) {
    // The frame is painted first, then the client background, then the header and content on top.
    QPainter painter(this);
    DrawNonClientArea(painter);
    painter.fillRect(m_placement.client.ToQRect(), platform::ToQColor(m_crBackground));
    DrawClientArea(painter);
}

void CBalloonHelp::SetCloseState(uint32_t state) {
    // An unchanged state causes no repaint; a change repaints only the close box.
    if (state == m_nCloseState)
        return;
    m_nCloseState = state;
    update(CloseButtonArea());
}

void CBalloonHelp::mouseMoveEvent(QMouseEvent* event) {
    if (!(m_nOptions & BH_CLOSE_BUTTON))
        return;
    const bool over = CloseButtonArea().contains(event->position().toPoint());
    // The pressed bit is carried through moves. Back over the box while pressed, it shows pushed;
    // away from the box it shows flat, and the release still finds the pressed bit.
    const uint32_t pressed = m_nCloseState & ClosePressedBit;
    uint32_t state = CloseFlat;
    if (over)
        state = pressed ? (CloseHot | ClosePushed) : CloseHot;
    SetCloseState(state | pressed);
}

void CBalloonHelp::mousePressEvent(QMouseEvent* event) {
    // While the button is held Qt keeps sending this widget the pointer's events; nothing is grabbed beyond that.
    if ((m_nOptions & BH_CLOSE_BUTTON) && event->button() == Qt::LeftButton &&
        CloseButtonArea().contains(event->position().toPoint()))
        SetCloseState(CloseHot | ClosePushed | ClosePressedBit);
}

void CBalloonHelp::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // A press that began on the close box closes the balloon only when it is released over the
    // box, and that release never opens the link.
    if (m_nCloseState & ClosePressedBit) {
        const bool over = CloseButtonArea().contains(pos);
        SetCloseState(over ? CloseHot : CloseFlat);
        if (over)
            Hide();
        return;
    }
    // Any other left release inside the client opens the link. Hide runs first, so under
    // BH_DELAY_CLOSE the balloon may still be showing.
    if (!m_strLink.isEmpty() && m_placement.client.ToQRect().contains(pos)) {
        // Only web addresses are opened: a link is never a way to start a program.
        Hide();
        OpenWebAddressOrSay(m_strLink, parentWidget());
    }
}

void CBalloonHelp::leaveEvent(QEvent*) {
    // Leaving the window drops the hot or pushed look but keeps the pressed bit.
    SetCloseState(CloseFlat | (m_nCloseState & ClosePressedBit));
}

void CBalloonHelp::closeEvent(QCloseEvent* event) {
    // A close request from outside goes through Hide, which may keep the balloon shown (BH_DELAY_CLOSE).
    event->ignore();
    Hide();
}

void CBalloonHelp::WatchInput(bool on) {
    // Repeated calls with the same value do nothing, so the filter is installed at most once.
    if (on == m_bWatchingInput)
        return;
    m_bWatchingInput = on;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (on)
            app->installEventFilter(this);
        else
            app->removeEventFilter(this);
    }
}

void CBalloonHelp::PostClose() {
    // One event reaches the filter once per widget it propagates through: one close request per event.
    if (m_bClosePosted)
        return;
    m_bClosePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before Hide, so after a deferred close later events can queue a
            // new request.
            m_bClosePosted = false;
            Hide();
        },
        Qt::QueuedConnection);
}

void CBalloonHelp::CheckInput(QObject* watched, QEvent* event) {
    // Nothing is checked once the balloon is closed. Only events addressed to widgets count.
    if (!m_bHasWindow || !watched->isWidgetType())
        return;
    auto buttonBit = [](Qt::MouseButton button, uint32_t left, uint32_t middle, uint32_t right) -> uint32_t {
        switch (button) {
        case Qt::LeftButton:
            return left;
        case Qt::MiddleButton:
            return middle;
        case Qt::RightButton:
            return right;
        default:
            return 0;
        }
    };
    switch (event->type()) {
    case QEvent::KeyPress:
        if (m_nOptions & BH_CLOSE_ON_KEY)
            PostClose();
        break;
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseMove:
        if (m_nOptions & BH_CLOSE_ON_MOUSE_MOVE) {
            const QPoint p = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // Closes once the pointer has left a square of 3 pixels around the start on either
            // axis: from 100,100, a move to 104,100 is 4 away and closes.
            if (std::abs(p.x() - m_ptStart.x) > m_nMoveTolerance || std::abs(p.y() - m_ptStart.y) > m_nMoveTolerance)
                PostClose();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        // Only the left, middle and right buttons map to option bits; any other button gives 0 and
        // never closes.
        if (m_nOptions & buttonBit(static_cast<QMouseEvent*>(event)->button(), BH_CLOSE_ON_LEFT_DOWN,
                                   BH_CLOSE_ON_MIDDLE_DOWN, BH_CLOSE_ON_RIGHT_DOWN))
            PostClose();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonRelease:
        if (m_nOptions & buttonBit(static_cast<QMouseEvent*>(event)->button(), BH_CLOSE_ON_LEFT_UP,
                                   BH_CLOSE_ON_MIDDLE_UP, BH_CLOSE_ON_RIGHT_UP))
            PostClose();
        break;
    default:
        break;
    }
}

bool CBalloonHelp::eventFilter(QObject* watched, QEvent* event) {
    // Moves of the anchor window or of its top-level window reposition the balloon. Every other
    // event goes to the input check only while watching.
    if (event->type() == QEvent::Move && m_anchorWindow &&
        (watched == m_anchorWindow || watched == m_anchorWindow->window())) {
        if (m_bHasWindow)
            PositionWindow();
    } else if (m_bWatchingInput) {
        CheckInput(watched, event);
    }
    // The base filter's result is returned, and CheckInput never changes it, so no watched event
    // is consumed here.
    return QWidget::eventFilter(watched, event);
}

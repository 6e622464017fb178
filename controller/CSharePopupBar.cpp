#include "controller/CSharePopupBar.h"

#include "controller/CommandPictures.h"
#include "widgets/ToolPictures.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kNetworks[CSharePopupBar::NetworkCount] = {
    "Facebook", "Twitter", "Email", "Google+", "Tumblr", "Myspace", "StumbleUpon", "LinkedIn", "Pinterest", "Digg"};

} // namespace

QString CSharePopupBar::NetworkName(unsigned nCommand) {
    if (nCommand < FirstNetwork || nCommand >= FirstNetwork + NetworkCount)
        return {};
    return QLatin1String(kNetworks[nCommand - FirstNetwork]);
}

// A tool window rather than a Qt pop-up: the accessibility bus publishes no Qt pop-up window, and the presenter (or
// an assistive tool) must be able to reach each network's button. It closes itself as a pop-up does.
CSharePopupBar::CSharePopupBar(ShareHandler onShare, QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_onShare(std::move(onShare)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setWindowTitle(QStringLiteral("Share"));
    m_pBar = new QToolBar(this);
    m_pBar->setOrientation(Qt::Vertical);
    m_pBar->setMovable(false);
    m_pBar->setFloatable(false);
    m_pBar->setIconSize(QSize(ControlDlg::BarPictureSize, ControlDlg::BarPictureSize));
    m_pBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (unsigned command = FirstNetwork; command < FirstNetwork + NetworkCount; ++command) {
        const QString name = NetworkName(command);
        QAction* action = m_pBar->addAction(widgets::ToolPicture(ControlDlg::PictureOf(command)), name);
        action->setData(command);
        action->setToolTip(name);
        if (QWidget* button = m_pBar->widgetForAction(action))
            button->setAccessibleName(name);
        connect(action, &QAction::triggered, this, [this, command] {
            hide();
            if (m_onShare)
                m_onShare(command);
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_pBar);
    qApp->installEventFilter(this);
    // One button per row: the preferred width holds no second picture.
    setMinimumWidth(PreferredWidth);
}

QToolButton* CSharePopupBar::Button(unsigned nCommand) const {
    for (QAction* action : m_pBar->actions())
        if (action->data().toUInt() == nCommand)
            return qobject_cast<QToolButton*>(m_pBar->widgetForAction(action));
    return nullptr;
}

void CSharePopupBar::PopupAt(const QPoint& global) {
    adjustSize();
    QPoint pos = global;
    // Kept whole on the screen of the point: a bar that would reach below the screen's bottom moves up.
    if (const QScreen* screen = QGuiApplication::screenAt(global)) {
        const QRect area = screen->availableGeometry();
        pos.setY(std::max(area.top(), std::min(pos.y(), area.bottom() + 1 - height())));
        pos.setX(std::max(area.left(), std::min(pos.x(), area.right() + 1 - width())));
    }
    move(pos);
    show();
    raise();
    activateWindow();
}

bool CSharePopupBar::eventFilter(QObject* watched, QEvent* event) {
    if (isVisible()) {
        // A click elsewhere in the program, or Escape, closes the bar.
        if (event->type() == QEvent::MouseButtonPress) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() != this)
                hide();
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            hide();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void CSharePopupBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}

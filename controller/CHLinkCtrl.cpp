/*
 * Makes a label act as a web link. The constructor underlines it, shows its text as plain text and
 * sets the hand cursor. ApplyLook paints the text in the colour of the current state. Entering and
 * leaving swap the state to and from Hover, and a left press runs Navigate.
 */
#include "controller/CHLinkCtrl.h"

#include "widgets/WebAddress.h"

#include <QApplication>
#include <QMouseEvent>

CHLinkCtrl::CHLinkCtrl(QWidget* parent) : QLabel(parent) {
    QFont linkFont = font();
    linkFont.setUnderline(true);
    setFont(linkFont);
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    ApplyLook();
}

void CHLinkCtrl::SetLinkColor(const QColor& colour) {
    m_normal = colour;
    ApplyLook();
}

void CHLinkCtrl::SetUseArrowCursor(bool on) {
    m_bUseArrow = on;
    setCursor(on ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

QColor CHLinkCtrl::CurrentColor() const {
    switch (m_nState) {
    case Visited:
        return m_visited;
    case Hover:
        return m_hover;
    default:
        return m_normal;
    }
}

void CHLinkCtrl::ApplyLook() {
    QPalette look = palette();
    look.setColor(QPalette::WindowText, CurrentColor());
    setPalette(look);
    update();
}

// The state before hovering is saved so leaving restores it; a second enter while already Hover
// keeps the saved state instead of overwriting it with Hover.
void CHLinkCtrl::SetHover(bool hover) {
    if (hover && m_nState != Hover) {
        m_nSavedState = m_nState;
        m_nState = Hover;
    } else if (!hover && m_nState == Hover) {
        m_nState = m_nSavedState;
    }
    ApplyLook();
}

void CHLinkCtrl::enterEvent(QEnterEvent* event) {
    if (m_bHoverTracking)
        SetHover(true);
    QLabel::enterEvent(event);
}

void CHLinkCtrl::leaveEvent(QEvent* event) {
    if (m_bHoverTracking)
        SetHover(false);
    QLabel::leaveEvent(event);
}

void CHLinkCtrl::mousePressEvent(QMouseEvent* event) {
    // A left press is used here and not passed on to QLabel; other buttons are.
    if (event->button() == Qt::LeftButton) {
        Navigate();
        return;
    }
    QLabel::mousePressEvent(event);
}

bool CHLinkCtrl::Navigate() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = OpenWebAddress(m_strURL);
    QApplication::restoreOverrideCursor();
    if (!opened) {
        // Above the window that the link's dialog belongs to: the dialog may close after the click.
        QWidget* dialog = window();
        SayNotOpened(m_strURL, dialog->parentWidget() ? dialog->parentWidget() : dialog);
    }
    if (opened) {
        // While hovering, Visited goes into the saved state. For example, Normal, then hover, then
        // a click shows Hover now and Visited after the mouse leaves.
        if (m_nState == Hover)
            m_nSavedState = Visited;
        else
            m_nState = Visited;
        ApplyLook();
    }
    if (m_onClick)
        m_onClick();
    return opened;
}

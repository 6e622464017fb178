/*
 * A frameless tool window that stays on top, with a caption of its own that can be dragged, rolled
 * up to the caption alone and closed, and one content widget below it. SetContent hands the
 * content to the pane. RollUp saves the height and hides the content; RollOut brings back that
 * height and the minimum size last given to SetSizeLimits. While the pane is rolled up,
 * ResizeFrame takes the new width and only records the height for the next roll-out.
 */
#include "viewer/CDrawingPane.h"

#include "text/KitTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

CDrawingPane::CDrawingPane(const QString& strTitle, QWidget* pParent)
    : QWidget(pParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    // Showing the pane leaves focus in whatever window the presenter is using.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The pane is never activated by showing, and the presenter mostly works in other windows: its buttons name
    // themselves under the pointer all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setWindowTitle(strTitle);
    setObjectName(QStringLiteral("DrawingPane"));

    m_pCaption = new QWidget(this);
    m_pCaption->setFixedHeight(CaptionHeight);
    m_pCaption->setAutoFillBackground(true);
    m_pCaption->setBackgroundRole(QPalette::Highlight);
    // Presses, moves and double-clicks on the caption reach eventFilter, which drags the pane and
    // toggles its rolled state.
    m_pCaption->installEventFilter(this);
    auto* captionLayout = new QHBoxLayout(m_pCaption);
    captionLayout->setContentsMargins(4, 0, 2, 0);
    captionLayout->setSpacing(2);
    m_pTitle = new QLabel(strTitle, m_pCaption);
    m_pTitle->setForegroundRole(QPalette::HighlightedText);
    // A press on the title falls through to the caption, so the title can be used to drag the
    // pane.
    m_pTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    captionLayout->addWidget(m_pTitle, 1);
    m_pRollButton = new QToolButton(m_pCaption);
    m_pRollButton->setAutoRaise(true);
    m_pRollButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarShadeButton));
    m_pRollButton->setAccessibleName(KitText::Get(KitText::RollUp));
    m_pRollButton->setToolTip(m_pRollButton->accessibleName());
    connect(m_pRollButton, &QToolButton::clicked, this, [this] {
        if (m_bRolledUp)
            RollOut(true);
        else
            RollUp(true);
    });
    captionLayout->addWidget(m_pRollButton);
    auto* closeButton = new QToolButton(m_pCaption);
    closeButton->setAutoRaise(true);
    closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeButton->setAccessibleName(KitText::Get(KitText::Close));
    closeButton->setToolTip(closeButton->accessibleName());
    // Close() on its own emits nothing; only the button tells the owner, through Closed, that the
    // user shut the pane.
    connect(closeButton, &QToolButton::clicked, this, [this] {
        Close();
        emit Closed();
    });
    captionLayout->addWidget(closeButton);

    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setContentsMargins(1, 1, 1, 1);
    m_pLayout->setSpacing(0);
    // The caption at the top; the content, when set, takes the rest of the height.
    m_pLayout->addWidget(m_pCaption, 0, Qt::AlignTop);
    // The pane's frame sizes itself (ResizeFrame); the layout only places the children.
    m_pLayout->setSizeConstraint(QLayout::SetNoConstraint);
    // The starting size, which holds until the frame calls ResizeFrame.
    resize(200, 120);
}

CDrawingPane::~CDrawingPane() = default;

void CDrawingPane::SetContent(QWidget* pContent) {
    if (m_pContent == pContent)
        return;
    // The old content is deleted, so the pane owns whatever it is given; null clears it. Passing
    // the same pointer again returned early above, so the current content is not deleted.
    delete m_pContent;
    m_pContent = pContent;
    if (!pContent)
        return;
    // Right below the caption, with all the height the caption leaves.
    m_pLayout->addWidget(pContent, 1);
    // Content set while the pane is rolled up stays hidden until RollOut.
    pContent->setVisible(!m_bRolledUp);
}

void CDrawingPane::Open() {
    show();
}

void CDrawingPane::Close() {
    hide();
}

void CDrawingPane::AnimateHeight(int nTo, bool bAnimate) {
    // A running animation is dropped first, so a second toggle starts from the current height and
    // two animations never fight over it.
    if (m_pAnimation) {
        m_pAnimation->stop();
        delete m_pAnimation;
        m_pAnimation = nullptr;
    }
    // A hidden pane, or a call without animation, takes the height at once.
    if (!bAnimate || !isVisible()) {
        resize(width(), nTo);
        return;
    }
    m_pAnimation = new QVariantAnimation(this);
    m_pAnimation->setStartValue(height());
    m_pAnimation->setEndValue(nTo);
    m_pAnimation->setDuration(150);
    connect(m_pAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { resize(width(), value.toInt()); });
    m_pAnimation->start();
}

void CDrawingPane::RollUp(bool bAnimate) {
    if (m_bRolledUp)
        return;
    m_bRolledUp = true;
    // Rolled up the pane is its caption: the bars' limits hold again when it rolls out.
    setMinimumHeight(CaptionHeight + 2);
    m_pRollButton->setAccessibleName(KitText::Get(KitText::RollOut));
    m_pRollButton->setToolTip(m_pRollButton->accessibleName());
    // Saved before shrinking, so that RollOut can go back to it.
    m_nRolledOutHeight = height();
    if (m_pContent)
        m_pContent->hide();
    AnimateHeight(CaptionHeight + 2, bAnimate);
}

void CDrawingPane::RollOut(bool bAnimate) {
    if (!m_bRolledUp)
        return;
    m_bRolledUp = false;
    // The rolled-up minimum was the caption's height; the bars' limits hold again.
    setMinimumSize(m_limitsMin);
    m_pRollButton->setAccessibleName(KitText::Get(KitText::RollUp));
    m_pRollButton->setToolTip(m_pRollButton->accessibleName());
    if (m_pContent)
        m_pContent->show();
    AnimateHeight(m_nRolledOutHeight, bAnimate);
}

void CDrawingPane::ResizeFrame(int cx, int cy) {
    if (m_bRolledUp) {
        // Rolled out again at the new size.
        m_nRolledOutHeight = cy;
        // For example, ResizeFrame(300, 90) while rolled up gives a width of 300, keeps the
        // caption's height, and the next roll-out grows the pane to 90.
        resize(cx, height());
    } else {
        resize(cx, cy);
    }
}

bool CDrawingPane::eventFilter(QObject* pWatched, QEvent* e) {
    if (pWatched != m_pCaption)
        return QWidget::eventFilter(pWatched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton) {
            m_bDragging = true;
            // The pointer's offset from the frame's corner is kept during the drag, so the pane
            // does not jump under the pointer.
            m_dragOffset = me->globalPosition().toPoint() - frameGeometry().topLeft();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_bDragging) {
            move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // The release is not consumed; it only ends the drag.
        m_bDragging = false;
        break;
    case QEvent::MouseButtonDblClick:
        if (m_bRolledUp)
            RollOut(true);
        else
            RollUp(true);
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(pWatched, e);
}

void CDrawingPane::SetSizeLimits(const QSize& minimum, const QSize& maximum) {
    m_limitsMin = minimum;
    setMaximumSize(maximum);
    // While rolled up, only the minimum width changes, keeping the caption-height minimum;
    // m_limitsMin is applied at roll-out.
    if (m_bRolledUp)
        setMinimumWidth(minimum.width());
    else
        setMinimumSize(minimum);
}

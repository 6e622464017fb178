/*
 * Implements a swatch widget that paints either a colour fill or a stretched image, with a focus
 * frame when it has focus. It emits clicked for a left-button release inside it, for Space or
 * Enter, and for an accessibility press action. A factory installed once per process gives every
 * CPictureCtrl an accessible interface with the button role.
 */
#include "controller/CPictureCtrl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QColorDialog>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

// A swatch is clicked like a button: assistive tools and screen readers see it as one, named by its page, and can
// press it.
class SwatchInterface : public QAccessibleWidget {
public:
    explicit SwatchInterface(CPictureCtrl* swatch) : QAccessibleWidget(swatch, QAccessible::Button) {}

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction())
            emit static_cast<CPictureCtrl*>(widget())->clicked();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface* SwatchAccessible(const QString& className, QObject* object) {
    // The factory is asked about every object. It answers only for this class and returns null for
    // the rest, leaving them to Qt's own interfaces.
    if (className != QLatin1String("CPictureCtrl") || !object || !object->isWidgetType())
        return nullptr;
    return new SwatchInterface(static_cast<CPictureCtrl*>(object));
}

} // namespace

CPictureCtrl::CPictureCtrl(QWidget* parent) : QWidget(parent) {
    // A function-local static runs installFactory once, on the first swatch constructed, however
    // many are made.
    static const bool accessibleInstalled = (QAccessible::installFactory(SwatchAccessible), true);
    Q_UNUSED(accessibleInstalled);
    // The parent's background shows under the control (the framework's erase is skipped).
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab and opened with Space or Enter, as a button is.
    setFocusPolicy(Qt::StrongFocus);
}

void CPictureCtrl::SetColor(platform::COLORREF color) {
    m_crColor = color;
    m_bPictureMode = false;
    repaint();
}

void CPictureCtrl::SetPicture(const QString& path) {
    m_strPath = path;
    m_bPictureMode = true;
    m_picture = LoadPicture(path);
    repaint();
}

bool CPictureCtrl::ChooseColor() {
    // An invalid colour means the dialog was cancelled; the swatch then keeps its current colour.
    const QColor color = QColorDialog::getColor(Qt::black, this);
    if (!color.isValid())
        return false;
    SetColor(platform::FromQColor(color));
    return true;
}

QString CPictureCtrl::GetFileExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // Example: "a.b.PNG" gives "PNG"; a path with no dot gives an empty string.
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QImage CPictureCtrl::LoadPicture(const QString& path) {
    const QString extension = GetFileExtension(path);
    if (path.isEmpty() || extension.isEmpty())
        return {};
    QImageReader reader(path, extension.toLower().toLatin1());
    // The format is the lowered extension, and content detection is off, so data that does not
    // match its extension gives a null image.
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

void CPictureCtrl::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    // A null picture draws nothing, leaving the parent's background visible because the widget is
    // not opaque.
    if (m_bPictureMode) {
        if (!m_picture.isNull())
            painter.drawImage(rect(), m_picture);
    } else {
        painter.fillRect(rect(), platform::ToQColor(m_crColor));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}

void CPictureCtrl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit clicked();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CPictureCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // Counts only a release inside the rectangle, so moving off the swatch before letting go
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

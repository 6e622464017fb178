#include "controller/CPictureCtrl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QColorDialog>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A swatch is clicked like a button: assistive tools and screen readers see it as one, named by its page.
QAccessibleInterface* SwatchAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("CPictureCtrl") || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Button);
}

} // namespace

CPictureCtrl::CPictureCtrl(QWidget* parent) : QWidget(parent) {
    static const bool accessibleInstalled = (QAccessible::installFactory(SwatchAccessible), true);
    Q_UNUSED(accessibleInstalled);
    // The parent's background shows under the control (the framework's erase is skipped).
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setCursor(Qt::PointingHandCursor);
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
    const QColor color = QColorDialog::getColor(Qt::black, this);
    if (!color.isValid())
        return false;
    SetColor(platform::FromQColor(color));
    return true;
}

QString CPictureCtrl::GetFileExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QImage CPictureCtrl::LoadPicture(const QString& path) {
    const QString extension = GetFileExtension(path);
    if (path.isEmpty() || extension.isEmpty())
        return {};
    QImageReader reader(path, extension.toLower().toLatin1());
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

void CPictureCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_bPictureMode) {
        if (!m_picture.isNull())
            painter.drawImage(rect(), m_picture);
        return;
    }
    painter.fillRect(rect(), platform::ToQColor(m_crColor));
}

void CPictureCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

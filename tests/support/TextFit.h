// Whether the texts of a shown window fit their controls: each visible label, button, check box, radio button,
// group box title and tab of the window (not of other windows it owns) is measured in its own font and style against
// the room its control gives the text, and against every enclosing widget up to the window, so that a text wider than
// its control, a wrapped text taller than it, or a control its parent cuts off is reported. Text fields, lists and
// combo boxes hold the user's data and are not looked at; menus and message boxes size themselves.
//
// Header only; call on the UI thread after the window was shown (its fonts and styles are set when it first shows).
#pragma once

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>
#include <string>
#include <vector>

namespace testsupport {

namespace textfit {

inline QString Shown(QString text) {
    // A single '&' marks the mnemonic and is not drawn; "&&" draws one.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

inline std::string Describe(const QWidget* w, const QString& text, const QString& why) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    const QVariant id = w->property("ctrlId");
    if (id.isValid())
        name += QStringLiteral(" %1").arg(id.toInt());
    return (name + QStringLiteral(" \"") + text + QStringLiteral("\": ") + why).toStdString();
}

// The part of the widget that the enclosing widgets up to its window leave visible, in its own coordinates. The
// contents of a scroll area move under its viewport and are not cut by it.
inline QRect VisiblePart(const QWidget* w) {
    QRect visible = w->rect();
    QPoint offset(0, 0);
    for (const QWidget* child = w; !child->isWindow() && child->parentWidget(); child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) &&
            static_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent)
            break;
        offset += child->pos();
        visible &= parent->rect().translated(-offset);
    }
    return visible;
}

// The room a label gives its text, and whether the text laid out in it stays inside it.
inline void CheckLabel(const QLabel* label, std::vector<std::string>& out) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull())
        return;
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    QRect needed;
    const bool rich =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        if (label->wordWrap())
            document.setTextWidth(room.width());
        const QSizeF size = document.size();
        needed = QRect(room.topLeft(), QSize(int(std::ceil(document.idealWidth())), int(std::ceil(size.height()))));
    } else {
        int flags = int(label->alignment());
        if (label->wordWrap())
            flags |= Qt::TextWordWrap;
        // A label takes '&' as its mnemonic only when it has a buddy.
        needed = label->fontMetrics().boundingRect(room, flags, label->buddy() ? Shown(text) : text);
    }
    if (needed.width() > room.width() || needed.height() > room.height())
        out.push_back(Describe(label, text,
                               QStringLiteral("needs %1x%2, has %3x%4")
                                   .arg(needed.width())
                                   .arg(needed.height())
                                   .arg(room.width())
                                   .arg(room.height())));
    else if (!VisiblePart(label).contains(needed))
        out.push_back(Describe(label, text, QStringLiteral("cut by the widget it lies in")));
}

inline void Report(const QWidget* w, const QString& text, const QRect& room, int width, int height,
                   std::vector<std::string>& out) {
    if (width > room.width() || height > room.height())
        out.push_back(Describe(
            w, text,
            QStringLiteral("needs %1x%2, has %3x%4").arg(width).arg(height).arg(room.width()).arg(room.height())));
    else if (!VisiblePart(w).contains(room))
        out.push_back(Describe(w, text, QStringLiteral("cut by the widget it lies in")));
}

// A tool button's text goes where the style draws it: inside the button part (without a menu arrow of its own),
// within the frame, below or beside the picture.
inline void CheckToolButton(const QToolButton* b, std::vector<std::string>& out) {
    const Qt::ToolButtonStyle style = b->toolButtonStyle();
    const bool hasIcon = !b->icon().isNull();
    // A picture-only button, or one that draws an arrow in place of a missing picture, shows no text.
    if (b->text().isEmpty() || (style == Qt::ToolButtonIconOnly && (hasIcon || b->arrowType() != Qt::NoArrow)))
        return;
    QStyleOptionToolButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    option.toolButtonStyle = style;
    option.font = b->font();
    option.subControls = QStyle::SC_ToolButton;
    if (b->popupMode() == QToolButton::MenuButtonPopup) {
        option.features |= QStyleOptionToolButton::MenuButtonPopup;
        option.subControls |= QStyle::SC_ToolButtonMenu;
    }
    const QRect part = b->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, b);
    const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, b);
    QRect room = part.adjusted(frame, frame, -frame, -frame);
    if (hasIcon && style == Qt::ToolButtonTextUnderIcon)
        room.adjust(0, b->iconSize().height() + 3, 0, -1);
    else if (hasIcon && style == Qt::ToolButtonTextBesideIcon)
        room.adjust(b->iconSize().width() + 4, 0, 0, 0);
    const QFontMetrics metrics(b->font());
    const QString text = Shown(b->text());
    Report(b, b->text(), room, metrics.horizontalAdvance(text), metrics.height(), out);
}

inline void CheckButton(const QAbstractButton* b, std::vector<std::string>& out) {
    if (b->text().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        contents = QStyle::SE_RadioButtonContents;
    else if (auto* push = qobject_cast<const QPushButton*>(b)) {
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->menu())
            option.features |= QStyleOptionButton::HasMenu;
    }
    const QRect room = b->style()->subElementRect(contents, &option, b);
    const QFontMetrics metrics(b->font());
    int width = metrics.horizontalAdvance(Shown(b->text()));
    if (!b->icon().isNull())
        width += b->iconSize().width() + 4;
    if (option.features & QStyleOptionButton::HasMenu)
        width += b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, b);
    Report(b, b->text(), room, width, metrics.height(), out);
}

inline void CheckGroupBox(const QGroupBox* box, std::vector<std::string>& out) {
    if (box->title().isEmpty())
        return;
    const QFontMetrics metrics(box->font());
    const int width = metrics.horizontalAdvance(Shown(box->title()));
    QRect room = box->rect();
    // The title sits on the frame with a small indent at each end.
    room.adjust(metrics.height() / 2, 0, -metrics.height() / 2, 0);
    room.setHeight(metrics.height());
    Report(box, box->title(), room, width, metrics.height(), out);
}

inline void CheckTabs(const QTabBar* bar, std::vector<std::string>& out) {
    const QFontMetrics metrics(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        const QRect room = tab.adjusted(padding / 2, 0, -padding / 2, 0);
        Report(bar, bar->tabText(i), room, metrics.horizontalAdvance(Shown(bar->tabText(i))), metrics.height(), out);
    }
}

} // namespace textfit

// Every text of the shown window that does not fit, described ("QLabel 1008 \"text\": needs 280x17, has 229x26").
inline std::vector<std::string> TextsThatDoNotFit(const QWidget* window) {
    std::vector<std::string> out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible())
            continue;
        if (auto* label = qobject_cast<const QLabel*>(w))
            textfit::CheckLabel(label, out);
        else if (auto* tool = qobject_cast<const QToolButton*>(w))
            textfit::CheckToolButton(tool, out);
        else if (auto* button = qobject_cast<const QAbstractButton*>(w))
            textfit::CheckButton(button, out);
        else if (auto* box = qobject_cast<const QGroupBox*>(w))
            textfit::CheckGroupBox(box, out);
        else if (auto* bar = qobject_cast<const QTabBar*>(w))
            textfit::CheckTabs(bar, out);
    }
    return out;
}

// The descriptions one to a line, for a test's message.
inline std::string Lines(const std::vector<std::string>& unfit) {
    std::string all;
    for (const std::string& line : unfit)
        all += "\n  " + line;
    return all;
}

} // namespace testsupport

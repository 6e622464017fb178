/*
 * One button of the line tool's drop-down, drawing its arrow kind's preview over a plain
 * tool-button frame. The preview is rebuilt from ViewerTools' arrow objects at the button's
 * current size on each paint.
 */
#include "viewer/CControlButtonArrow.h"

#include "annotation/shapes/CFOBaseEndObject.h"
#include "platform/DeviceContext.h"
#include "viewer/ViewerTools.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

CControlButtonArrow::CControlButtonArrow(int nKind, QWidget* pParent) : QToolButton(pParent), m_nKind(nKind) {
    setAutoRaise(true);
    setFixedSize(sizeHint());
}

int CControlButtonArrow::GetCommand() const {
    // Maps kind 1 to FirstArrowButton; OnArrowCommand in the drawing bar reverses this.
    return ViewerToolCommand::FirstArrowButton - 1 + m_nKind;
}

QSize CControlButtonArrow::sizeHint() const {
    // A kind outside 1..MaxArrowKind gets height 22 instead of Height.
    return QSize(Width, m_nKind >= 1 && m_nKind <= ViewerTools::MaxArrowKind ? Height : 22);
}

QImage CControlButtonArrow::RenderPreview(int nKind, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    platform::DeviceContext dc(&image);
    const int left = 6;
    const int right = size.width() - 6;
    const int mid = size.height() / 2;
    dc.SelectPen(platform::Pen::Create(0, 1, LineColor));
    dc.SelectBrush(platform::Brush::Solid(LineColor));
    dc.MoveTo(left, mid);
    dc.LineTo(right, mid);
    int nStart = 0, nEnd = 0;
    ViewerTools::GetArrowKinds(nKind, nStart, nEnd);
    const struct {
        int kind;
        platform::Point end, prev;
    } ends[] = {{nStart, {left, mid}, {right, mid}}, {nEnd, {right, mid}, {left, mid}}};
    for (const auto& e : ends) {
        CFOBaseEndObject* p = ViewerTools::CreateArrowObject(e.kind);
        // A kind with no end object leaves that end plain.
        if (!p)
            continue;
        // The object is held for the duration of drawing and released afterwards.
        p->AddRef();
        p->SetLineColor(LineColor);
        p->SetEndPoints(e.end, e.prev);
        p->Draw(&dc);
        p->Release();
    }
    return image;
}

void CControlButtonArrow::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Text and icon are cleared so that the style draws only the frame and hover state under the
    // preview.
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    painter.drawImage(0, 0, RenderPreview(m_nKind, size()));
}

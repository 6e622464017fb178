// A frameless window filled with one colour: what the screen tests put on a monitor to see it again on the audience.
#pragma once

#include <QColor>
#include <QPainter>
#include <QWidget>

namespace test {

class ColourWindow : public QWidget {
public:
    explicit ColourWindow(QColor colour = QColor(20, 120, 220))
        : QWidget(nullptr, Qt::FramelessWindowHint), fill(colour) {}
    QColor fill;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), fill); }
};

} // namespace test

// Helpers of the X tests of platform/: windows of known colours made by the test, and waiting for the window
// manager and the server with a time limit (they take a moment; nothing here measures time).
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QThread>

#include <functional>

#include "support/WaitUntil.h"
#include <memory>

namespace x11test {

// Waiting with a limit: the shared helper of the X tests.
inline bool WaitFor(const std::function<bool()>& condition, int limitMs = test::kWaitLimitMs) {
    return test::WaitUntil(condition, limitMs);
}

// A frameless window painted in four quadrants of known colours, so that a copy taken at a wrong offset shows the
// wrong colour.
class QuadrantWindow : public QRasterWindow {
public:
    static inline const QColor kTopLeft{0xC0, 0x20, 0x30};
    static inline const QColor kTopRight{0x20, 0xB0, 0x40};
    static inline const QColor kBottomLeft{0x30, 0x40, 0xD0};
    static inline const QColor kBottomRight{0xE0, 0xD0, 0x10};

    // The colour the window shows at a point of its own (0,0 top-left).
    QColor ColourAt(int x, int y) const {
        const bool right = x >= width() / 2;
        const bool bottom = y >= height() / 2;
        return bottom ? (right ? kBottomRight : kBottomLeft) : (right ? kTopRight : kTopLeft);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width() / 2;
        const int h = height() / 2;
        p.fillRect(0, 0, w, h, kTopLeft);
        p.fillRect(w, 0, width() - w, h, kTopRight);
        p.fillRect(0, h, w, height() - h, kBottomLeft);
        p.fillRect(w, h, width() - w, height() - h, kBottomRight);
    }
};

// Shows a quadrant window at the geometry (screen coordinates) and waits until it is exposed there.
inline std::unique_ptr<QuadrantWindow> ShowQuadrants(const QRect& geometry) {
    auto window = std::make_unique<QuadrantWindow>();
    window->setFlags(Qt::Window | Qt::FramelessWindowHint);
    window->setGeometry(geometry);
    window->show();
    WaitFor([&] { return window->isExposed() && window->geometry() == geometry; });
    return window;
}

// Runs a tool of the test display (xdotool, xprop); true when it ran and succeeded.
inline bool RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace x11test

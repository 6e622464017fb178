// A paint that starts while another paint of the same device is under way draws nothing and is a fault of the
// program, but Qt only warns of it on the message log. Installed once by the test main, this handler fails the running
// test on those warnings (from any thread; outside a test they fail the program), so every test guards them. Every
// message still goes on to the handler that was installed before.
#pragma once

#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace test {

namespace detail {

// The warnings of a paint started inside a paint: a second painter on a device, a painter begun twice, a widget
// painted again from inside its own paint.
constexpr std::array<std::string_view, 3> kNestedPaintWarnings = {
    "A paint device can only be painted by one painter at a time",
    "QPainter::begin: Painter already active",
    "QWidget::repaint: Recursive repaint detected",
};

inline QtMessageHandler& PreviousHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

inline bool IsNestedPaintWarning(const QString& message) {
    for (std::string_view warning : kNestedPaintWarnings) {
        if (message.contains(QLatin1StringView(warning.data(), static_cast<qsizetype>(warning.size()))))
            return true;
    }
    return false;
}

inline void FailOnNestedPaint(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (IsNestedPaintWarning(message))
        ADD_FAILURE() << "A paint started inside a paint: " << message.toStdString();
    if (QtMessageHandler previous = PreviousHandler())
        previous(type, context, message);
}

} // namespace detail

inline void FailTestsOnNestedPaint() {
    detail::PreviousHandler() = qInstallMessageHandler(detail::FailOnNestedPaint);
}

} // namespace test

// The hook library on the test display: while installed it posts the activated window and the serial of the cursor
// shown to the window it was given; a second install moves the posts to the new window; after uninstalling nothing
// comes. Windows are activated through the window manager (xdotool), the pointer is moved over test windows that show
// different cursors.
#include "viewer/vexlet/Vexlet.h"

#include "platform/DesktopWatcher.h"
#include "platform/MessageChannel.h"

#include <QCoreApplication>
#include <QCursor>
#include <QProcess>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "support/WaitUntil.h"

#include <functional>
#include <vector>

namespace {

using test::WaitUntil;

using namespace std::chrono_literals;
using platform::Message;
using platform::MessageEndpoint;
using platform::MessageId;

// Lets the event loop run a while, for what should not arrive.
void Settle() {
    const auto until = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
}

// A test window at a fixed place with a cursor of its own.
class TestWindow : public QWidget {
public:
    TestWindow(int x, Qt::CursorShape shape) {
        setGeometry(x, 100, 300, 300);
        setCursor(shape);
        show();
    }
    std::uint32_t Id() const { return static_cast<std::uint32_t>(winId()); }
    bool Exposed() const { return windowHandle() && windowHandle()->isExposed(); }
    void Activate() {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(Id())});
        xdotool.waitForFinished(5000);
    }
    void PutPointerInside() { QCursor::setPos(mapToGlobal(rect().center())); }
};

// The messages one endpoint received, as (message, wparam).
struct Received {
    std::vector<std::pair<MessageId, std::uint32_t>> messages;

    std::uint32_t Last(MessageId id) const {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it)
            if (it->first == id)
                return it->second;
        return 0;
    }
    bool Has(MessageId id, std::uint32_t value) const {
        for (const auto& [m, v] : messages)
            if (m == id && v == value)
                return true;
        return false;
    }
};

class Vexlet : public ::testing::Test {
protected:
    void SetUp() override {
        m_cursorMessage = platform::RegisterMessage(QStringLiteral("WM_USER_SAVECURSOR_MSG"));
        m_activeMessage = platform::RegisterMessage(QStringLiteral("WM_USER_WINACTIVE_MSG"));
        ASSERT_NE(m_cursorMessage, 0u);
        ASSERT_NE(m_activeMessage, 0u);
        Listen(m_target, m_atTarget);
        Listen(m_other, m_atOther);
        ASSERT_TRUE(m_reference.Start());
    }
    void TearDown() override { UninstallMyHook(); }

    void Listen(MessageEndpoint& endpoint, Received& into) {
        for (MessageId id : {m_cursorMessage, m_activeMessage})
            endpoint.SetHandler(id, [&into](const Message& message) {
                into.messages.emplace_back(message.id, message.wparam);
                return std::int64_t{0};
            });
    }

    MessageId m_cursorMessage = 0;
    MessageId m_activeMessage = 0;
    MessageEndpoint m_target;
    MessageEndpoint m_other;
    Received m_atTarget;
    Received m_atOther;
    platform::DesktopWatcher m_reference; // sees the same changes, without the hook
};

TEST_F(Vexlet, RefusesNoWindow) {
    EXPECT_FALSE(InstallMyHook(0));
}

TEST_F(Vexlet, PostsActivationsAndCursorChangesUntilUninstalled) {
    TestWindow cross(100, Qt::CrossCursor);
    TestWindow beam(500, Qt::IBeamCursor);
    ASSERT_TRUE(WaitUntil([&] { return cross.Exposed() && beam.Exposed(); }));
    // Start from the I-beam window, active and under the pointer, so that what follows changes both.
    beam.Activate();
    beam.PutPointerInside();
    ASSERT_TRUE(WaitUntil([&] { return m_reference.ActiveWindow() == beam.Id(); }));
    Settle();
    ASSERT_TRUE(InstallMyHook(m_target.Window()));

    // Activations: each activated window arrives as the parameter.
    for (TestWindow* window : {&cross, &beam}) {
        window->Activate();
        ASSERT_TRUE(WaitUntil([&] { return m_atTarget.Last(m_activeMessage) == window->Id(); }))
            << "activated " << window->Id() << ", last posted " << m_atTarget.Last(m_activeMessage);
    }

    // Cursors: one serial per cursor, the same again when the same cursor shows again.
    cross.PutPointerInside();
    ASSERT_TRUE(WaitUntil([&] { return m_atTarget.Last(m_cursorMessage) != 0; }));
    ASSERT_TRUE(WaitUntil([&] { return m_reference.CursorSerial() == m_atTarget.Last(m_cursorMessage); }));
    const std::uint32_t crossSerial = m_atTarget.Last(m_cursorMessage);
    beam.PutPointerInside();
    ASSERT_TRUE(WaitUntil([&] {
        const std::uint32_t last = m_atTarget.Last(m_cursorMessage);
        return last != crossSerial && last == m_reference.CursorSerial();
    }));
    cross.PutPointerInside();
    ASSERT_TRUE(WaitUntil([&] { return m_atTarget.Last(m_cursorMessage) == crossSerial; }));

    // Installing again sends everything to the new window.
    ASSERT_TRUE(InstallMyHook(m_other.Window()));
    m_atTarget.messages.clear();
    cross.Activate();
    ASSERT_TRUE(WaitUntil([&] { return m_atOther.Has(m_activeMessage, cross.Id()); }));
    Settle();
    EXPECT_TRUE(m_atTarget.messages.empty());

    // Uninstalled: the desktop changes (the reference watcher sees it), nothing is posted.
    UninstallMyHook();
    m_atOther.messages.clear();
    beam.Activate();
    beam.PutPointerInside();
    ASSERT_TRUE(WaitUntil(
        [&] { return m_reference.ActiveWindow() == beam.Id() && m_reference.CursorSerial() != crossSerial; }));
    Settle();
    EXPECT_TRUE(m_atTarget.messages.empty());
    EXPECT_TRUE(m_atOther.messages.empty());
}

} // namespace

// The message transport on the test display: registered messages as atoms, a send answered with the receiver's
// result, a post, finding an endpoint through the selection of its class, what happens to sends nobody answers and to
// messages nobody registered a handler for, and that the answer of a receiver that ends at once arrives.
//
// An endpoint answers only while its thread runs its event loop, so the answering peer lives in a thread of its own
// (its own connection; to the X server it is just another client). An endpoint on the test's thread, which the test
// does not service while it sends, is a receiver that does not answer.
#include "platform/MessageChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include "support/WaitUntil.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using test::WaitUntil;

using namespace std::chrono_literals;
using platform::Message;
using platform::MessageEndpoint;
using platform::MessageId;
using platform::WindowId;

// A result that uses both halves of the 64 bits and the sign, so that a lost or swapped half shows.
std::int64_t PeerResult(std::uint32_t wparam, std::uint32_t lparam) {
    return static_cast<std::int64_t>(~((static_cast<std::uint64_t>(wparam) << 32) | lparam));
}

// An endpoint on a thread of its own that answers the message with PeerResult and records what it received. A slow
// peer takes its time over the first message.
class PeerThread : public QThread {
public:
    explicit PeerThread(MessageId id, std::chrono::milliseconds firstDelay = {}) : m_id(id), m_firstDelay(firstDelay) {
        start();
    }
    ~PeerThread() override {
        quit();
        wait();
    }

    WindowId Window() {
        std::unique_lock lock(m_mutex);
        m_readyChanged.wait_for(lock, std::chrono::milliseconds(test::kWaitLimitMs), [this] { return m_ready; });
        return m_window;
    }
    std::vector<Message> Received() {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

protected:
    void run() override {
        MessageEndpoint endpoint;
        endpoint.SetHandler(m_id, [this](const Message& message) {
            std::lock_guard lock(m_mutex);
            if (m_received.empty())
                std::this_thread::sleep_for(m_firstDelay);
            m_received.push_back(message);
            return PeerResult(message.wparam, message.lparam);
        });
        {
            std::lock_guard lock(m_mutex);
            m_window = endpoint.IsValid() ? endpoint.Window() : 0;
            m_ready = true;
        }
        m_readyChanged.notify_all();
        exec();
    }

private:
    const MessageId m_id;
    const std::chrono::milliseconds m_firstDelay;
    std::mutex m_mutex;
    std::condition_variable m_readyChanged;
    bool m_ready = false;
    WindowId m_window = 0;
    std::vector<Message> m_received;
};

class MessageChannel : public ::testing::Test {
protected:
    void SetUp() override {
        m_command = platform::RegisterMessage(QStringLiteral("ORVANTA_TEST_COMMAND"));
        m_other = platform::RegisterMessage(QStringLiteral("ORVANTA_TEST_OTHER"));
        ASSERT_NE(m_command, 0u);
        ASSERT_NE(m_other, 0u);
        ASSERT_TRUE(m_sender.IsValid());
    }

    MessageId m_command = 0;
    MessageId m_other = 0;
    MessageEndpoint m_sender;
};

TEST_F(MessageChannel, RegisteredMessagesAreTheSameAtomForEveryone) {
    EXPECT_EQ(platform::RegisterMessage(QStringLiteral("ORVANTA_TEST_COMMAND")), m_command);
    EXPECT_NE(m_command, m_other);
    EXPECT_EQ(platform::RegisterMessage(QString()), 0u);
}

TEST_F(MessageChannel, SendReturnsTheReceiversResultAndPostArrives) {
    PeerThread peer(m_command);
    const WindowId window = peer.Window();
    ASSERT_NE(window, 0u);

    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0, 0}, {1, 2}, {0xFFFFFFFFu, 0x80000000u}};
    for (const auto& [wparam, lparam] : cases) {
        SCOPED_TRACE(testing::Message() << wparam << ", " << lparam);
        const auto result = m_sender.Send(window, m_command, wparam, lparam, 5s);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, PeerResult(wparam, lparam));
    }
    ASSERT_EQ(peer.Received().size(), 3u);
    EXPECT_TRUE(peer.Received().back().sent);
    EXPECT_EQ(peer.Received().back().sender, m_sender.Window());

    // The handler has run before Send returns: whatever the sender keeps alive until then outlives the handling.
    ASSERT_TRUE(m_sender.Post(window, m_command, 7, 8));
    ASSERT_TRUE(WaitUntil([&] { return peer.Received().size() == 4; }));
    const Message posted = peer.Received().back();
    EXPECT_EQ(posted.id, m_command);
    EXPECT_EQ(posted.wparam, 7u);
    EXPECT_EQ(posted.lparam, 8u);
    EXPECT_FALSE(posted.sent);
    EXPECT_EQ(posted.sender, 0u);
}

// A receiver whose endpoint ends right after its handler, as a program told to exit does, while the X server listens
// to one other client alone (a grab, as a busy server that has not read the receiver's answer yet): the answer arrives
// once the server listens to everyone again. A connection that hung up first would have its answer dropped.
TEST_F(MessageChannel, TheAnswerOfAnEndpointThatEndsRightAfterItsHandlerArrives) {
    struct Grabber {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        ~Grabber() { xcb_disconnect(c); } // ends the grab in any case
        void Grab(bool bGrab) {
            if (bGrab)
                xcb_grab_server(c);
            else
                xcb_ungrab_server(c);
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        }
    } grabber;
    ASSERT_EQ(xcb_connection_has_error(grabber.c), 0);
    std::atomic<WindowId> window{0};
    std::atomic<bool> grabbed{false};
    QThread thread;
    QObject::connect(&thread, &QThread::started, [&] {
        auto* receiver = new MessageEndpoint;
        receiver->SetHandler(m_command, [&, receiver](const Message&) -> std::int64_t {
            grabber.Grab(true);
            grabbed = true;
            QMetaObject::invokeMethod(
                receiver, [receiver] { delete receiver; }, Qt::QueuedConnection);
            return 42;
        });
        window = receiver->IsValid() ? receiver->Window() : 0;
    });
    thread.start();
    ASSERT_TRUE(WaitUntil([&] { return window != 0; }));

    QElapsedTimer sinceGrab;
    bool bUngrabbed = false;
    const auto result = m_sender.Send(window, m_command, 1, 2, 5s, [&] {
        if (!grabbed || bUngrabbed)
            return;
        if (!sinceGrab.isValid())
            sinceGrab.start();
        // The receiver's endpoint has ended meanwhile, unless it waits for the server.
        if (sinceGrab.elapsed() > 500) {
            grabber.Grab(false);
            bUngrabbed = true;
        }
    });
    thread.quit();
    thread.wait();
    EXPECT_TRUE(bUngrabbed);
    ASSERT_TRUE(result.has_value()) << "the answer was lost";
    EXPECT_EQ(*result, 42);
}

TEST_F(MessageChannel, AWatchedWindowTellsOnceWhenItsClientEnds) {
    auto watched = std::make_unique<MessageEndpoint>();
    auto unwatched = std::make_unique<MessageEndpoint>();
    const WindowId window = watched->Window();
    const WindowId otherWindow = unwatched->Window();
    int gone = 0;
    int otherGone = 0;
    ASSERT_TRUE(m_sender.WatchWindow(window, [&] { ++gone; }));
    ASSERT_TRUE(m_sender.WatchWindow(otherWindow, [&] { ++otherGone; }));
    m_sender.UnwatchWindow(otherWindow);

    // Ending the other client's connection destroys its window, as a killed program's does. The server's events come
    // in order: once the watched window's end is told, the unwatched one's (destroyed first) would have been too.
    unwatched.reset();
    watched.reset();
    ASSERT_TRUE(WaitUntil([&] { return gone == 1; }));
    EXPECT_EQ(otherGone, 0);
    // A window that no longer exists cannot be watched.
    EXPECT_FALSE(m_sender.WatchWindow(window, [&] { ++gone; }));
    EXPECT_EQ(gone, 1);
}

TEST_F(MessageChannel, SendNobodyAnswersTimesOut) {
    // The receiver is on this thread, which does not run its event loop while the sender waits.
    MessageEndpoint silent;
    std::vector<Message> received;
    silent.SetHandler(m_command, [&](const Message& message) {
        received.push_back(message);
        return std::int64_t{42};
    });
    EXPECT_FALSE(m_sender.Send(silent.Window(), m_command, 1, 2, 200ms).has_value());

    // It handles the send later; its acknowledgement reaches nobody who waits and is dropped.
    ASSERT_TRUE(WaitUntil([&] { return received.size() == 1; }));
    EXPECT_TRUE(received[0].sent);
}

TEST_F(MessageChannel, LateAnswerIsNotTakenForTheNextOne) {
    // The first answer comes only after the first send gave up, while the second send waits.
    PeerThread peer(m_command, 400ms);
    const WindowId window = peer.Window();
    ASSERT_NE(window, 0u);
    EXPECT_FALSE(m_sender.Send(window, m_command, 1, 2, 200ms).has_value());
    const auto result = m_sender.Send(window, m_command, 3, 4, 5s);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, PeerResult(3, 4));
    EXPECT_EQ(peer.Received().size(), 2u);
}

TEST_F(MessageChannel, NoSuchWindowFailsAtOnce) {
    // The class selection ends with the window: once nobody owns it, the server has destroyed the window.
    const QString cls = QStringLiteral("OrvantaTestGone");
    auto gone = std::make_unique<MessageEndpoint>();
    ASSERT_TRUE(gone->OwnClass(cls));
    const WindowId window = gone->Window();
    gone.reset();
    ASSERT_TRUE(WaitUntil([&] { return platform::FindWindowByClass(cls) == 0; }));

    EXPECT_FALSE(m_sender.Post(window, m_command, 1, 2));
    // Fails on the server's error, not on the timeout, which is far beyond the test's patience.
    EXPECT_FALSE(m_sender.Send(window, m_command, 1, 2, std::chrono::hours(1)).has_value());
    EXPECT_FALSE(m_sender.Post(0, m_command, 1, 2));
    EXPECT_FALSE(m_sender.Send(0, m_command, 1, 2, 5s).has_value());
}

TEST_F(MessageChannel, MessagesWithoutAHandlerAreIgnored) {
    PeerThread peer(m_command);
    const WindowId window = peer.Window();
    ASSERT_NE(window, 0u);

    // A send of a message the receiver does not know gets no answer, and the receiver goes on.
    EXPECT_TRUE(m_sender.Post(window, m_other, 5, 6));
    EXPECT_FALSE(m_sender.Send(window, m_other, 5, 6, 200ms).has_value());
    ASSERT_TRUE(m_sender.Post(window, m_command, 9, 10));
    ASSERT_TRUE(WaitUntil([&] { return !peer.Received().empty(); }));
    const std::vector<Message> received = peer.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, m_command);
    EXPECT_EQ(received[0].wparam, 9u);
}

TEST_F(MessageChannel, MessagesWaitingDuringASendAreDeliveredAfterIt) {
    // The sender's own endpoint gets a post while it waits on a send that nobody answers.
    std::vector<Message> received;
    m_sender.SetHandler(m_other, [&](const Message& message) {
        received.push_back(message);
        return std::int64_t{0};
    });
    MessageEndpoint poster;
    MessageEndpoint silent;
    ASSERT_TRUE(poster.Post(m_sender.Window(), m_other, 11, 12));
    EXPECT_FALSE(m_sender.Send(silent.Window(), m_command, 0, 0, 200ms).has_value());
    EXPECT_TRUE(received.empty()) << "nothing is dispatched inside Send";
    ASSERT_TRUE(WaitUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].wparam, 11u);
    EXPECT_EQ(received[0].lparam, 12u);
}

TEST_F(MessageChannel, WhileASendWaitsTheCallerTurnsItsLoopAndALateAnswerIsReported) {
    PeerThread peer(m_command, 300ms);
    const WindowId window = peer.Window();
    ASSERT_NE(window, 0u);
    std::vector<Message> received;
    m_sender.SetHandler(m_other, [&](const Message& message) {
        received.push_back(message);
        return std::int64_t{0};
    });
    std::vector<WindowId> lateAnswers;
    m_sender.SetLateAnswerHandler([&](WindowId from) { lateAnswers.push_back(from); });
    MessageEndpoint poster;
    ASSERT_TRUE(poster.Post(m_sender.Window(), m_other, 11, 12));

    // The first answer comes after the send gave up; the function turns the whole event loop meanwhile, and no drain
    // or notifier of the endpoint takes what the send waits for.
    int turns = 0;
    auto turn = [&] {
        ++turns;
        EXPECT_TRUE(m_sender.IsSending());
        QCoreApplication::processEvents();
    };
    EXPECT_FALSE(m_sender.Send(window, m_command, 1, 2, 100ms, turn).has_value());
    EXPECT_GT(turns, 1);
    EXPECT_FALSE(m_sender.IsSending());
    EXPECT_TRUE(received.empty()) << "the endpoint's messages wait for the send's end";
    turns = 0;
    const auto result = m_sender.Send(window, m_command, 3, 4, 5s, turn);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, PeerResult(3, 4));
    EXPECT_GT(turns, 1);
    EXPECT_TRUE(received.empty());
    ASSERT_TRUE(WaitUntil([&] { return !received.empty() && !lateAnswers.empty(); }));
    EXPECT_EQ(received[0].wparam, 11u);
    EXPECT_EQ(lateAnswers, std::vector<WindowId>{window}) << "the late answer of the first send, once";
    m_sender.SetLateAnswerHandler({});
    m_sender.SetHandler(m_other, {});
}

TEST_F(MessageChannel, FindsTheEndpointThatOwnsTheClassSelection) {
    const QString cls = QStringLiteral("OrvantaTestClass");
    EXPECT_EQ(platform::FindWindowByClass(QStringLiteral("OrvantaNobodyOwnsThis")), 0u);

    auto first = std::make_unique<MessageEndpoint>();
    ASSERT_TRUE(first->OwnClass(cls));
    EXPECT_EQ(platform::FindWindowByClass(cls), first->Window());

    // A second owner takes the class over; the first one is told.
    auto second = std::make_unique<MessageEndpoint>();
    ASSERT_TRUE(second->OwnClass(cls));
    EXPECT_EQ(platform::FindWindowByClass(cls), second->Window());
    EXPECT_TRUE(WaitUntil([&] { return !first->OwnsClass(cls); }));
    EXPECT_TRUE(second->OwnsClass(cls));

    // An endpoint that is gone is not found (once the server has seen its connection close).
    second.reset();
    EXPECT_TRUE(WaitUntil([&] { return platform::FindWindowByClass(cls) == 0; }));
}

} // namespace

// Command round-trip benchmark: how long a caller waits for a command that returns at once, on both ways in.
//
//   - The session bus: a client (a thread with a bus connection of its own) calls the remote-control method Pause
//     of an object made by the viewer's real server (CRemoteControlServer, CreateInstance) with the viewer's commands
//     on a target that has no view, so the command returns at once. Reference: a bare call to a trivial object
//     exported on the same server connection, whose slot returns 0.
//   - The message channel: an endpoint sends to another endpoint (in a thread of its own with its event loop, as the
//     viewer's is) whose handler returns at once. Reference: a bare X round trip (GetInputFocus) on a connection of
//     its own.
//
// The calls of a pair alternate; the median and the 90th percentile of each are printed in milliseconds.
// It needs an X display and a session bus: run it through bench/run-presenting-perf.sh (or tests/x11/with-display).
//
//   roundtrip_bench [--calls N]
#include "BenchRows.h"
#include "platform/MessageChannel.h"
#include "shared/CCaptureTarget.h"
#include "shared/COptions.h"
#include "shared/ViewerCommandBlocks.h"
#include "viewer/CNoViewCommandTarget.h"
#include "viewer/CRemoteControlServer.h"
#include "viewer/CViewerCommands.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The reference object: one method that returns at once.
class TrivialObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "ORVBench.Trivial")
public Q_SLOTS:
    int Ping() { return 0; }
};

constexpr char kTrivialPath[] = "/ORVBenchTrivial";

struct Times {
    std::vector<double> ms;
    bool ok = true;
};

// Times one call; a failed call marks the series.
void Time(Times& t, const std::function<bool()>& call) {
    const auto start = Clock::now();
    const bool ok = call();
    t.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    t.ok = t.ok && ok;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void Row(const char* name, const Times& t) {
    if (!t.ok || t.ms.empty()) {
        std::printf("%-44s %10s\n", name, "failed");
        return;
    }
    std::printf("%-44s %10.3f %10.3f\n", name, Percentile(t.ms, 0.5), Percentile(t.ms, 0.9));
}

void Goal(const char* name, const Times& t) {
    if (t.ok && !t.ms.empty())
        std::printf("%s median %.3f ms   (goal <= 1 ms: %s)\n", name, Percentile(t.ms, 0.5),
                    Percentile(t.ms, 0.5) <= 1.0 ? "met" : "not met");
}

// The session-bus client: its own connection, in its own thread, so the server's thread answers as in the viewer.
class BusClient : public QThread {
public:
    BusClient(QString service, int calls) : m_service(std::move(service)), m_calls(calls) {}
    Times ours, reference;
    QString error;

protected:
    void run() override {
        const QString name = QStringLiteral("roundtrip-bench-client");
        {
            QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
            const QDBusReply<QDBusObjectPath> created = bus.call(QDBusMessage::createMethodCall(
                m_service, QLatin1String(ViewerBus::ObjectPath), QLatin1String(ViewerBus::FactoryInterfaceName),
                QStringLiteral("CreateInstance")));
            if (!created.isValid()) {
                error = created.error().message();
            } else {
                const QDBusMessage pause =
                    QDBusMessage::createMethodCall(m_service, created.value().path(),
                                                   QLatin1String(ViewerBus::InterfaceName), QStringLiteral("Pause"));
                const QDBusMessage ping = QDBusMessage::createMethodCall(
                    m_service, QLatin1String(kTrivialPath), QStringLiteral("ORVBench.Trivial"), QStringLiteral("Ping"));
                auto call = [&bus](const QDBusMessage& m) {
                    return bus.call(m).type() == QDBusMessage::ReplyMessage;
                };
                Times warm;
                for (int i = 0; i < 100; ++i) {
                    Time(warm, [&] { return call(pause); });
                    Time(warm, [&] { return call(ping); });
                }
                for (int i = 0; i < m_calls; ++i) {
                    Time(ours, [&] { return call(pause); });
                    Time(reference, [&] { return call(ping); });
                }
            }
        }
        QDBusConnection::disconnectFromBus(name);
    }

private:
    QString m_service;
    int m_calls;
};

// An endpoint in a thread of its own with its event loop, whose handler returns at once.
class Receiver : public QThread {
public:
    explicit Receiver(platform::MessageId id) : m_id(id) {}
    std::atomic<platform::WindowId> window{0};
    std::atomic<bool> failed{false};

protected:
    void run() override {
        platform::MessageEndpoint endpoint;
        if (!endpoint.IsValid()) {
            failed = true;
            return;
        }
        endpoint.SetHandler(m_id, [](const platform::Message&) { return std::int64_t(0); });
        window = endpoint.Window();
        exec();
    }

private:
    platform::MessageId m_id;
};

int RunBus(int calls) {
    const QString connectionName = QStringLiteral("roundtrip-bench-server");
    QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    if (!connection.isConnected()) {
        std::fprintf(stderr, "roundtrip_bench: no session bus\n");
        return 1;
    }
    const QString service = QStringLiteral("ORVViewer.Bench.p%1").arg(QCoreApplication::applicationPid());
    CNoViewCommandTarget target;
    CCaptureTarget captureTarget;
    COptions options;
    QTemporaryDir dataFolder;
    CViewerCommands commands(target, captureTarget, options, dataFolder.path());
    Times ours, reference;
    QString error;
    {
        CRemoteControlServer server(commands, connection);
        TrivialObject trivial;
        if (!server.Register(service) ||
            !connection.registerObject(QLatin1String(kTrivialPath), &trivial, QDBusConnection::ExportAllSlots)) {
            std::fprintf(stderr, "roundtrip_bench: the server could not be registered\n");
            return 1;
        }
        BusClient client(service, calls);
        QObject::connect(&client, &QThread::finished, QCoreApplication::instance(), &QCoreApplication::quit);
        client.start();
        QCoreApplication::exec();
        client.wait();
        ours = client.ours;
        reference = client.reference;
        error = client.error;
        connection.unregisterObject(QLatin1String(kTrivialPath));
    }
    QDBusConnection::disconnectFromBus(connectionName);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "roundtrip_bench: %s\n", qPrintable(error));
        return 1;
    }
    Row("session bus: remote-control Pause", ours);
    Row("session bus: bare call to a trivial object", reference);
    if (ours.ok && reference.ok)
        BenchRow("session bus: remote-control Pause, median", Percentile(ours.ms, 0.5), "ms",
                 Percentile(reference.ms, 0.5));
    Goal("session bus command round trip:", ours);
    return ours.ok && reference.ok ? 0 : 1;
}

int RunChannel(int calls) {
    const platform::MessageId id = platform::RegisterMessage(QStringLiteral("ORVANTA_BENCH_ROUNDTRIP"));
    Receiver receiver(id);
    receiver.start();
    while (!receiver.window && !receiver.failed && receiver.isRunning())
        QThread::msleep(1);
    platform::MessageEndpoint sender;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    const bool ready = id && receiver.window && sender.IsValid() && !xcb_connection_has_error(x);
    Times ours, reference;
    if (ready) {
        auto send = [&] { return sender.Send(receiver.window, id, 1, 2, std::chrono::seconds(5)).has_value(); };
        auto focus = [&] {
            xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
            std::free(reply);
            return reply != nullptr;
        };
        Times warm;
        for (int i = 0; i < 100; ++i) {
            Time(warm, send);
            Time(warm, focus);
        }
        for (int i = 0; i < calls; ++i) {
            Time(ours, send);
            Time(reference, focus);
        }
    }
    xcb_disconnect(x);
    receiver.quit();
    receiver.wait();
    if (!ready) {
        std::fprintf(stderr, "roundtrip_bench: the message endpoints could not be made (no display?)\n");
        return 1;
    }
    Row("message channel: Send to an endpoint", ours);
    Row("X round trip: GetInputFocus", reference);
    if (ours.ok && reference.ok)
        BenchRow("message channel: Send to an endpoint, median", Percentile(ours.ms, 0.5), "ms",
                 Percentile(reference.ms, 0.5));
    Goal("message channel Send round trip:", ours);
    return ours.ok && reference.ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    int calls = 2000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--calls" && i + 1 < argc)
            calls = std::max(10, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s [--calls N]\n", argv[0]);
            return 2;
        }
    }
    QCoreApplication app(argc, argv);
    std::printf("command round trips, %d calls each (alternating with the reference); milliseconds\n", calls);
    std::printf("%-44s %10s %10s\n", "", "median", "90th pct");
    const int bus = RunBus(calls);
    const int channel = RunChannel(calls);
    return bus || channel ? 1 : 0;
}

#include "roundtrip_bench.moc"

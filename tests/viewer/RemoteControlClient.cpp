// A session-bus client of the viewer's remote control, run as a process of its own by the X tests:
//   orv_remote_client <bus name> [method...]
// creates one remote-control object through the class factory of the bus name (which starts the viewer when the bus
// has to), prints "object <path>", calls the methods named (Start with an area start's arguments, CreateInstance on
// the class factory, the others without arguments) printing "reply <method> <result>" (for CreateInstance the path)
// or "error <method> <error name>", then prints "ready" and stays on the
// bus until it is killed or its input closes, printing "Stopped" and "ZoomChanged <state> <percent>" for each signal
// of its object. The word Connection among the methods opens another connection to the session bus, over which the
// CreateInstance calls after it go (one process, many bus clients).
#include "support/RunUntilInputCloses.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

const char* const kInterface = "ORVViewer.IORVVControl";

void Print(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class SignalPrinter : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void OnStopped() { Print(QStringLiteral("Stopped")); }
    void OnZoomChanged(int state, int percent) { Print(QStringLiteral("ZoomChanged %1 %2").arg(state).arg(percent)); }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    const QString service = args.first();
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusReply<QDBusObjectPath> created =
        bus.call(QDBusMessage::createMethodCall(service, "/ORVVControl", "ORVViewer.IClassFactory", "CreateInstance"),
                 QDBus::Block, 30000);
    if (!created.isValid()) {
        Print("error CreateInstance " + created.error().name());
        return 1;
    }
    const QString path = created.value().path();
    SignalPrinter printer;
    bus.connect(service, path, kInterface, "Stopped", &printer, SLOT(OnStopped()));
    bus.connect(service, path, kInterface, "ZoomChanged", &printer, SLOT(OnZoomChanged(int, int)));
    Print("object " + path);

    QDBusConnection factoryBus = bus;
    int nConnections = 0;
    for (const QString& method : args.mid(1)) {
        if (method == "Connection") {
            factoryBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                       QStringLiteral("connection%1").arg(++nConnections));
            continue;
        }
        if (method == "CreateInstance") {
            const QDBusReply<QDBusObjectPath> another = factoryBus.call(
                QDBusMessage::createMethodCall(service, "/ORVVControl", "ORVViewer.IClassFactory", "CreateInstance"),
                QDBus::Block, 10000);
            if (another.isValid())
                Print("reply CreateInstance " + another.value().path());
            else
                Print("error CreateInstance " + another.error().name());
            continue;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, kInterface, method);
        if (method == "Start")
            call << QVariant::fromValue(short(1)) << 0 << 100 << 100 << 500 << 400;
        const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            Print(QStringLiteral("reply %1 %2").arg(method).arg(reply.arguments().first().toInt()));
        else
            Print(QStringLiteral("error %1 %2").arg(method, reply.errorName()));
    }
    Print("ready");

    return test::RunUntilInputCloses(app);
}

#include "RemoteControlClient.moc"

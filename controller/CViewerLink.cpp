#include "controller/CViewerLink.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

using namespace ViewerChannel;

namespace {
const char* const kInterface = ViewerBus::InterfaceName;
const char* const kFactoryPath = ViewerBus::ObjectPath;
const char* const kFactoryInterface = ViewerBus::FactoryInterfaceName;
// Activation starts the viewer program, which takes a while on a loaded machine.
constexpr int kActivateTimeoutMs = 25000;

// The errors of a call that got no answer: in time, or before its peer left the bus.
bool IsNoReply(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ErrorMessage &&
           (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"));
}
} // namespace

CViewerLink::CViewerLink(platform::MessageEndpoint* pEndpoint, QDBusConnection bus, const QString& strService,
                         QObject* parent)
    : QObject(parent), m_pEndpoint(pEndpoint), m_bus(std::move(bus)), m_strService(strService), m_channel(pEndpoint),
      m_eventMessage(platform::RegisterMessage(EventMessage)) {
    if (m_pEndpoint && m_eventMessage)
        m_pEndpoint->SetHandler(m_eventMessage, [this](const platform::Message& m) { return HandleEventMessage(m); });
    if (m_bus.isConnected()) {
        m_pWatcher = new QDBusServiceWatcher(m_strService, m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
        connect(m_pWatcher, &QDBusServiceWatcher::serviceUnregistered, this, &CViewerLink::OnServiceUnregistered);
    }
}

CViewerLink::~CViewerLink() {
    if (m_pEndpoint && m_eventMessage)
        m_pEndpoint->SetHandler(m_eventMessage, {});
}

QString CViewerLink::ServiceOwner() const {
    if (!m_bus.isConnected())
        return QString();
    const QDBusReply<QString> owner = m_bus.interface()->serviceOwner(m_strService);
    return owner.isValid() ? owner.value() : QString();
}

QDBusMessage CViewerLink::Await(const QDBusMessage& call, int nTimeoutMs) {
    QDBusPendingCall pending = m_bus.asyncCall(call, nTimeoutMs);
    if (!pending.isFinished()) {
        // The window keeps painting and answering meanwhile; input, hot keys and messages wait for the answer, so
        // no other command starts inside this one.
        QEventLoop loop;
        QDBusPendingCallWatcher watcher(pending);
        connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        if (!pending.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    }
    return pending.reply();
}

bool CViewerLink::ConnectViewer() {
    if (HasRemoteObject())
        return true;
    if (!m_bus.isConnected())
        return false;
    // A viewer that runs answers at once; only a name without owner waits for the bus to start the viewer.
    const QString owner = ServiceOwner();
    if (!owner.isEmpty() && owner == m_strSilentOwner)
        return false;
    const QDBusMessage reply = Await(
        QDBusMessage::createMethodCall(m_strService, kFactoryPath, kFactoryInterface, QStringLiteral("CreateInstance")),
        owner.isEmpty() ? kActivateTimeoutMs : static_cast<int>(kCallTimeout.count()));
    if (IsNoReply(reply)) {
        // The peer that held the name (or the program the bus started for it) and still holds it is silent.
        const QString now = ServiceOwner();
        if (owner.isEmpty() || now == owner)
            m_strSilentOwner = now;
        return false;
    }
    const QDBusReply<QDBusObjectPath> created(reply);
    if (!created.isValid() || created.value().path().isEmpty())
        return false;
    m_strObjectPath = created.value().path();
    m_strObjectOwner = owner.isEmpty() ? ServiceOwner() : owner;
    // Events are lost when the signals cannot be subscribed; the commands still go over the bus.
    m_bus.connect(m_strService, m_strObjectPath, kInterface, QStringLiteral("Stopped"), this, SLOT(OnBusStopped()));
    m_bus.connect(m_strService, m_strObjectPath, kInterface, QStringLiteral("ZoomChanged"), this,
                  SLOT(OnBusZoomChanged(int, int)));
    return true;
}

bool CViewerLink::ConnectOrStartViewer(const QString& strViewerProgram, std::chrono::milliseconds wait) {
    if (ConnectViewer())
        return true;
    if (!strViewerProgram.isEmpty() && QFileInfo(strViewerProgram).isExecutable()) {
        QProcess::startDetached(strViewerProgram, {}, QFileInfo(strViewerProgram).absolutePath());
        const QDeadlineTimer deadline(wait);
        // A name held by a peer that did not answer is no sign of the viewer.
        auto nameOwned = [&] {
            const QString owner = ServiceOwner();
            return !owner.isEmpty() && owner != m_strSilentOwner;
        };
        while (!deadline.hasExpired() && !nameOwned() && !m_channel.FindViewerWindow()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(20);
        }
    }
    return ConnectViewer() || m_channel.FindViewerWindow() != 0;
}

bool CViewerLink::HasLink() {
    return HasRemoteObject() || m_channel.FindViewerWindow() != 0;
}

void CViewerLink::DropRemoteObject() {
    if (m_strObjectPath.isEmpty())
        return;
    m_bus.disconnect(m_strService, m_strObjectPath, kInterface, QStringLiteral("Stopped"), this, SLOT(OnBusStopped()));
    m_bus.disconnect(m_strService, m_strObjectPath, kInterface, QStringLiteral("ZoomChanged"), this,
                     SLOT(OnBusZoomChanged(int, int)));
    m_strObjectPath.clear();
    m_strObjectOwner.clear();
}

std::optional<int32_t> CViewerLink::CallRemote(const QString& strMethod, const QList<QVariant>& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(m_strService, m_strObjectPath, kInterface, strMethod);
    call.setArguments(arguments);
    // Never start a viewer behind our back: an object of a viewer that ended is gone with it.
    call.setAutoStartService(false);
    const QString owner = m_strObjectOwner;
    const QDBusMessage reply = Await(call, static_cast<int>(kCallTimeout.count()));
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        return reply.arguments().first().toInt() == ResultOk ? ResultOk : ResultFalse;
    // A peer that does not answer and still holds the name is never linked again: its commands take the channel
    // from now on. A viewer that left without answering is gone.
    if (IsNoReply(reply) && !owner.isEmpty() && ServiceOwner() == owner) {
        m_strSilentOwner = owner;
        DropRemoteObject();
        return std::nullopt;
    }
    // Refused arguments leave the object usable; any other error means the object or the viewer is gone.
    if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.InvalidArgs"))
        DropRemoteObject();
    return ResultFalse;
}

int32_t CViewerLink::Exit() {
    if (HasRemoteObject()) {
        const bool bAnswered = CallRemote(QStringLiteral("Exit"), {}).has_value();
        DropRemoteObject();
        if (bAnswered)
            return ResultOk;
    }
    return m_channel.Exit();
}

int32_t CViewerLink::SetPointer(const SetPointerParams& params) {
    if (HasRemoteObject()) {
        if (!CheckSetPointerParams(params))
            return ResultFalse;
        const std::optional<int32_t> result =
            CallRemote(QStringLiteral("SetPointer"),
                       {QVariant::fromValue<short>(params.pointerType), params.pointerSize, params.pointerOpacity,
                        params.path, QVariant::fromValue<short>(params.highlightType), params.highlightSize,
                        params.highlightOpacity, static_cast<int>(params.highlightColour)});
        if (result)
            return *result;
    }
    return m_channel.SetPointer(params);
}

void CViewerLink::OnBusStopped() {
    emit ViewerStopped();
}

void CViewerLink::OnBusZoomChanged(int nState, int nPercent) {
    Q_UNUSED(nPercent);
    m_nZoomState = nState;
    emit ZoomStateChanged(nState);
}

void CViewerLink::OnServiceUnregistered() {
    if (!HasRemoteObject())
        return;
    DropRemoteObject();
    // The viewer ended (or was killed): it presents no more.
    emit ViewerStopped();
}

int64_t CViewerLink::HandleEventMessage(const platform::Message& message) {
    if (message.wparam == EventStopped) {
        emit ViewerStopped();
    } else if (message.wparam == EventZoomChanged) {
        m_nZoomState = static_cast<int32_t>(message.lparam & 0xFFFFu);
        emit ZoomStateChanged(m_nZoomState);
    }
    return 0;
}

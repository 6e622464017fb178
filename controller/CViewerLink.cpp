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
#include <QPointer>
#include <QProcess>
#include <QThread>

#include "platform/AudienceGuard.h"

#include <utility>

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

CViewerLink::InFlight::~InFlight() {
    if (--m_link.m_nInFlight == 0 && !m_link.m_held.empty() && !m_link.m_bHeldRunQueued) {
        m_link.m_bHeldRunQueued = true;
        // After the command's caller has taken its result: a Stopped held during Start finds the presenting state.
        QMetaObject::invokeMethod(&m_link, &CViewerLink::RunHeld, Qt::QueuedConnection);
    }
}

void CViewerLink::RunHeld() {
    m_bHeldRunQueued = false;
    if (m_nInFlight > 0)
        return; // the command that ends next queues the run again
    // What the held work holds in its own commands runs after it, in a later run.
    std::deque<std::function<void()>> held = std::exchange(m_held, {});
    const QPointer<CViewerLink> alive(this);
    for (const std::function<void()>& function : held) {
        function();
        if (!alive)
            return;
    }
}

void CViewerLink::Report(std::function<void()> report) {
    if (m_nInFlight > 0)
        m_held.push_back(std::move(report));
    else
        report();
}

bool CViewerLink::HoldDuringCommand(QObject* pContext, std::function<void()> function) {
    if (m_nInFlight == 0)
        return false;
    m_held.push_back([context = QPointer<QObject>(pContext), function = std::move(function)] {
        if (context)
            function();
    });
    return true;
}

QDBusMessage CViewerLink::Await(const QDBusMessage& call, int nTimeoutMs) {
    const InFlight inFlight(*this);
    QDBusPendingCall pending = m_bus.asyncCall(call, nTimeoutMs);
    if (!pending.isFinished() && !m_waitHook) {
        QEventLoop loop;
        QDBusPendingCallWatcher watcher(pending);
        connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        if (!pending.isFinished())
            loop.exec(CommandWaitEvents);
    }
    // With a hook: the loop turns and the hook runs about every 10 ms until the answer.
    while (!pending.isFinished()) {
        QCoreApplication::processEvents(CommandWaitEvents);
        const std::function<void()> hook = m_waitHook;
        if (hook)
            hook();
        if (!pending.isFinished())
            QThread::msleep(10);
    }
    return pending.reply();
}

void CViewerLink::SetWaitHook(std::function<void()> hook) {
    m_waitHook = hook;
    m_channel.SetWaitHook(std::move(hook));
}

int32_t CViewerLink::Stop() {
    const platform::WindowId viewerWindow = platform::FindWindowByClass(ViewerWindowClass);
    if (!HasRemoteObject() && viewerWindow && !m_channel.FindViewerWindow() && m_channel.IsBusyWindow(viewerWindow)) {
        // A window that counts as gone for a command it left unanswered is not waited for, but it presents until it
        // catches up: the Stop is posted behind what it has not done yet, and the audience goes dark now.
        const InFlight inFlight(*this);
        m_bLastUnanswered = false;
        platform::AudienceStopRequest darken(viewerWindow, std::chrono::milliseconds(0));
        m_darkened = {};
        if (m_channel.PostStopToGoneWindow() != ResultOk)
            darken.Withdraw();
        return ResultFalse;
    }
    // This Stop answers every request raised before it (its own counter is the newest); one that never reached the
    // viewer answers none, and is withdrawn with those before it. A darkening asked for during its wait is left to
    // the Stop that follows it (or its withdrawal).
    platform::AudienceStopRequest darken(viewerWindow, kStopGrace);
    m_darkened = {};
    const int32_t result = Send("Stop", &CViewerChannel::Stop);
    if (result != ResultOk && !m_bLastUnanswered)
        darken.Withdraw();
    return result;
}

void CViewerLink::DarkenAudience() {
    const platform::WindowId viewerWindow = platform::FindWindowByClass(ViewerWindowClass);
    const platform::AudienceStopRequest darken(viewerWindow, std::chrono::milliseconds(0));
    if (darken.Counter())
        m_darkened = {viewerWindow, darken.Counter()};
}

void CViewerLink::WithdrawDarkening() {
    if (m_darkened.counter)
        platform::WithdrawAudienceStop(m_darkened.endpoint, m_darkened.counter);
    m_darkened = {};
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
        owner.isEmpty() ? kActivateTimeoutMs : static_cast<int>(m_callTimeout.count()));
    if (IsNoReply(reply)) {
        // The peer that held the name (or the program the bus started for it) and still holds it is silent, unless it
        // made us an object before: then it is only busy.
        const QString now = ServiceOwner();
        if ((owner.isEmpty() || now == owner) && now != m_strAnsweredOwner)
            m_strSilentOwner = now;
        return false;
    }
    const QDBusReply<QDBusObjectPath> created(reply);
    if (!created.isValid() || created.value().path().isEmpty())
        return false;
    m_strObjectPath = created.value().path();
    m_strObjectOwner = owner.isEmpty() ? ServiceOwner() : owner;
    m_strLinkedOwner = m_strObjectOwner;
    m_strAnsweredOwner = m_strObjectOwner;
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

int32_t CViewerLink::CallRemote(const QString& strMethod, const QList<QVariant>& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(m_strService, m_strObjectPath, kInterface, strMethod);
    call.setArguments(arguments);
    // Never start a viewer behind our back: an object of a viewer that ended is gone with it.
    call.setAutoStartService(false);
    const QString owner = m_strObjectOwner;
    const QDBusMessage reply = Await(call, static_cast<int>(m_callTimeout.count()));
    // This call's own outcome, whatever a command inside the wait left.
    m_bLastUnanswered = false;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        return reply.arguments().first().toInt() == ResultOk ? ResultOk : ResultFalse;
    // The viewer that made the object and still holds the name is busy: the command may run yet, so it is not sent
    // again, and the object stays linked for the commands and signals after it.
    if (IsNoReply(reply) && !owner.isEmpty() && ServiceOwner() == owner) {
        m_bLastUnanswered = true;
        return ResultFalse;
    }
    // Refused arguments leave the object usable; any other error means the object or the viewer is gone.
    if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.InvalidArgs"))
        DropRemoteObject();
    return ResultFalse;
}

int32_t CViewerLink::StopBehind() {
    DarkenAudience();
    int32_t result = ResultFalse;
    if (!HasRemoteObject()) {
        result = m_channel.PostStopBehind();
    } else {
        QDBusMessage stop =
            QDBusMessage::createMethodCall(m_strService, m_strObjectPath, kInterface, QStringLiteral("Stop"));
        stop.setAutoStartService(false);
        // Not awaited: the viewer takes its calls in order, so it stops right after what it has not answered yet.
        result = m_bus.send(stop) ? ResultOk : ResultFalse;
    }
    // The Stop sent answers the request; one not sent withdraws it.
    if (result != ResultOk)
        WithdrawDarkening();
    m_darkened = {};
    return result;
}

int32_t CViewerLink::Exit() {
    const InFlight inFlight(*this);
    m_bLastUnanswered = false;
    // The viewer stops as it ends: a busy one that does not answer in time goes dark within the grace all the same.
    const platform::AudienceStopRequest darken(platform::FindWindowByClass(ViewerWindowClass), kStopGrace);
    m_darkened = {};
    if (HasRemoteObject()) {
        // Its end is no news: the viewer was told to go.
        m_strLinkedOwner.clear();
        CallRemote(QStringLiteral("Exit"), {});
        DropRemoteObject();
        return ResultOk;
    }
    return m_channel.Exit();
}

int32_t CViewerLink::SetPointer(const SetPointerParams& params) {
    const InFlight inFlight(*this);
    m_bLastUnanswered = false;
    if (HasRemoteObject()) {
        if (!CheckSetPointerParams(params))
            return ResultFalse; // refused before it was sent
        return CallRemote(QStringLiteral("SetPointer"),
                          {QVariant::fromValue<short>(params.pointerType), params.pointerSize, params.pointerOpacity,
                           params.path, QVariant::fromValue<short>(params.highlightType), params.highlightSize,
                           params.highlightOpacity, static_cast<int>(params.highlightColour)});
    }
    const int32_t result = m_channel.SetPointer(params);
    m_bLastUnanswered = m_channel.LastSendUnanswered();
    return result;
}

void CViewerLink::OnBusStopped() {
    Report([this] { emit ViewerStopped(); });
}

void CViewerLink::OnBusZoomChanged(int nState, int nPercent) {
    Q_UNUSED(nPercent);
    Report([this, nState] {
        m_nZoomState = nState;
        emit ZoomStateChanged(nState);
    });
}

void CViewerLink::OnServiceUnregistered() {
    if (m_strLinkedOwner.isEmpty())
        return;
    m_strLinkedOwner.clear();
    DropRemoteObject();
    // The viewer ended (or was killed), its window goes with it: nothing is sent to it any more, and it presents no
    // more.
    m_channel.MarkGone(platform::FindWindowByClass(ViewerWindowClass));
    Report([this] { emit ViewerStopped(); });
}

int64_t CViewerLink::HandleEventMessage(const platform::Message& message) {
    if (message.wparam == EventStopped) {
        Report([this] { emit ViewerStopped(); });
    } else if (message.wparam == EventZoomChanged) {
        const auto nState = static_cast<int32_t>(message.lparam & 0xFFFFu);
        Report([this, nState] {
            m_nZoomState = nState;
            emit ZoomStateChanged(nState);
        });
    }
    return 0;
}

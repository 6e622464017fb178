// The controller's link to the viewer (ORVViewer), both ways it can go:
//
// - the session bus: the viewer's class factory (ViewerBus::ObjectPath of ViewerBus::ServiceName) makes a
//   remote-control object for us; the bus starts the viewer through its service file when it does not run. Every
//   command is a method call on that object; its signals Stopped and ZoomChanged are our events.
// - the message channel (CViewerChannel): the command message sent to the viewer's window (the owner of the selection
//   of its class "Orvanta"), with the arguments in shared-memory blocks; the events come back as the event message to
//   our own endpoint.
//
// A command goes over the bus while an object is linked, else over the channel. When the viewer's bus name loses its
// owner (the viewer ended), or a call fails because the object or the name is gone, the object is dropped at once and
// never called again; the next ConnectViewer links a new one. So a viewer that ended and was started again is
// reached again, over either path. A viewer whose bus name went is ending: its window counts as gone for the
// channel, so nothing (a Stop after its Stopped) is sent to it any more.
//
// A command never freezes the window: while it waits for the answer, over either path, the event loop turns
// (painting, the window manager's pings; input, timers and messages are held until the answer; what the wait hook
// reads, the owner's hot keys, is reported during the wait and held by the owner). What the
// link would report meanwhile (Stopped, ZoomChanged, the event message, the viewer's end) is held too and reported
// after the command has ended, once each, from the event loop; so is what the owner gives HoldDuringCommand. So the
// owner's commands do not start inside one another, with one exception: a display change reaches the owner during the
// wait, and the monitors it sends then (SwitchtoMonitor) start inside the command that waits. Over the bus that call is
// made and waited for inside the other's wait (the other's outcome is its own, whatever the inner call left); over the
// channel it is refused, since the endpoint waits already.
//
// A peer that owns the viewer's name and has never answered (CreateInstance without answer within the call
// timeout) counts as refusing the bus: its name is never called again (until another program owns it), and the
// commands go over the channel instead, as when no object is linked. A peer that has answered before and does not
// answer a command in time is busy: the command may still run, so it is never sent again over the channel; it gives
// 1, and the object stays linked, its signals still reaching the link.
//
// Results: 0 done; 1 refused by the viewer, no viewer, or the call failed or got no answer in time. A refused Start
// over the channel is reported too: the acknowledgement carries the command's result. LastCommandUnanswered tells the
// last case apart: the viewer has the command and may still run it when it catches up; StopBehind then queues a Stop
// behind it without waiting, so that the viewer undoes a late Start as soon as it has run it.
//
// UI thread only.
#pragma once

#include "controller/CViewerChannel.h"
#include "shared/ViewerCommandBlocks.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariant>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <type_traits>

class QDBusServiceWatcher;

class CViewerLink : public QObject {
    Q_OBJECT
public:
    // pEndpoint: the controller's own endpoint (the owner of the "OrvantaControl" selection), which receives the event
    // message; it outlives the link. service: the viewer's bus name (tests give another).
    CViewerLink(platform::MessageEndpoint* pEndpoint, QDBusConnection bus,
                const QString& strService = QLatin1String(ViewerBus::ServiceName), QObject* parent = nullptr);
    ~CViewerLink() override;

    // Links a remote-control object when none is linked (the bus starts the viewer when it has to). True when an
    // object is linked afterwards.
    bool ConnectViewer();
    // ConnectViewer; failing that, starts the viewer program and waits up to the wait for its bus name or its window
    // to appear, then connects again. True when there is a link afterwards (an object, or the viewer's window).
    bool ConnectOrStartViewer(const QString& strViewerProgram,
                              std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

    bool HasRemoteObject() const { return !m_strObjectPath.isEmpty(); }
    QString RemoteObjectPath() const { return m_strObjectPath; }
    // Whether a command can reach a viewer at all: an object is linked or the viewer's window exists.
    bool HasLink();
    // The zoom state the viewer reported last (starts at the value given by the owner).
    int32_t ZoomState() const { return m_nZoomState; }
    void SetZoomState(int32_t nState) { m_nZoomState = nState; }

    CViewerChannel& Channel() { return m_channel; }

    // While a command waits for the viewer: holds the function and runs it after the command has ended, from the
    // event loop (not when the context is gone by then), and gives true. False, and nothing held, when no command
    // waits. For work that reaches the owner from a queued call or a signal while a command waits.
    bool HoldDuringCommand(QObject* pContext, std::function<void()> function);

    // The commands: over the bus while an object is linked, else the channel's operation of the same name.
    int32_t Start(int16_t nKind, uint32_t window, int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom) {
        return Send("Start", &CViewerChannel::Start, nKind, window, nLeft, nTop, nRight, nBottom);
    }
    // Also when the viewer is too busy to answer, the audience goes dark within kStopGrace: the viewer's stop counter
    // is raised before the Stop goes out, and the audience window the viewer published is unmapped from here when
    // the Stop has not been answered by then (platform::AudienceStopRequest). A viewer window that counts as gone
    // over the channel for a command it left unanswered gets the Stop posted, and the audience goes dark at once; that
    // Stop gives 1, as for no viewer.
    int32_t Stop();
    static constexpr std::chrono::milliseconds kStopGrace{500};
    // The audience goes dark now, without waiting for the viewer: for a Stop that has to wait behind a command in
    // flight. The stop request raised here ends with the next Stop (or StopBehind), or is withdrawn
    // (WithdrawDarkening) when no Stop follows after all; a Stop that does not reach the viewer withdraws it too.
    void DarkenAudience();
    void WithdrawDarkening();
    // Called about every 10 ms while a command waits for the viewer, after the event loop's turn (the owner reads its
    // hot keys there, so that a Stop key is heard while the viewer is busy); may be empty.
    void SetWaitHook(std::function<void()> hook);
    // Whether the last command reached a viewer that did not answer it in time (it may run it yet).
    bool LastCommandUnanswered() const { return m_bLastUnanswered; }
    // After a command the viewer did not answer in time: Stop to the same viewer, without waiting for it, behind the
    // commands it has not handled yet; the audience goes dark at once. 0 when it was sent, 1 when no viewer left
    // unanswered is still there.
    int32_t StopBehind();
    int32_t Pause() { return Send("Pause", &CViewerChannel::Pause); }
    int32_t Draw(bool bEnable) { return Send("Draw", &CViewerChannel::Draw, bEnable); }
    int32_t Zoomin() { return Send("Zoomin", &CViewerChannel::Zoomin); }
    int32_t Zoomout() { return Send("Zoomout", &CViewerChannel::Zoomout); }
    int32_t SwitchtoMonitor(uint32_t source, uint32_t viewer) {
        return Send("SwitchtoMonitor", &CViewerChannel::SwitchtoMonitor, source, viewer);
    }
    int32_t AreaChange(int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom) {
        return Send("AreaChange", &CViewerChannel::AreaChange, nLeft, nTop, nRight, nBottom);
    }
    // The viewer ends: over the bus, its object is dropped and never called again. A viewer too busy to answer goes
    // dark within kStopGrace, as for Stop.
    int32_t Exit();
    // A path that does not fit the viewer's field is refused over the bus as over the channel, never cut.
    int32_t SetPointer(const ViewerChannel::SetPointerParams& params);
    int32_t ReloadOptions() { return Send("ReloadOptions", &CViewerChannel::ReloadOptions); }
    int32_t SetZoomFit(int32_t nFitType) { return Send("SetZoomFit", &CViewerChannel::SetZoomFit, nFitType); }
    int32_t ClearAnnotation() { return Send("ClearAnnotation", &CViewerChannel::ClearAnnotation); }
    int32_t ZoomToBetterView(int32_t nZoomType) {
        return Send("ZoomToBetterView", &CViewerChannel::ZoomToBetterView, nZoomType);
    }

    // How long a viewer that runs may take to answer a call (CreateInstance, a command) before it counts as
    // refusing or busy; only an activation, which starts the viewer, may take longer.
    static constexpr std::chrono::milliseconds kCallTimeout{5000};
    void SetCallTimeout(std::chrono::milliseconds timeout) { m_callTimeout = timeout; }

signals:
    // The viewer stopped presenting on its own (event 14, or the object's Stopped signal), or the viewer of the
    // linked object ended.
    void ViewerStopped();
    // The viewer's zoom state changed (event 15, or ZoomChanged); ZoomState() holds it already.
    void ZoomStateChanged(int32_t nState);

private slots:
    void OnBusStopped();
    void OnBusZoomChanged(int nState, int nPercent);
    void OnServiceUnregistered();

private:
    // Counts a command in flight for its lifetime; the last one to end has the held work run.
    class InFlight {
    public:
        explicit InFlight(CViewerLink& link) : m_link(link) { ++m_link.m_nInFlight; }
        ~InFlight();
        InFlight(const InFlight&) = delete;
        InFlight& operator=(const InFlight&) = delete;

    private:
        CViewerLink& m_link;
    };

    // The method's result over the bus. A failed call drops the object and gives 1; a call without answer in time
    // gives 1, keeps the object (the viewer is busy) and counts as unanswered.
    int32_t CallRemote(const QString& strMethod, const QList<QVariant>& arguments);
    // The reply to the call, or the error once the timeout has passed; the event loop turns meanwhile.
    QDBusMessage Await(const QDBusMessage& call, int nTimeoutMs);
    // The unique bus name that owns the viewer's name now; empty for none.
    QString ServiceOwner() const;
    // Sends one command: the bus method of that name with the arguments as the interface types them, or the channel's
    // operation.
    template <typename... Params>
    int32_t Send(const char* szMethod, int32_t (CViewerChannel::*channelOperation)(Params...),
                 std::type_identity_t<Params>... args) {
        const InFlight inFlight(*this);
        if (HasRemoteObject())
            return CallRemote(QLatin1String(szMethod), {BusArgument(args)...});
        const int32_t result = (m_channel.*channelOperation)(args...);
        m_bLastUnanswered = m_channel.LastSendUnanswered();
        return result;
    }
    // The interface's types: 16-bit values as short, handles as int.
    static QVariant BusArgument(int16_t nValue) { return QVariant::fromValue<short>(nValue); }
    static QVariant BusArgument(uint32_t nValue) { return static_cast<int>(nValue); }
    static QVariant BusArgument(int32_t nValue) { return nValue; }
    static QVariant BusArgument(bool bValue) { return bValue; }
    // Reports now, or after the command in flight.
    void Report(std::function<void()> report);
    void RunHeld();
    void DropRemoteObject();
    int64_t HandleEventMessage(const platform::Message& message);

    platform::MessageEndpoint* m_pEndpoint;
    QDBusConnection m_bus;
    QString m_strService;
    QString m_strObjectPath; // empty: no object linked
    QString m_strObjectOwner; // the unique bus name of the linked object's viewer
    QString m_strLinkedOwner; // the same, kept after a failed call dropped the object, until the name goes
    QString m_strAnsweredOwner; // the unique bus name of the last peer that made us an object
    QString m_strSilentOwner;   // the unique bus name of a peer that never answered in time: never linked again
    QDBusServiceWatcher* m_pWatcher = nullptr;
    CViewerChannel m_channel;
    platform::MessageId m_eventMessage = 0;
    int32_t m_nZoomState = 0;
    std::chrono::milliseconds m_callTimeout = kCallTimeout;
    int m_nInFlight = 0;
    bool m_bLastUnanswered = false;
    std::deque<std::function<void()>> m_held; // reports and owner's work held while a command is in flight
    bool m_bHeldRunQueued = false;
    std::function<void()> m_waitHook;
    struct Darkened {
        platform::WindowId endpoint = 0;
        uint32_t counter = 0; // the stop counter DarkenAudience raised; 0: none waits for its Stop
    } m_darkened;
};

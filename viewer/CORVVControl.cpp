/*
 * Serves each remote-control call by turning its arguments into a command on CViewerCommands,
 * checking outside input first and refusing bad values with an error reply. Every command goes
 * through Run: a bus call gets a delayed reply, and its command is queued to the command context,
 * whose thread runs it and sends the result. A direct call runs its command at once. Stop first
 * tells the shared stop hooks, and Start reports a taken presentation once its command succeeds.
 */
#include "viewer/CORVVControl.h"

#include "shared/ViewerCommandBlocks.h"
#include "viewer/CViewerCommands.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QMetaObject>

#include <utility>

using namespace ViewerChannel;

// Both hooks are swapped under one lock, so a reader never sees one new hook paired with one old.
void CStopCallHooks::Set(std::function<std::uint64_t()> asked, std::function<void(std::uint64_t)> answered) {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_asked = std::move(asked);
    m_answered = std::move(answered);
}

// With no asked hook the stop gets the number 0, and that 0 is still what Answered later receives.
std::uint64_t CStopCallHooks::Asked() {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_asked ? m_asked() : 0;
}

void CStopCallHooks::Answered(std::uint64_t stop) {
    const std::lock_guard<std::mutex> guard(m_lock);
    if (m_answered)
        m_answered(stop);
}

CORVVControl::CORVVControl(CViewerCommands& commands, QString strPath, QString strCreator, QObject* pCommandContext,
                           std::shared_ptr<CStopCallHooks> pStopHooks)
    : m_commands(commands), m_strPath(std::move(strPath)), m_strCreator(std::move(strCreator)),
      m_pCommandContext(pCommandContext), m_pStopHooks(std::move(pStopHooks)) {}

void CORVVControl::FireStopped() {
    // The bus relays an object's signals only from its own thread.
    QMetaObject::invokeMethod(this, [this] { emit Stopped(); }, Qt::QueuedConnection);
}

void CORVVControl::FireZoomChanged(int nState, int nPercent) {
    QMetaObject::invokeMethod(this, [this, nState, nPercent] { emit ZoomChanged(nState, nPercent); },
                              Qt::QueuedConnection);
}

int CORVVControl::Run(std::function<int(CViewerCommands&)> command, std::function<void(int)> then) {
    // Without a bus message or a command context there is nothing to defer, so the command and its
    // follow-up run here and the result is returned directly.
    if (!calledFromDBus() || !m_pCommandContext) {
        const int result = command(m_commands);
        if (then)
            then(result);
        return result;
    }
    // Tells Qt not to reply with this slot's return value; the queued call below sends the reply,
    // so the 0 returned here is discarded.
    setDelayedReply(true);
    // Nothing of the object itself: it may be gone when the command runs.
    QMetaObject::invokeMethod(
        m_pCommandContext,
        [commands = &m_commands, command = std::move(command), then = std::move(then), call = message(),
         bus = connection()] {
            // Runs on the command context's thread. Calls queued to one object run in the order
            // they were queued, so commands keep the order of their bus calls.
            const int result = command(*commands);
            if (then)
                then(result);
            // The reply carries the command's result as the method's int return, so the caller has
            // it only after the command ran.
            bus.send(call.createReply(result));
        },
        Qt::QueuedConnection);
    return 0;
}

int CORVVControl::Refuse(const char* pszWhat) {
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, QString::fromLatin1(pszWhat));
    return 0;
}

int CORVVControl::Start(short sWhatCapture, int AppHwnd, int x, int y, int r, int b) {
    // The window handle is carried as an unsigned 32-bit value; the check runs on the call thread
    // before anything is queued.
    StartParams params{sWhatCapture, static_cast<uint32_t>(AppHwnd), x, y, r, b};
    if (!CheckStartParams(params))
        return Refuse("unknown capture kind or area outside the screen coordinates");
    return Run(
        [params](CViewerCommands& commands) {
            return commands.CmdStart(params.kind, params.window, params.left, params.top, params.right, params.bottom);
        },
        [taken = m_onStartTaken, creator = m_strCreator](int result) {
            if (result == ResultOk && taken)
                taken(creator);
        });
}

int CORVVControl::Stop() {
    // Told at once, whatever the user-interface thread is doing; answered when that thread has run it.
    const std::uint64_t stop = m_pStopHooks ? m_pStopHooks->Asked() : 0;
    // The hooks are held by a shared pointer, so the answer still reaches them if this object is
    // deleted before its command ran; the stop number pairs each answer with its asking.
    return Run([](CViewerCommands& commands) { return commands.CmdStop(); },
               [hooks = m_pStopHooks, stop](int) {
                   if (hooks)
                       hooks->Answered(stop);
               });
}

int CORVVControl::Pause() {
    return Run([](CViewerCommands& commands) { return commands.CmdPause(); });
}

int CORVVControl::Draw(bool pbEnable) {
    return Run([pbEnable](CViewerCommands& commands) { return commands.CmdDraw(pbEnable); });
}

int CORVVControl::Zoomin() {
    return Run([](CViewerCommands& commands) { return commands.CmdZoomIn(); });
}

int CORVVControl::Zoomout() {
    return Run([](CViewerCommands& commands) { return commands.CmdZoomOut(); });
}

int CORVVControl::SwitchtoMonitor(int lSrcMonitor, int lViewerMonitor) {
    return Run([source = static_cast<uint32_t>(lSrcMonitor), viewer = static_cast<uint32_t>(lViewerMonitor)](
                   CViewerCommands& commands) { return commands.CmdSwitchToMonitor(source, viewer); });
}

int CORVVControl::AreaChange(int x, int y, int r, int b) {
    AreaChangeParams params{x, y, r, b};
    if (!CheckAreaChangeParams(params))
        return Refuse("area outside the screen coordinates");
    return Run([params](CViewerCommands& commands) {
        return commands.CmdAreaChange(params.left, params.top, params.right, params.bottom);
    });
}

int CORVVControl::Exit() {
    return Run([](CViewerCommands& commands) { return commands.CmdExit(); });
}

int CORVVControl::SetPointer(short ePType, int iPointSize, int iPointerOpacity, const QString& strPointerFile,
                             short eHighlightType, int iHighlightSize, int iHighlightOpacity, int crHighlight) {
    const SetPointerParams params{
        ePType,         iPointSize,     iPointerOpacity,   strPointerFile,
        eHighlightType, iHighlightSize, iHighlightOpacity, static_cast<uint32_t>(crHighlight)};
    if (!CheckSetPointerParams(params))
        return Refuse("unknown pointer or highlight type, or a picture path longer than 255 characters");
    return Run([params](CViewerCommands& commands) {
        return commands.CmdSetPointer(params.pointerType, params.pointerSize, params.pointerOpacity, params.path,
                                      params.highlightType, params.highlightSize, params.highlightOpacity,
                                      params.highlightColour);
    });
}

int CORVVControl::ReloadOptions() {
    return Run([](CViewerCommands& commands) { return commands.CmdReloadOptions(); });
}

int CORVVControl::SetZoomFit(int lFittype) {
    return Run([lFittype](CViewerCommands& commands) { return commands.CmdSetZoomFit(lFittype); });
}

int CORVVControl::ClearAnnotation() {
    return Run([](CViewerCommands& commands) { return commands.CmdClearAnnotation(); });
}

int CORVVControl::ZoomToBetterView(int lZoomType) {
    return Run([lZoomType](CViewerCommands& commands) { return commands.CmdZoomToBetterView(lZoomType); });
}

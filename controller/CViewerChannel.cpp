/*
 * Sends presenting commands to the viewer, whose window is found by its class name before each
 * command. A send waits up to m_sendTimeout for the answer while pumping events. A window that
 * does not answer is marked gone and watched until it is destroyed, and while it is gone no send
 * goes to it. Commands with parameters first write them to a block that is kept until the send
 * returns. Draw, ClearAnnotation and ZoomToBetterView are posted without waiting.
 */
#include "controller/CViewerChannel.h"

#include <QCoreApplication>

#include <memory>

using namespace ViewerChannel;

CViewerChannel::CViewerChannel(platform::MessageEndpoint* pEndpoint)
    : m_pEndpoint(pEndpoint), m_commandMessage(platform::RegisterMessage(CommandMessage)) {
    // An answer that arrives after the wait gave up shows the window is alive, so it is no longer
    // counted as gone or busy.
    if (m_pEndpoint)
        m_pEndpoint->SetLateAnswerHandler([this](platform::WindowId window) { Forget(window); });
}

CViewerChannel::~CViewerChannel() {
    if (!m_pEndpoint)
        return;
    m_pEndpoint->SetLateAnswerHandler({});
    // Every window still in m_goneWindows was watched by MarkGone and is unwatched here.
    for (const platform::WindowId window : m_goneWindows)
        m_pEndpoint->UnwatchWindow(window);
}

platform::WindowId CViewerChannel::FindViewerWindow() {
    // The selection's owner: a viewer that ended gave the selection up with its window, and a new one owns it with a
    // window of its own.
    const platform::WindowId owner = platform::FindWindowByClass(ViewerWindowClass);
    // An owner marked gone counts as no viewer, so commands fail rather than go to a window that
    // did not answer.
    m_viewerWindow = m_goneWindows.count(owner) != 0 ? 0 : owner;
    return m_viewerWindow;
}

platform::WindowId CViewerChannel::BeginCommand() {
    // Each command starts with no unanswered window, so PostStopBehind acts only on the window of
    // the latest send.
    m_unansweredWindow = 0;
    return FindViewerWindow();
}

void CViewerChannel::MarkGone(platform::WindowId window) {
    // Null windows and windows already gone are ignored, so each window is watched at most once.
    if (!window || m_goneWindows.count(window) != 0)
        return;
    if (m_viewerWindow == window)
        m_viewerWindow = 0;
    // Watched, so that its number is forgotten with it: X gives a number again once its window is destroyed.
    if (m_pEndpoint && m_pEndpoint->WatchWindow(window, [this, window] {
            m_goneWindows.erase(window);
            m_busyWindows.erase(window);
        }))
        m_goneWindows.insert(window);
}

void CViewerChannel::Forget(platform::WindowId window) {
    m_busyWindows.erase(window);
    if (m_goneWindows.erase(window) != 0 && m_pEndpoint)
        m_pEndpoint->UnwatchWindow(window);
}

int32_t CViewerChannel::SendCommand(uint32_t nCode, uint32_t nParam) {
    // A command from inside another's wait is refused: it would take the other's answer.
    if (!m_pEndpoint || !m_pEndpoint->IsValid() || !m_viewerWindow || m_pEndpoint->IsSending())
        return ResultFalse;
    const platform::WindowId window = m_viewerWindow;
    const auto result = m_pEndpoint->Send(window, m_commandMessage, nCode, nParam, m_sendTimeout,
                                          [this] {
                                              // While waiting, the UI keeps handling the event
                                              // kinds in CommandWaitEvents, and the hook can act
                                              // during the wait.
                                              QCoreApplication::processEvents(CommandWaitEvents);
                                              if (m_waitHook)
                                                  m_waitHook();
                                          });
    if (!result) {
        // Sent, but no answer: the window may be busy with it, or may not exist any more.
        m_unansweredWindow = window;
        MarkGone(window);
        // The window counts as busy only when MarkGone was able to mark it gone.
        if (m_goneWindows.count(window) != 0)
            m_busyWindows.insert(window);
        return ResultFalse;
    }
    // Any answer other than ResultOk is reported as ResultFalse.
    return *result == ResultOk ? ResultOk : ResultFalse;
}

int32_t CViewerChannel::PostStopBehind() {
    // The window counts as gone for the commands; a post does not wait, and X keeps it behind the unanswered send.
    if (!m_pEndpoint || !m_unansweredWindow)
        return ResultFalse;
    return m_pEndpoint->Post(m_unansweredWindow, m_commandMessage, CodeStop, 0) ? ResultOk : ResultFalse;
}

int32_t CViewerChannel::PostStopToGoneWindow() {
    const platform::WindowId owner = platform::FindWindowByClass(ViewerWindowClass);
    // Only a current selection owner that went unanswered, and so is in m_busyWindows, is sent the
    // Stop.
    if (!m_pEndpoint || !owner || m_busyWindows.count(owner) == 0)
        return ResultFalse;
    return m_pEndpoint->Post(owner, m_commandMessage, CodeStop, 0) ? ResultOk : ResultFalse;
}

int32_t CViewerChannel::PostCommand(uint32_t nCode, uint32_t nParam) {
    if (!m_pEndpoint || !BeginCommand())
        return ResultFalse;
    // Posting does not wait for an answer, so the result says only whether the post went out.
    return m_pEndpoint->Post(m_viewerWindow, m_commandMessage, nCode, nParam) ? ResultOk : ResultFalse;
}

namespace {

// Sends the command with its block written, keeping the block until the send returned.
template <typename Write, typename Send>
int32_t SendWithBlock(Write write, Send send) {
    // The block is held here until send has returned, then released; if the block cannot be
    // written, nothing is sent.
    const std::unique_ptr<CFileMapping> block = write();
    if (!block)
        return ResultFalse;
    return send();
}

} // namespace

int32_t CViewerChannel::Start(int16_t nKind, uint32_t window, int32_t nLeft, int32_t nTop, int32_t nRight,
                              int32_t nBottom) {
    if (!BeginCommand())
        return ResultFalse;
    const StartParams params{nKind, window, nLeft, nTop, nRight, nBottom};
    return SendWithBlock([&] { return WriteStartBlock(params); }, [&] { return SendCommand(CodeStart); });
}

int32_t CViewerChannel::Stop() {
    return BeginCommand() ? SendCommand(CodeStop) : ResultFalse;
}

int32_t CViewerChannel::Pause() {
    return BeginCommand() ? SendCommand(CodePause) : ResultFalse;
}

int32_t CViewerChannel::Draw(bool bEnable) {
    return PostCommand(CodeDraw, bEnable ? 1 : 0);
}

int32_t CViewerChannel::Zoomin() {
    return BeginCommand() ? SendCommand(CodeZoomIn) : ResultFalse;
}

int32_t CViewerChannel::Zoomout() {
    return BeginCommand() ? SendCommand(CodeZoomOut) : ResultFalse;
}

int32_t CViewerChannel::SwitchtoMonitor(uint32_t source, uint32_t viewer) {
    if (!BeginCommand())
        return ResultFalse;
    const SwitchtoMonitorParams params{source, viewer};
    return SendWithBlock([&] { return WriteSwitchtoMonitorBlock(params); },
                         [&] { return SendCommand(CodeSwitchToMonitor); });
}

int32_t CViewerChannel::AreaChange(int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom) {
    if (!BeginCommand())
        return ResultFalse;
    const AreaChangeParams params{nLeft, nTop, nRight, nBottom};
    return SendWithBlock([&] { return WriteAreaChangeBlock(params); }, [&] { return SendCommand(CodeAreaChange); });
}

int32_t CViewerChannel::Exit() {
    if (BeginCommand())
        SendCommand(CodeExit);
    // Exit reports success whether or not a viewer was found or answered.
    return ResultOk;
}

int32_t CViewerChannel::SetPointer(const SetPointerParams& params) {
    if (!BeginCommand())
        return ResultFalse;
    return SendWithBlock([&] { return WriteSetPointerBlock(params); }, [&] { return SendCommand(CodeSetPointer); });
}

int32_t CViewerChannel::ReloadOptions() {
    return BeginCommand() ? SendCommand(CodeReloadOptions) : ResultFalse;
}

int32_t CViewerChannel::SetZoomFit(int32_t nFitType) {
    return BeginCommand() ? SendCommand(CodeSetZoomFit, static_cast<uint32_t>(nFitType)) : ResultFalse;
}

int32_t CViewerChannel::ClearAnnotation() {
    return PostCommand(CodeClearAnnotation, 0);
}

int32_t CViewerChannel::ZoomToBetterView(int32_t nZoomType) {
    return PostCommand(CodeZoomToBetterView, static_cast<uint32_t>(nZoomType));
}

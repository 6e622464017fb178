#include "viewer/CORVVControl.h"

#include "shared/ViewerCommandBlocks.h"
#include "viewer/CViewerCommands.h"

#include <QDBusError>

#include <utility>

using namespace ViewerChannel;

CORVVControl::CORVVControl(CViewerCommands& commands, QString strPath, QString strCreator, QObject* pParent)
    : QObject(pParent), m_commands(commands), m_strPath(std::move(strPath)), m_strCreator(std::move(strCreator)) {}

void CORVVControl::FireStopped() {
    emit Stopped();
}

void CORVVControl::FireZoomChanged(int nState, int nPercent) {
    emit ZoomChanged(nState, nPercent);
}

int CORVVControl::Refuse(const char* pszWhat) {
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, QString::fromLatin1(pszWhat));
    return 0;
}

int CORVVControl::Start(short sWhatCapture, int AppHwnd, int x, int y, int r, int b) {
    StartParams params{sWhatCapture, static_cast<uint32_t>(AppHwnd), x, y, r, b};
    if (!CheckStartParams(params))
        return Refuse("unknown capture kind or area outside the screen coordinates");
    const int result =
        m_commands.CmdStart(params.kind, params.window, params.left, params.top, params.right, params.bottom);
    if (result == ResultOk && m_onStartTaken)
        m_onStartTaken(*this);
    return result;
}

int CORVVControl::Stop() {
    return m_commands.CmdStop();
}

int CORVVControl::Pause() {
    return m_commands.CmdPause();
}

int CORVVControl::Draw(bool pbEnable) {
    return m_commands.CmdDraw(pbEnable);
}

int CORVVControl::Zoomin() {
    return m_commands.CmdZoomIn();
}

int CORVVControl::Zoomout() {
    return m_commands.CmdZoomOut();
}

int CORVVControl::SwitchtoMonitor(int lSrcMonitor, int lViewerMonitor) {
    return m_commands.CmdSwitchToMonitor(static_cast<uint32_t>(lSrcMonitor), static_cast<uint32_t>(lViewerMonitor));
}

int CORVVControl::AreaChange(int x, int y, int r, int b) {
    AreaChangeParams params{x, y, r, b};
    if (!CheckAreaChangeParams(params))
        return Refuse("area outside the screen coordinates");
    return m_commands.CmdAreaChange(params.left, params.top, params.right, params.bottom);
}

int CORVVControl::Exit() {
    return m_commands.CmdExit();
}

int CORVVControl::SetPointer(short ePType, int iPointSize, int iPointerOpacity, const QString& strPointerFile,
                             short eHighlightType, int iHighlightSize, int iHighlightOpacity, int crHighlight) {
    const SetPointerParams params{
        ePType,         iPointSize,     iPointerOpacity,   strPointerFile,
        eHighlightType, iHighlightSize, iHighlightOpacity, static_cast<uint32_t>(crHighlight)};
    if (!CheckSetPointerParams(params))
        return Refuse("unknown pointer or highlight type, or a picture path longer than 255 characters");
    return m_commands.CmdSetPointer(params.pointerType, params.pointerSize, params.pointerOpacity, params.path,
                                    params.highlightType, params.highlightSize, params.highlightOpacity,
                                    params.highlightColour);
}

int CORVVControl::ReloadOptions() {
    return m_commands.CmdReloadOptions();
}

int CORVVControl::SetZoomFit(int lFittype) {
    return m_commands.CmdSetZoomFit(lFittype);
}

int CORVVControl::ClearAnnotation() {
    return m_commands.CmdClearAnnotation();
}

int CORVVControl::ZoomToBetterView(int lZoomType) {
    return m_commands.CmdZoomToBetterView(lZoomType);
}

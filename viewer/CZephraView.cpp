#include "viewer/CZephraView.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/CFOMultiPageModel.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CMainFrame.h"
#include "platform/Folders.h"
#include "platform/MessageChannel.h"
#include "platform/WindowTracker.h"
#include "shared/CCaptureTarget.h"
#include "shared/CFAppAssist.h"
#include "shared/COptions.h"
#include "viewer/CInkOverlay.h"
#include "viewer/vexlet/Vexlet.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QRegion>
#include <QThread>

#include <algorithm>
#include <cstring>

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

const char* const kSaveCursorMessage = "WM_USER_SAVECURSOR_MSG";
const char* const kWindowActiveMessage = "WM_USER_WINACTIVE_MSG";

} // namespace

CZephraView::CZephraView(ZephraViewServices services, QWidget* pParent)
    : CFOMultiPageView(pParent), m_services(std::move(services)) {
    RegisterViewCommands();
    RegisterToolCommands();
    GetCommandRouter().Add(
        ExportCommandId, [this] { OnExport(); }, [this](CFOCmdUI& ui) { OnUpdateExport(ui); });
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        m_pEndpoint = std::make_unique<platform::MessageEndpoint>();
        if (m_pEndpoint->IsValid()) {
            m_pEndpoint->SetHandler(platform::RegisterMessage(QLatin1String(kSaveCursorMessage)),
                                    [this](const platform::Message& m) {
                                        OnSaveCursor(m.wparam);
                                        return 0;
                                    });
            m_pEndpoint->SetHandler(platform::RegisterMessage(QLatin1String(kWindowActiveMessage)),
                                    [this](const platform::Message& m) {
                                        OnWindowActivated(m.wparam);
                                        return 0;
                                    });
        } else {
            m_pEndpoint.reset();
        }
    }
}

CZephraView::~CZephraView() {
    DropToolArrowObjects();
    if (m_bHookInstalled)
        UninstallMyHook();
}

platform::WindowId CZephraView::GetMessageWindow() const {
    return m_pEndpoint ? m_pEndpoint->Window() : 0;
}

int CZephraView::TimerPeriodForFps(int32_t nFps) {
    return 1000 / std::clamp<int32_t>(nFps, 4, 50);
}

int CZephraView::ClampHighlightSize(int32_t nSize) {
    return std::clamp<int32_t>(nSize, 20, HighlightBox);
}

int CZephraView::PictureHotspot(const QString& strPath, int n) {
    const QString name = QFileInfo(strPath).completeBaseName();
    const qsizetype hyphen = name.lastIndexOf(QLatin1Char('-'));
    if (hyphen >= 1) {
        // Overflow-safe: digits past the size cannot lower the result.
        int64_t value = 0;
        bool digits = false;
        for (qsizetype i = hyphen + 1; i < name.size() && name[i].isDigit(); ++i) {
            value = std::min<int64_t>(value * 10 + name[i].digitValue(), int64_t(n) + 1);
            digits = true;
        }
        if (digits)
            return int(std::min<int64_t>(value, n));
    }
    return n / 2;
}

void CZephraView::OnInitialUpdate() {
    // The view joins the frame's pages and shows page 1000.
    if (CFOMultiPageModelManager* manager = m_pMainFrame ? m_pMainFrame->GetModelManager() : nullptr) {
        SetModelManager(manager);
        if (CFOMultiPageModel* page = manager->FindModel(CFOMultiPageModelManager::FirstPageNumber))
            SetCurrentModel(page);
    }
    CFODrawView::OnInitialUpdate();
    SetDoubleBuffer(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    if (m_services.pOptions) {
        const int32_t state = m_services.pOptions->m_nZoomState;
        m_zoomState = (state == ZoomFitted || state == ZoomOther) ? ZoomState(state) : ZoomActual;
    }
    m_dRelativeZoom = 1.0;
    if (CFODataModel* model = GetCurrentModel())
        model->SetDesignMode(true);
    if (m_services.pOptions) {
        const QFileInfo picture(m_services.pOptions->m_strPointerFile);
        if (!picture.isFile() || !picture.isReadable())
            m_services.pOptions->m_strPointerFile =
                platform::DefaultPointerPicture(m_services.strResourceFolder);
    }
    InitInk();
}

// ---- State ----

void CZephraView::InstallHook() {
    if (m_bHookInstalled || !m_pEndpoint)
        return;
    m_bHookInstalled = InstallMyHook(m_pEndpoint->Window());
}

void CZephraView::StartPresenting() {
    m_bScreenMayHaveChanged = true;
    m_sourceMonitorRect = Rect();
    bool bChanged = false;
    if (CheckCaptureSize(bChanged, true) && bChanged)
        ApplyAreaSize();
    m_bLive = true;
    SetLiveBackground(true);
    InstallHook();
    m_nTimerPeriod = TimerPeriodForFps(m_services.pOptions ? m_services.pOptions->m_nFramesPerSecond : 15);
    SetViewTimer(CaptureTimerId, m_nTimerPeriod);
    m_state = IViewerCommandTarget::Running;
    ResetIdle();
    // A whole frame now, so that the audience sees the screen at once; the screen changed while paused.
    m_bWholeFrameNext = true;
    bool bSizeChanged = false;
    if (CheckCaptureSize(bSizeChanged) && !bSizeChanged)
        CaptureWholeFrame(m_services.pTarget->GetArea(),
                          m_services.pCursor ? m_services.pCursor->Position() : std::nullopt);
    InvalidateAll(false, false);
}

void CZephraView::PausePresenting() {
    KillViewTimer(CaptureTimerId);
    ResetIdle();
    m_bLive = false;
    SetLiveBackground(false);
    m_state = IViewerCommandTarget::Paused;
}

void CZephraView::StopPresenting(bool bNotify) {
    const bool bWasStopped = m_state == IViewerCommandTarget::Stopped;
    EndGesture();
    // The frame that hosts the view is hidden while stopped.
    if (QWidget* top = window(); top != this)
        top->hide();
    KillViewTimer(CaptureTimerId);
    ResetIdle();
    if (m_bHookInstalled) {
        UninstallMyHook();
        m_bHookInstalled = false;
    }
    m_bLive = false;
    SetLiveBackground(false);
    ClearAllAnnotation();
    m_frame = {};
    m_pointerMark = {};
    m_underPointer = QImage();
    m_state = IViewerCommandTarget::Stopped;
    if (m_services.onPresentingStopped)
        m_services.onPresentingStopped();
    // One stopped event per presenting: a view that was already stopped tells nobody again.
    if (bNotify && !bWasStopped && m_services.onStopped)
        m_services.onStopped();
    InvalidateAll(false, false);
}

void CZephraView::StopIfMonitorsInvalid() {
    // The monitors changed: the presented monitor's rectangle is asked again at the next tick.
    m_sourceMonitorRect = Rect();
    if (m_state != IViewerCommandTarget::Stopped && m_services.pTarget && !m_services.pTarget->AreMonitorsValid())
        StopPresenting(true);
}

// ---- Hook messages ----

void CZephraView::OnSaveCursor(uint32_t nHandle) {
    m_nCursorHandle = nHandle;
}

bool CZephraView::IsInFront(platform::WindowId window) {
    platform::WindowTracker& windows = *m_services.pWindows;
    const platform::WindowId front = windows.ActiveWindow();
    if (front == window)
        return true;
    return m_services.pOptions && m_services.pOptions->m_bIncludeChildWindows && front != 0 &&
           windows.ProcessId(front) == windows.ProcessId(window) && windows.DescendsFrom(front, window);
}

void CZephraView::OnWindowActivated(platform::WindowId activated) {
    if (!m_services.pTarget || !m_services.pWindows ||
        m_services.pTarget->GetCaptureKind() != CCaptureTarget::CaptureApplication ||
        m_state == IViewerCommandTarget::Stopped)
        return;
    platform::WindowTracker& windows = *m_services.pWindows;
    const platform::WindowId presented = m_services.pTarget->GetApplicationWindow();
    if (!windows.IsWindow(presented)) {
        StopPresenting(true);
        return;
    }
    // A pause the presenter asked for is left to the presenter.
    if (m_state == IViewerCommandTarget::Paused)
        return;
    const platform::WindowId front = windows.ActiveWindow();
    if (m_state == IViewerCommandTarget::Running) {
        const bool allowedChild = m_services.pOptions && m_services.pOptions->m_bIncludeChildWindows &&
                                  windows.ProcessId(activated) == windows.ProcessId(presented) &&
                                  windows.DescendsFrom(activated, presented);
        if (activated != presented && !allowedChild && (front == presented || front == activated)) {
            PausePresenting();
            m_state = IViewerCommandTarget::PausedByItself;
        }
    } else if (m_state == IViewerCommandTarget::PausedByItself && (activated == presented || front == presented)) {
        StartPresenting();
    }
}

// ---- Capture ----

bool CZephraView::CheckCaptureSize(bool& bChanged, bool bStartCheck) {
    bChanged = false;
    if (!m_services.pTarget)
        return false;
    CCaptureTarget& target = *m_services.pTarget;
    Rect area = target.GetArea();
    if (target.GetCaptureKind() == CCaptureTarget::CaptureApplication) {
        const platform::WindowId window = target.GetApplicationWindow();
        platform::WindowTracker* windows = m_services.pWindows;
        const bool presentable = windows && windows->IsWindow(window) && windows->IsVisible(window) &&
                                 !windows->IsMinimized(window) && (bStartCheck || IsInFront(window)) &&
                                 target.GetWindowRectOnMonitor(window, area);
        if (!bStartCheck)
            m_bLive = presentable;
        if (!presentable)
            return false;
        target.SetArea(area.left, area.top, area.right, area.bottom);
        area = target.GetArea();
    } else if (target.GetCaptureKind() == CCaptureTarget::CaptureFullScreen) {
        // The monitors are asked again only when they changed (StopIfMonitorsInvalid forgets the rectangle) or another
        // monitor became the source: a tick costs no query, whatever the screen shows.
        const platform::MonitorHandle source = target.GetSourceMonitor().GetHandle();
        if (source != m_sourceMonitorHandle || m_sourceMonitorRect.IsRectEmpty()) {
            target.GetSourceMonitorRect(m_sourceMonitorRect);
            m_sourceMonitorHandle = source;
        }
        area = m_sourceMonitorRect;
        // Setting the area checks it against the monitors (a query each): only a new area is set.
        if (!area.IsRectEmpty() && area != target.GetArea())
            target.SetArea(area.left, area.top, area.right, area.bottom);
    }
    if (area.Width() <= 0 || area.Height() <= 0)
        return false;
    CFODataModel* model = GetCurrentModel();
    const Rect form = model ? model->GetFormRect() : Rect();
    bChanged = form.Width() != area.Width() || form.Height() != area.Height();
    return true;
}

void CZephraView::ApplyAreaSize() {
    const Rect area = m_services.pTarget->GetArea();
    // A kept frame of another size no longer belongs to this area.
    if (m_frame.image.width() != area.Width() || m_frame.image.height() != area.Height())
        m_frame = {};
    if (CFODataModel* model = GetCurrentModel())
        model->SetFormRect(Rect(0, 0, area.Width(), area.Height()));
    ZoomToBetterView(-1);
    UpdateScrollSizes();
}

void CZephraView::OnTimer(int nId) {
    if (nId == CaptureTimerId && m_state == IViewerCommandTarget::Running) {
        // A presented window that is closed while it has the focus may leave no activation behind it.
        if (m_services.pTarget && m_services.pWindows &&
            m_services.pTarget->GetCaptureKind() == CCaptureTarget::CaptureApplication &&
            !m_services.pWindows->IsWindow(m_services.pTarget->GetApplicationWindow())) {
            StopPresenting(true);
            CFODrawView::OnTimer(nId);
            return;
        }
        platform::ScreenCapture::Changes changes =
            m_services.pCapture ? m_services.pCapture->TakeChanges() : platform::ScreenCapture::Changes{};
        m_bScreenMayHaveChanged = changes.all || !changes.rects.empty();
        bool bChanged = false;
        if (CheckCaptureSize(bChanged)) {
            if (bChanged)
                ApplyAreaSize();
            const std::optional<Point> position = m_services.pCursor ? m_services.pCursor->Position() : std::nullopt;
            const Point scroll = GetScrollPosition();
            AutoPanToCursor(position);
            std::vector<Rect> changed;
            const bool bWhole = CaptureChanges(std::move(changes), position, changed);
            NoteTick(!m_bScreenMayHaveChanged && !bChanged && !bWhole && changed.empty() &&
                     GetScrollPosition() == scroll);
            if (bChanged) {
                InvalidateAll(false, false);
            } else if (bWhole || GetScrollPosition() != scroll) {
                // A new picture under the whole page: the shapes on it stay as they are drawn (a scroll moves them
                // all, which the view sees for itself).
                const Size client = GetClientSize();
                InvalidateBackgroundRect(Rect(0, 0, client.cx, client.cy));
            } else {
                InvalidateChangedBackground(changed);
            }
        }
    }
    CFODrawView::OnTimer(nId);
}

void CZephraView::NoteTick(bool bStill) {
    if (!bStill) {
        m_nStillTicks = 0;
        LeaveIdle();
        return;
    }
    if (!m_bIdle && ++m_nStillTicks >= StillTicksBeforeIdle)
        EnterIdle();
}

void CZephraView::EnterIdle() {
    // Only when whatever can change tells it: the screen through the capture, the pointer (drawn, or followed by
    // the panning) through the cursor source.
    const int screen = m_services.pCapture ? m_services.pCapture->ChangeNotifierHandle() : -1;
    const int pointer = m_services.pCursor ? m_services.pCursor->MotionNotifierHandle() : -1;
    if (screen < 0 || (m_services.pCursor && pointer < 0))
        return;
    auto watch = [this](std::unique_ptr<QSocketNotifier>& notifier, int handle) {
        if (handle < 0) {
            notifier.reset();
            return;
        }
        if (!notifier || notifier->socket() != handle) {
            notifier = std::make_unique<QSocketNotifier>(handle, QSocketNotifier::Read);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, this, [this] {
                if (!m_bIdle)
                    return;
                LeaveIdle();
                OnTimer(CaptureTimerId);
            });
        }
        notifier->setEnabled(true);
    };
    watch(m_pScreenNotifier, screen);
    watch(m_pPointerNotifier, pointer);
    m_bIdle = true;
    // A slow tick still: a pointer warped by a program moves without motion events.
    KillViewTimer(CaptureTimerId);
    SetViewTimer(CaptureTimerId, IdleTickPeriod);
}

void CZephraView::LeaveIdle() {
    if (!m_bIdle)
        return;
    ResetIdle();
    if (m_state == IViewerCommandTarget::Running) {
        KillViewTimer(CaptureTimerId);
        SetViewTimer(CaptureTimerId, m_nTimerPeriod);
    }
}

void CZephraView::ResetIdle() {
    m_bIdle = false;
    m_nStillTicks = 0;
    for (QSocketNotifier* notifier : {m_pScreenNotifier.get(), m_pPointerNotifier.get()})
        if (notifier)
            notifier->setEnabled(false);
}

void CZephraView::CaptureWholeFrame(const Rect& area, const std::optional<Point>& position) {
    // Dropped first, so that the capture's memory has no other user and is written in place.
    m_frame = {};
    m_pointerMark = {};
    m_underPointer = QImage();
    m_frameArea = area;
    if (!m_services.pCapture)
        return;
    // What changed before this copy is in it.
    m_services.pCapture->TakeChanges();
    platform::ScreenCapture::Frame frame = m_services.pCapture->Capture(area);
    // A failed copy is tried whole again at the next tick.
    m_bWholeFrameNext = frame.IsNull();
    if (frame.IsNull())
        return;
    m_frame = std::move(frame);
    DrawPointer(PointerMarkFor(position));
}

bool CZephraView::CaptureChanges(platform::ScreenCapture::Changes changes, const std::optional<Point>& position,
                                 std::vector<Rect>& changed) {
    changed.clear();
    if (!m_services.pCapture || !m_services.pTarget)
        return false;
    platform::ScreenCapture& capture = *m_services.pCapture;
    const Rect area = m_services.pTarget->GetArea();
    if (changes.all || m_bWholeFrameNext || m_frame.IsNull() || area != m_frameArea) {
        CaptureWholeFrame(area, position);
        return true;
    }
    // Changes elsewhere on the screen (the audience monitor showing this page among them) cost nothing more.
    std::erase_if(changes.rects, [&](const Rect& r) {
        Rect inside;
        return !inside.IntersectRect(r, m_frame.area);
    });
    const PointerMark mark = PointerMarkFor(position);
    const bool bPointerChanged = !(mark == m_pointerMark);
    if (changes.rects.empty() && !bPointerChanged)
        return false;
    const PointerMark old = m_pointerMark;
    // The frame holds only the screen's pixels again before rows of it are copied anew.
    RestoreUnderPointer();
    if (!changes.rects.empty()) {
        std::vector<Rect> copied;
        platform::ScreenCapture::Frame frame = capture.CaptureParts(area, changes.rects, copied);
        if (frame.IsNull() || frame.area != m_frame.area ||
            std::find(copied.begin(), copied.end(), frame.area) != copied.end()) {
            // A whole frame (or a failed copy, whose rows are not to be trusted): the page is repainted whole.
            if (frame.IsNull() || frame.area != m_frame.area) {
                CaptureWholeFrame(area, position);
            } else {
                m_frame = std::move(frame);
                DrawPointer(PointerMarkFor(position));
            }
            return true;
        }
        m_frame = std::move(frame);
        for (Rect r : copied) {
            r.OffsetRect(-area.left, -area.top);
            changed.push_back(r);
        }
    }
    DrawPointer(mark);
    if (bPointerChanged) {
        // Frame pixels to page units: the frame lies at its offset in the area.
        for (Rect r : {old.rect, mark.rect}) {
            if (r.IsRectEmpty())
                continue;
            r.OffsetRect(m_frame.area.left - area.left, m_frame.area.top - area.top);
            changed.push_back(r);
        }
    }
    return false;
}

void CZephraView::InvalidateChangedBackground(const std::vector<Rect>& changed) {
    if (changed.empty())
        return;
    // A few rectangles one by one; many as their bounds, one composition instead of many small ones.
    constexpr size_t kMaxRects = 8;
    std::vector<Rect> page;
    if (changed.size() <= kMaxRects) {
        page = changed;
    } else {
        Rect bounds = changed.front();
        for (const Rect& r : changed)
            bounds = Rect(std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                          std::max(bounds.bottom, r.bottom));
        page.push_back(bounds);
    }
    for (const Rect& r : page) {
        Rect device = LogicalToDeviceRect(r);
        device.NormalizeRect();
        // Scaling blends a device pixel from its neighbours: the pixels next to the rectangle change too.
        device.InflateRect(2, 2);
        InvalidateBackgroundRect(device);
    }
}

CZephraView::PointerMark CZephraView::PointerMarkFor(const std::optional<Point>& position) {
    PointerMark mark;
    if (!m_services.pCursor || !m_services.pTarget || !position || m_frame.IsNull())
        return mark;
    const Rect& copied = m_frame.area;
    // The right and bottom edge count as outside.
    if (position->x < copied.left || position->y < copied.top || position->x >= copied.right ||
        position->y >= copied.bottom)
        return mark;
    const Point p(position->x - copied.left, position->y - copied.top);
    const int type = m_services.pTarget->GetPointerType();
    const QImage* picture = nullptr;
    Point hotspot;
    switch (type) {
    case CCaptureTarget::PointerCursor: {
        const uint32_t handle = m_services.pCursor->CurrentHandle();
        if (handle != m_cursor.handle || m_cursor.IsNull())
            m_cursor = m_services.pCursor->Current();
        picture = &m_cursor.image;
        hotspot = m_cursor.hotspot;
        break;
    }
    case CCaptureTarget::PointerHighlight:
        picture = &HighlightImage();
        hotspot = Point(HighlightBox / 2, HighlightBox / 2);
        break;
    case CCaptureTarget::PointerPicture:
        picture = &PictureImage();
        hotspot = Point(m_nPictureHotspot, m_nPictureHotspot);
        break;
    default:
        break;
    }
    if (!picture || picture->isNull())
        return mark;
    mark.type = type;
    mark.key = picture->cacheKey();
    mark.rect = Rect(Point(p.x - hotspot.x, p.y - hotspot.y), Size(picture->width(), picture->height()));
    return mark;
}

void CZephraView::DrawPointer(const PointerMark& mark) {
    m_pointerMark = mark;
    m_underPointer = QImage();
    if (m_frame.IsNull() || mark.rect.IsRectEmpty())
        return;
    QImage& image = m_frame.image;
    if (!m_underRect.IntersectRect(mark.rect, Rect(0, 0, image.width(), image.height())))
        return;
    m_underPointer = image.copy(m_underRect.left, m_underRect.top, m_underRect.Width(), m_underRect.Height());
    switch (mark.type) {
    case CCaptureTarget::PointerCursor:
        QPainter(&image).drawImage(mark.rect.left, mark.rect.top, m_cursor.image);
        break;
    case CCaptureTarget::PointerHighlight:
        DrawHighlightPointer(image, mark.rect.left, mark.rect.top);
        break;
    case CCaptureTarget::PointerPicture:
        QPainter(&image).drawImage(mark.rect.left, mark.rect.top, PictureImage());
        break;
    default:
        break;
    }
}

void CZephraView::RestoreUnderPointer() {
    if (m_underPointer.isNull() || m_frame.IsNull())
        return;
    QImage& image = m_frame.image;
    const Rect& r = m_underRect;
    if (r.right <= image.width() && r.bottom <= image.height() && m_underPointer.width() == r.Width() &&
        m_underPointer.height() == r.Height()) {
        for (int y = 0; y < r.Height(); ++y)
            std::memcpy(image.scanLine(r.top + y) + size_t(r.left) * 4, m_underPointer.constScanLine(y),
                        size_t(r.Width()) * 4);
    }
    m_underPointer = QImage();
    m_pointerMark = {};
}

const QImage& CZephraView::HighlightImage() {
    const COptions* options = m_services.pOptions;
    const int32_t type = options ? options->m_nHighlightType : 0;
    const int32_t size = ClampHighlightSize(options ? options->m_nHighlightSize : 64);
    const int32_t colour = int32_t(options ? options->m_crHighlight : 0x00FFFF);
    const int32_t opacity = std::clamp<int32_t>(options ? options->m_nHighlightOpacity : 25, 0, 100);
    const int32_t key[4] = {type, size, colour, opacity};
    if (!m_highlight.isNull() && std::equal(key, key + 4, m_highlightKey))
        return m_highlight;
    std::copy(key, key + 4, m_highlightKey);
    // The spot in the highlight colour at the highlight opacity (percent) on a transparent box: the frame shows
    // through it, dark or light.
    m_highlight = QImage(HighlightBox, HighlightBox, QImage::Format_ARGB32_Premultiplied);
    m_highlight.fill(Qt::transparent);
    const double s = size;
    const double full = HighlightBox;
    const int l = int((full - s) / 2), r = int((full + s) / 2);
    const int t2 = int((full - s / 2) / 2), b2 = int((full + s / 2) / 2);
    const QColor c(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, (opacity * 255 + 50) / 100);
    QPainter painter(&m_highlight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c);
    switch (type) {
    case 0:
        painter.drawEllipse(QRect(l, l, r - l, r - l));
        break;
    case 1:
        painter.drawEllipse(QRect(l, t2, r - l, b2 - t2));
        break;
    case 2:
        painter.drawRect(QRect(l, l, r - l, r - l));
        break;
    case 3:
        painter.drawRect(QRect(l, t2, r - l, b2 - t2));
        break;
    default:
        break;
    }
    return m_highlight;
}

void CZephraView::DrawHighlightPointer(QImage& image, int x, int y) {
    const QImage& highlight = HighlightImage();
    QPainter(&image).drawImage(x, y, highlight);
}

const QImage& CZephraView::PictureImage() {
    // A picture that could not be loaded is tried again at a draw once its path or its file (size, time) changed: a
    // file put in place later shows at once, and a damaged one is not decoded again at every draw.
    if (m_picture.isNull() && m_services.pOptions &&
        (!m_failedPicture || *m_failedPicture != StampOf(m_services.pOptions->m_strPointerFile)))
        RebuildPicturePointer();
    return m_picture;
}

CZephraView::PictureFileStamp CZephraView::StampOf(const QString& path) {
    const QFileInfo info(path);
    return {path, info.exists() ? info.size() : -1, info.lastModified()};
}

void CZephraView::RebuildPicturePointer() {
    m_picture = QImage();
    m_failedPicture.reset();
    if (!m_services.pOptions)
        return;
    // Taken before the try, so that a file changed during it counts as changed.
    m_failedPicture = StampOf(m_services.pOptions->m_strPointerFile);
    GuardedCall("CZephraView", "bCreateBitmapCursor", [&] {
        const int n = std::clamp<int32_t>(m_services.pOptions->m_nPointerSize, 32, 128);
        const QString path = m_services.pOptions->m_strPointerFile;
        m_nPictureHotspot = PictureHotspot(path, n);
        if (!QFileInfo(path).isFile())
            return;
        const QImage loaded(path);
        if (!loaded.isNull())
            m_picture = loaded.scaled(n, n, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    });
    if (!m_picture.isNull())
        m_failedPicture.reset();
}

void CZephraView::ApplyReloadedOptions() {
    if (m_state == IViewerCommandTarget::Running) {
        RebuildPicturePointer();
        ResetIdle();
        m_nTimerPeriod = TimerPeriodForFps(m_services.pOptions ? m_services.pOptions->m_nFramesPerSecond : 15);
        KillViewTimer(CaptureTimerId);
        SetViewTimer(CaptureTimerId, m_nTimerPeriod);
    }
    // In any state: the colour around the picture is the view background chosen in the preferences.
    if (m_currentModel && m_services.pOptions)
        if (CFOFormProperties* pProps = m_currentModel->GetFormProperties())
            pProps->SetAroundColor(m_services.pOptions->m_crViewBackground);
    InvalidateAll(false, false);
}

void CZephraView::UpdateBackBuffer() {
    GuardedCall("", "OnDraw", [this] { CFOMultiPageView::UpdateBackBuffer(); });
}

namespace {
// For the tests of what goes on while the user-interface thread is busy in a long redraw: while the file named by
// ORVANTA_TEST_HOLD_REDRAW exists (two minutes at most), a repaint of the view waits. Unset, nothing happens.
void HoldRedrawForTests() {
    static const QString strHoldFile = qEnvironmentVariable("ORVANTA_TEST_HOLD_REDRAW");
    if (strHoldFile.isEmpty())
        return;
    QElapsedTimer held;
    held.start();
    while (QFileInfo::exists(strHoldFile) && held.elapsed() < 120000)
        QThread::msleep(10);
}
} // namespace

void CZephraView::paintEvent(QPaintEvent* e) {
    HoldRedrawForTests();
    GuardedCall("", "OnDraw", [&] { CFOMultiPageView::paintEvent(e); });
}

void CZephraView::DrawBackground(platform::DeviceContext* pDC, const Rect& rect) {
    // Only the kept frame: the copy from the screen happens on the tick.
    if (m_frame.IsNull()) {
        CFODrawView::DrawBackground(pDC, rect);
        return;
    }
    const Rect& area = m_frameArea;
    const int x = m_frame.area.left - area.left;
    const int y = m_frame.area.top - area.top;
    // The page's colour only where the frame leaves some of the rectangle uncovered (no full-frame fill per frame).
    const Rect covered(x, y, x + m_frame.image.width(), y + m_frame.image.height());
    // The colour reaches one unit under the frame's edge, which the frame then covers where it draws.
    const QRect inner(covered.left + 1, covered.top + 1, covered.Width() - 2, covered.Height() - 2);
    Rect wanted = rect;
    wanted.NormalizeRect();
    for (const QRect& r : QRegion(wanted.left, wanted.top, wanted.Width(), wanted.Height()) - inner)
        FillBackground(pDC, Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
    // One block transfer, scaled by the view's mapping.
    pDC->StretchBlt(x, y, m_frame.image.width(), m_frame.image.height(), m_frame.image, 0, 0, m_frame.image.width(),
                    m_frame.image.height(), platform::SRCCOPY);
}

Rect CZephraView::OpaqueBackgroundRect() const {
    if (m_frame.IsNull())
        return Rect();
    const int x = m_frame.area.left - m_frameArea.left;
    const int y = m_frame.area.top - m_frameArea.top;
    Rect device = LogicalToDeviceRect(Rect(x, y, x + m_frame.image.width(), y + m_frame.image.height()));
    device.NormalizeRect();
    // Scaled, the frame's edge pixels may take part of the colour around it: only the pixels well inside count.
    device.DeflateRect(2, 2);
    return device.IsRectEmpty() ? Rect() : device;
}

// ---- Zoom and panning ----

void CZephraView::ZoomToBetterView(int32_t nZoomType) {
    const int32_t type = nZoomType == -1 ? m_zoomState : nZoomType;
    if (type == ZoomFitted) {
        ZoomToFitPage();
    } else if (type == ZoomActual) {
        ZoomTo(100.0, false);
    } else {
        int32_t monitorWidth = 0, monitorHeight = 0;
        if (m_services.pTarget)
            m_services.pTarget->GetViewerMonitorSize(monitorWidth, monitorHeight);
        const int32_t captureWidth = m_services.pTarget ? m_services.pTarget->GetArea().Width() : 0;
        // Nothing to keep when either width is unknown.
        if (monitorWidth > 0 && captureWidth > 0)
            ZoomTo(double(int(monitorWidth * m_dRelativeZoom / captureWidth * 100.0)), false);
    }
    UpdateScrollSizes();
}

void CZephraView::UpdateScrollSizes() {
    CFODataModel* model = GetCurrentModel();
    if (!model)
        return;
    const Rect form = model->GetFormRect();
    SetScrollSizes(0, Size(form.Width(), form.Height()), GetClientSize(), Size(10, 10));
    ApplyScale();
}

void CZephraView::OnZoomChanged(int nKind) {
    CFODrawView::OnZoomChanged(nKind);
    const double scale = GetZoomScale();
    if (nKind == 1) {
        m_zoomState = ZoomFitted;
    } else if (scale == 1.0) {
        m_zoomState = ZoomActual;
    } else {
        m_zoomState = ZoomOther;
        int32_t monitorWidth = 0, monitorHeight = 0;
        if (m_services.pTarget)
            m_services.pTarget->GetViewerMonitorSize(monitorWidth, monitorHeight);
        const int32_t captureWidth = m_services.pTarget ? m_services.pTarget->GetArea().Width() : 0;
        if (monitorWidth > 0 && captureWidth > 0)
            m_dRelativeZoom = captureWidth * scale / monitorWidth;
    }
    if (m_services.onZoomChanged)
        m_services.onZoomChanged(m_zoomState, int32_t(scale * 100.0));
}

void CZephraView::AutoPanToCursor(const std::optional<Point>& position) {
    if (m_zoomState == ZoomFitted || !m_services.pCursor || !m_services.pTarget)
        return;
    const Rect area = m_services.pTarget->GetArea();
    if (!position || position->x < area.left || position->y < area.top || position->x >= area.right ||
        position->y >= area.bottom)
        return;
    const double scale = GetZoomScale();
    const Point p(int((position->x - area.left) * scale), int((position->y - area.top) * scale));
    const Point scroll = GetScrollPosition();
    const Size client = GetClientSize();
    Point target = scroll;
    if (p.x > scroll.x + client.cx)
        target.x = scroll.x + (p.x - (scroll.x + client.cx));
    else if (p.x < scroll.x)
        target.x = p.x;
    if (p.y > scroll.y + client.cy)
        target.y = scroll.y + (p.y - (scroll.y + client.cy));
    else if (p.y < scroll.y)
        target.y = p.y;
    if (target.x != scroll.x || target.y != scroll.y)
        ScrollToDevicePosition(target, false);
}

// ---- Annotation ----

void CZephraView::ClearAllAnnotation() {
    const BufferHold hold(*this); // the selection's, the removal's and the whole view's repaints drawn once
    ClearSelection();
    if (CFODataModel* model = GetCurrentModel()) {
        model->ClearAll();
        model->ClearUndoRedo();
    }
    ClearInk();
    ResetMarkerCounters();
    InvalidateAll(false, false);
    // The marker cursor shows the restarted label.
    RefreshDrawStyle();
}

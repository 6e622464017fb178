// The viewer's command functions against a command target that records its calls, on two monitors as on the test
// display (1280x1024 at 0,0 and 1024x768 to its right) and windows a fake tracker knows; and the command message's
// dispatch with its argument blocks, including every way a block can be missing, foreign, wrongly sized or damaged.
#include "viewer/CViewerCommands.h"

#include "FakeViewerCommandTarget.h"
#include "platform/FixedScreenSource.h"
#include "platform/SharedBlock.h"
#include "shared/CCaptureTarget.h"
#include "shared/COptions.h"
#include "shared/ViewerCommandBlocks.h"
#include "support/FakeWindowTracker.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace ViewerChannel;
using platform::MonitorInfo;
using platform::Rect;
using test::FakeViewerCommandTarget;
using State = IViewerCommandTarget::PresentingState;

// The first monitor is the primary one with a taskbar-sized strip cut from its work area; SetUp
// passes it to SetMonitors first, so it is the source the capture areas below are checked against.
constexpr platform::MonitorHandle kPrimary = 401;
constexpr platform::MonitorHandle kSecond = 402;
const MonitorInfo kPrimaryInfo{kPrimary, Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 994), true};
// The audience monitor lies right of the primary. Its whole rect, 1280..2304 by 0..768, is what
// the first pane placement is measured from: right edge 2304 less 250 gives left 2054, 50 down
// from its top.
const MonitorInfo kSecondInfo{kSecond, Rect(1280, 0, 2304, 768), Rect(1280, 0, 2304, 768), false};
// A window handle that only the fake tracker knows; the application-window start accepts it, and
// any other handle is an unknown window.
constexpr platform::WindowId kAppWindow = 0x600001;

// A fixture with fixed screens, a fake window tracker and a capture target whose source is
// kPrimary and whose viewer monitor is kSecond; the shared `commands` object records into
// `target`.
class ViewerCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Blocks of a display of this process's own: test programs that run side by side never meet in a block.
        m_display = qgetenv("DISPLAY");
        qputenv("DISPLAY",
                QByteArray(":viewer-commands-test-") + QByteArray::number(QCoreApplication::applicationPid()));
        // Both fakes are installed before SetMonitors, which must see the two monitors to accept
        // them; TearDown uninstalls them in reverse order and restores DISPLAY.
        platform::ScreenSource::Install(&screens);
        platform::WindowTracker::Install(&windows);
        test::FakeWindow app;
        app.rect = Rect(100, 100, 700, 500);
        app.processId = 1; // another process than the test's
        windows.windows[kAppWindow] = app;
        ASSERT_TRUE(captureTarget.SetMonitors(kPrimary, kSecond));
    }
    void TearDown() override {
        platform::WindowTracker::Install(nullptr);
        platform::ScreenSource::Install(nullptr);
        qputenv("DISPLAY", m_display);
    }

    QByteArray m_display;

    platform::FixedScreenSource screens{{kPrimaryInfo, kSecondInfo}};
    test::FakeWindowTracker windows;
    CCaptureTarget captureTarget;
    COptions options;
    QTemporaryDir dataFolder;
    FakeViewerCommandTarget target;
    // Declared last, so the target, capture target, options and data folder it refers to are
    // already constructed when it is (members initialise in declaration order).
    CViewerCommands commands{target, captureTarget, options, dataFolder.path()};
};

// One command case: hasView, frameVisible and state are put into a fresh fake target, run issues
// the command, and result and calls are the expected return and the ordered list of calls the fake
// records.
struct CommandCase {
    const char* name;
    bool hasView;
    bool frameVisible;
    State state;
    std::function<int32_t(CViewerCommands&)> run;
    int32_t result;
    QStringList calls;
};

// Commands whose state does not allow them return 0 yet record no call, so the call list, not the
// result, shows what each state allows.
TEST_F(ViewerCommandsTest, EachCommandAsksTheViewOnlyWhatItsStateAllows) {
    const CommandCase cases[] = {
        {"stop", true, true, State::Running, [](auto& c) { return c.CmdStop(); }, 0, {"StopPresenting(0)"}},
        {"stop without view", false, true, State::Running, [](auto& c) { return c.CmdStop(); }, 0, {}},
        {"pause", true, true, State::Running, [](auto& c) { return c.CmdPause(); }, 0, {"PausePresenting"}},
        {"zoom in", true, true, State::Running, [](auto& c) { return c.CmdZoomIn(); }, 0, {"ZoomIn"}},
        {"zoom in while stopped", true, true, State::Stopped, [](auto& c) { return c.CmdZoomIn(); }, 0, {}},
        {"zoom in while hidden", true, false, State::Running, [](auto& c) { return c.CmdZoomIn(); }, 0, {}},
        {"zoom out while paused", true, true, State::Paused, [](auto& c) { return c.CmdZoomOut(); }, 0, {"ZoomOut"}},
        {"zoom fit 1",
         true,
         true,
         State::Running,
         [](auto& c) { return c.CmdSetZoomFit(1); },
         0,
         {"ZoomToActualSize", "UpdateScrollSizes"}},
        {"zoom fit 2",
         true,
         true,
         State::Running,
         [](auto& c) { return c.CmdSetZoomFit(2); },
         0,
         {"ZoomToFitPage", "UpdateScrollSizes"}},
        {"zoom fit 3 changes no zoom",
         true,
         true,
         State::Running,
         [](auto& c) { return c.CmdSetZoomFit(3); },
         0,
         {"UpdateScrollSizes"}},
        {"zoom fit without view", false, true, State::Running, [](auto& c) { return c.CmdSetZoomFit(1); }, 0, {}},
        {"clear",
         true,
         true,
         State::Running,
         [](auto& c) { return c.CmdClearAnnotation(); },
         0,
         {"ClearAllAnnotation"}},
        {"better view",
         true,
         true,
         State::Running,
         [](auto& c) { return c.CmdZoomToBetterView(-1); },
         0,
         {"ZoomToBetterView(-1)"}},
        {"exit",
         true,
         true,
         State::Running,
         [](auto& c) { return c.CmdExit(); },
         0,
         {"StopPresenting(0)", "CloseMainWindow"}},
        {"exit without view",
         false,
         false,
         State::Stopped,
         [](auto& c) { return c.CmdExit(); },
         0,
         {"CloseMainWindow"}},
        {"draw off", true, true, State::Running, [](auto& c) { return c.CmdDraw(false); }, 0, {"LeaveDrawMode"}},
        {"draw on while hidden",
         true,
         false,
         State::Stopped,
         [](auto& c) { return c.CmdDraw(true); },
         0,
         {"LeaveDrawMode"}},
        {"draw without view", false, true, State::Running, [](auto& c) { return c.CmdDraw(true); }, 0, {}},
        {"switch monitors",
         true,
         true,
         State::Running,
         [](auto& c) { return c.CmdSwitchToMonitor(kSecond, kPrimary); },
         0,
         {"PlaceFrameOnViewerMonitor", "StopIfMonitorsInvalid"}},
        {"switch to one monitor twice",
         true,
         true,
         State::Running,
         [](auto& c) { return c.CmdSwitchToMonitor(kPrimary, kPrimary); },
         0,
         {"StopIfMonitorsInvalid"}},
        {"switch monitors without view",
         false,
         false,
         State::Stopped,
         [](auto& c) { return c.CmdSwitchToMonitor(kSecond, kPrimary); },
         0,
         {"PlaceFrameOnViewerMonitor"}},
        {"area on the source monitor",
         false,
         false,
         State::Stopped,
         [](auto& c) { return c.CmdAreaChange(10, 10, 300, 200); },
         0,
         {}},
        {"area off the source monitor",
         true,
         true,
         State::Running,
         [](auto& c) { return c.CmdAreaChange(1300, 10, 1400, 200); },
         1,
         {"StopPresenting(0)"}},
        {"code 14", true, true, State::Running, [](auto& c) { return c.DispatchViewerCommand(14, 0); }, 0, {}},
        {"code beyond all",
         true,
         true,
         State::Running,
         [](auto& c) { return c.DispatchViewerCommand(0xFFFFFFFFu, 1); },
         0,
         {}},
        {"draw message 0",
         true,
         true,
         State::Running,
         [](auto& c) { return c.DispatchViewerCommand(CodeDraw, 0); },
         0,
         {"LeaveDrawMode"}},
        {"draw message 1 enables",
         true,
         true,
         State::Running,
         [](auto& c) { return c.DispatchViewerCommand(CodeDraw, 1); },
         0,
         {"EnterDrawMode(2054,50,2254,150)"}},
        {"draw message 2 clears",
         true,
         true,
         State::Running,
         [](auto& c) { return c.DispatchViewerCommand(CodeDraw, 2); },
         0,
         {"LeaveDrawMode"}},
        {"draw message of all bits clears",
         true,
         true,
         State::Running,
         [](auto& c) { return c.DispatchViewerCommand(CodeDraw, 0xFFFFFFFFu); },
         0,
         {"LeaveDrawMode"}},
        {"zoom fit message",
         true,
         true,
         State::Running,
         [](auto& c) { return c.DispatchViewerCommand(CodeSetZoomFit, 2); },
         0,
         {"ZoomToFitPage", "UpdateScrollSizes"}},
        {"better view message -1",
         true,
         true,
         State::Running,
         [](auto& c) { return c.DispatchViewerCommand(CodeZoomToBetterView, 0xFFFFFFFFu); },
         0,
         {"ZoomToBetterView(-1)"}},
    };
    // Each case gets its own fake target and CViewerCommands, so the recorded calls and the
    // first-annotation flag start afresh.
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeViewerCommandTarget fresh;
        fresh.hasView = c.hasView;
        fresh.frameVisible = c.frameVisible;
        fresh.state = c.state;
        CViewerCommands each(fresh, captureTarget, options, dataFolder.path());
        EXPECT_EQ(c.run(each), c.result);
        EXPECT_EQ(fresh.calls, c.calls);
        // The switch-monitor cases change the shared capture target's monitors; setting them back
        // keeps later cases checking areas against kPrimary.
        captureTarget.SetMonitors(kPrimary, kSecond);
    }
}

// Each case begins from a capture target holding an area start over `kept`, so a refused start is
// seen to leave kind and area as they were.
TEST_F(ViewerCommandsTest, StartValidatesTheTargetAndStoresOnlyAnAcceptedOne) {
    struct Case {
        const char* name;
        bool hasView;
        bool monitorsValid;
        int16_t kind;
        uint32_t window;
        Rect area;
        int32_t result;
        QStringList calls;
        CCaptureTarget::CaptureKind storedKind;
        Rect storedArea;
    };
    const Rect kept(10, 20, 30, 40);
    // Kinds 0, 1, 2 and 5 are tried: 0 stores the source monitor's whole rect (1280x1024, not its
    // 994-high work area), 1 and 5 need an area inside the source monitor with left below right, 2
    // needs a window the tracker knows. Every refusal answers 1 and calls StopPresenting(0).
    const Case cases[] = {
        {"no view reports failure", false, true, 0, 0, {}, 1, {}, CCaptureTarget::CaptureArea, kept},
        {"full screen ignores the coordinates",
         true,
         true,
         0,
         0,
         Rect(-5, -5, 99999, 3),
         0,
         {"StartPresenting"},
         CCaptureTarget::CaptureFullScreen,
         Rect(0, 0, 1280, 1024)},
        {"area",
         true,
         true,
         1,
         0,
         Rect(100, 50, 600, 400),
         0,
         {"StartPresenting"},
         CCaptureTarget::CaptureArea,
         Rect(100, 50, 600, 400)},
        {"area off the monitor",
         true,
         true,
         1,
         0,
         Rect(1200, 50, 1500, 400),
         1,
         {"StopPresenting(0)"},
         CCaptureTarget::CaptureArea,
         kept},
        {"kind 5 is an area start",
         true,
         true,
         5,
         0,
         Rect(100, 50, 600, 400),
         0,
         {"StartPresenting"},
         CCaptureTarget::CaptureArea,
         Rect(100, 50, 600, 400)},
        {"kind 5 needs a valid area",
         true,
         true,
         5,
         0,
         Rect(600, 50, 100, 400),
         1,
         {"StopPresenting(0)"},
         CCaptureTarget::CaptureArea,
         kept},
        {"application window",
         true,
         true,
         2,
         kAppWindow,
         {},
         0,
         {"StartPresenting"},
         CCaptureTarget::CaptureApplication,
         kept},
        {"unknown window", true, true, 2, 0x600099, {}, 1, {"StopPresenting(0)"}, CCaptureTarget::CaptureArea, kept},
        {"same monitor twice", true, false, 0, 0, {}, 1, {"StopPresenting(0)"}, CCaptureTarget::CaptureArea, kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCaptureTarget each;
        ASSERT_TRUE(each.SetMonitors(kPrimary, kSecond));
        ASSERT_TRUE(each.SetArea(kept.left, kept.top, kept.right, kept.bottom));
        each.SetCaptureKind(CCaptureTarget::CaptureArea);
        platform::FixedScreenSource oneMonitor({kPrimaryInfo});
        // With only the primary installed, the stored viewer monitor kSecond no longer exists, so
        // the two monitors no longer pass as valid.
        if (!c.monitorsValid)
            platform::ScreenSource::Install(&oneMonitor); // the viewer monitor was unplugged
        FakeViewerCommandTarget fresh;
        fresh.hasView = c.hasView;
        CViewerCommands start(fresh, each, options, dataFolder.path());
        EXPECT_EQ(start.CmdStart(c.kind, c.window, c.area.left, c.area.top, c.area.right, c.area.bottom), c.result);
        // Reinstalled before the expectations so that a failed one cannot leave the one-monitor
        // source installed for later cases.
        platform::ScreenSource::Install(&screens);
        EXPECT_EQ(fresh.calls, c.calls);
        EXPECT_EQ(each.GetCaptureKind(), c.storedKind);
        EXPECT_EQ(each.GetArea(), c.storedArea);
        // The window is stored only on success; every case but the application window passes 0, so
        // 0 is expected for all of them.
        EXPECT_EQ(each.GetApplicationWindow(), c.result == 0 ? c.window : 0u);
    }
}

// The first CmdDraw(true) places the pane at FirstPanePlacement of the audience monitor: for
// 1280..2304 by 0..768 that is (2054,50,2254,150); later ones enter draw mode without a placement.
TEST_F(ViewerCommandsTest, OnlyTheFirstAnnotationFloatsThePaneOnTheAudienceMonitor) {
    EXPECT_TRUE(commands.IsFirstAnnotation());
    commands.CmdDraw(true);
    commands.CmdDraw(true);
    EXPECT_FALSE(commands.IsFirstAnnotation());
    EXPECT_EQ(target.calls, QStringList({"EnterDrawMode(2054,50,2254,150)", "EnterDrawMode"}));
    // Below its right edge and its top, wherever the audience monitor sits.
    EXPECT_EQ(CViewerCommands::FirstPanePlacement(Rect(-1024, 300, 0, 1068)), Rect(-250, 350, -50, 450));
}

// Type 2 turns the capture target's pointer into a highlight without any call to the view; type 3
// asks the view to rebuild the picture pointer even when the path is empty.
TEST_F(ViewerCommandsTest, SetPointerKeepsTheSettingsInMemoryAndRebuildsOnlyAPicturePointer) {
    EXPECT_EQ(commands.CmdSetPointer(2, 40, 60, "/pictures/hand-0.png", 1, 90, 50, 0x00112233), 0);
    EXPECT_EQ(options.m_nPointerSize, 40);
    EXPECT_EQ(options.m_nPointerOpacity, 60);
    EXPECT_EQ(options.m_strPointerFile, "/pictures/hand-0.png");
    EXPECT_EQ(options.m_nHighlightType, 1);
    EXPECT_EQ(options.m_nHighlightSize, 90);
    // The one size argument, 90, fills both the highlight size and the highlight height.
    EXPECT_EQ(options.m_nHighlightHeight, 90);
    EXPECT_EQ(options.m_nHighlightOpacity, 50);
    EXPECT_EQ(options.m_crHighlight, 0x00112233u);
    EXPECT_EQ(captureTarget.GetPointerType(), CCaptureTarget::PointerHighlight);
    EXPECT_TRUE(target.calls.isEmpty());

    EXPECT_EQ(commands.CmdSetPointer(3, 40, 60, QString(), 1, 90, 50, 0), 0);
    EXPECT_TRUE(options.m_strPointerFile.isEmpty());
    EXPECT_EQ(target.calls, QStringList({"RebuildPicturePointer"}));
    EXPECT_FALSE(QFileInfo::exists(COptions::FilePath(dataFolder.path()))) << "the options are not saved";
}

// CmdReloadOptions reads the file from the data folder given at construction, so a file saved
// there before the call is what it loads.
TEST_F(ViewerCommandsTest, ReloadOptionsReadsTheFileAgainAndHandsItToTheView) {
    COptions saved;
    saved.m_nFramesPerSecond = 7;
    ASSERT_TRUE(saved.Save(dataFolder.path()));
    EXPECT_EQ(commands.CmdReloadOptions(), 0);
    EXPECT_EQ(options.m_nFramesPerSecond, 7);
    EXPECT_EQ(target.calls, QStringList({"ApplyReloadedOptions"}));
}

// The file brings what the preference sheet edits; the presenter's drawing settings, changed in the viewer's memory
// only, stay, and so do the pointer settings once a SetPointer brought them (before that the file's count).
TEST_F(ViewerCommandsTest, ReloadOptionsKeepsThePresentersPenAndThePointerLastSent) {
    COptions file;
    file.m_nFramesPerSecond = 7;
    file.m_crViewBackground = 0x00405060;
    file.m_bDrawOverShapes = 0;
    file.m_bSmallToolCursor = 1;
    file.m_bDigitalInk = 0;
    file.m_strPointerFile = "/pictures/from-the-file.png";
    file.m_nPointerSize = 48;
    file.m_crHighlight = 0x000000FF;
    ASSERT_TRUE(file.Save(dataFolder.path()));

    options.m_crDrawing = 0x00FF0000; // blue
    options.m_nLineWidth = 10;
    options.m_nDashStyle = 1;
    options.m_nArrowType = 2;
    options.m_nBrushKind = 3;
    options.m_nMarkerStyle = 2;
    options.m_nTextSize = 40;
    options.m_strFontName = "Serif";
    // Set in memory only, never sent by SetPointer, so the reload replaces it with the file's path
    // (checked below).
    options.m_strPointerFile = "/pictures/unsent.png";
    EXPECT_EQ(commands.CmdReloadOptions(), 0);
    const auto expectPen = [&] {
        EXPECT_EQ(options.m_crDrawing, 0x00FF0000u);
        EXPECT_EQ(options.m_nLineWidth, 10);
        EXPECT_EQ(options.m_nDashStyle, 1);
        EXPECT_EQ(options.m_nArrowType, 2);
        EXPECT_EQ(options.m_nBrushKind, 3);
        EXPECT_EQ(options.m_nMarkerStyle, 2);
        EXPECT_EQ(options.m_nTextSize, 40);
        EXPECT_EQ(options.m_strFontName, "Serif");
        EXPECT_EQ(options.m_nFramesPerSecond, 7);
        EXPECT_EQ(options.m_crViewBackground, 0x00405060u);
        EXPECT_EQ(options.m_bDrawOverShapes, 0);
        EXPECT_EQ(options.m_bSmallToolCursor, 1);
        EXPECT_EQ(options.m_bDigitalInk, 0);
    };
    expectPen();
    EXPECT_EQ(options.m_strPointerFile, "/pictures/from-the-file.png");
    EXPECT_EQ(options.m_nPointerSize, 48);

    // After a SetPointer the pointer and highlight values sent win over the file's; the loop
    // reloads twice so that keeping them is shown not to last for one reload only.
    ASSERT_EQ(commands.CmdSetPointer(3, 40, 60, "/pictures/hand-0.png", 1, 90, 50, 0x00112233), 0);
    for (int i = 0; i < 2; ++i) { // as often as the sheet closes
        EXPECT_EQ(commands.CmdReloadOptions(), 0);
        expectPen();
        EXPECT_EQ(options.m_strPointerFile, "/pictures/hand-0.png");
        EXPECT_EQ(options.m_nPointerSize, 40);
        EXPECT_EQ(options.m_nPointerOpacity, 60);
        EXPECT_EQ(options.m_nHighlightType, 1);
        EXPECT_EQ(options.m_nHighlightSize, 90);
        EXPECT_EQ(options.m_nHighlightHeight, 90);
        EXPECT_EQ(options.m_nHighlightOpacity, 50);
        EXPECT_EQ(options.m_crHighlight, 0x00112233u);
    }
}

// The ways a command's block can be unusable; each makes the command do nothing.
enum class Fault { Missing, WrongSize, OpenToOthers, ForeignOwner, Damaged };

// One block command: its code, block name and exact size, a record that passes, and a record of
// that size that must be refused; `damaged` is empty where no such record exists.
struct BlockCase {
    uint32_t code;
    const char* name;
    std::size_t size;
    std::vector<uint8_t> good;    // a sound record
    std::vector<uint8_t> damaged; // a record of the right size that is not sound
};

std::vector<BlockCase> BlockCases() {
    const auto start = EncodeStart({1, 0, 100, 50, 600, 400});
    // Kind 7 is none of the start kinds accepted above, so this record is refused though its size
    // is right.
    const auto badStart = EncodeStart({7, 0, 100, 50, 600, 400});
    const auto area = EncodeAreaChange({200, 100, 500, 300});
    // A bottom of 70000 makes the area record unsound while keeping its size.
    const auto badArea = EncodeAreaChange({200, 100, 500, 70000});
    const auto monitors = EncodeSwitchtoMonitor({kSecond, kPrimary});
    const auto pointer = *EncodeSetPointer({3, 32, 80, "/p.png", 2, 60, 40, 0xFF});
    auto badPointer = pointer;
    // Fills the whole path field, from its offset up to the highlight type's, with one nonzero
    // byte, so no zero byte remains in the path.
    std::fill(badPointer.begin() + SetPointerOffset::Path, badPointer.begin() + SetPointerOffset::HighlightType, 0x41);
    return {
        {CodeStart, StartBlockName, StartBlockSize, {start.begin(), start.end()}, {badStart.begin(), badStart.end()}},
        {CodeAreaChange,
         AreaChangeBlockName,
         AreaChangeBlockSize,
         {area.begin(), area.end()},
         {badArea.begin(), badArea.end()}},
        {CodeSwitchToMonitor,
         SwitchtoMonitorBlockName,
         SwitchtoMonitorBlockSize,
         {monitors.begin(), monitors.end()},
         {}},
        {CodeSetPointer,
         SetPointerBlockName,
         SetPointerBlockSize,
         {pointer.begin(), pointer.end()},
         {badPointer.begin(), badPointer.end()}},
    };
}

// Makes the block as the fault says; false when this fault cannot be made here (another owner needs root).
bool MakeBlock(platform::SharedBlock& block, const BlockCase& c, Fault fault) {
    // A missing block is made by making nothing; the test later checks that dispatch did not
    // create it either.
    if (fault == Fault::Missing)
        return true;
    const bool bWrongSize = fault == Fault::WrongSize;
    // The wrong size is one byte more than the command's block size.
    if (block.Create(BlockName(c.name), c.size + (bWrongSize ? 1 : 0)) != platform::SharedBlock::Result::Ok)
        return false;
    const std::vector<uint8_t>& bytes = fault == Fault::Damaged ? c.damaged : c.good;
    block.Write(0, bytes.data(), bytes.size());
    if (fault != Fault::OpenToOthers && fault != Fault::ForeignOwner)
        return true;
    // The permission and owner faults reopen the block by its system name to change its mode or
    // owner after the record is written.
    const int fd = ::shm_open(platform::SharedBlock::SystemName(BlockName(c.name)).c_str(), O_RDWR, 0);
    bool bDone = fd >= 0;
    if (bDone && fault == Fault::OpenToOthers)
        bDone = ::fchmod(fd, 0666) == 0;
    if (bDone && fault == Fault::ForeignOwner)
        bDone = ::geteuid() == 0 && ::fchown(fd, 65534, 65534) == 0;
    if (fd >= 0)
        ::close(fd);
    return bDone;
}

// For every block command and every fault, dispatch must answer 1, call nothing on the view and
// leave the capture target and the pointer file untouched.
TEST_F(ViewerCommandsTest, ABlockCommandRunsOnlyWithItsOwnSoundBlockAndNeverCreatesOne) {
    for (const BlockCase& c : BlockCases()) {
        SCOPED_TRACE(c.name);
        for (Fault fault :
             {Fault::Missing, Fault::WrongSize, Fault::OpenToOthers, Fault::ForeignOwner, Fault::Damaged}) {
            SCOPED_TRACE(static_cast<int>(fault));
            if (fault == Fault::Damaged && c.damaged.empty())
                continue; // any two handles are a sound record; SwitchtoMonitor validates them itself
            platform::SharedBlock block;
            if (!MakeBlock(block, c, fault)) {
                ASSERT_EQ(fault, Fault::ForeignOwner) << "could not make the block";
                continue; // not root: no block of another owner can be made
            }
            // A fresh capture target whose area is null and whose pointer is the cursor, so any
            // change a refused block made would show.
            CCaptureTarget each;
            ASSERT_TRUE(each.SetMonitors(kPrimary, kSecond));
            FakeViewerCommandTarget fresh;
            CViewerCommands dispatch(fresh, each, options, dataFolder.path());
            const QString fileBefore = options.m_strPointerFile;
            // The argument is 0 because a block command takes its arguments from its block.
            EXPECT_EQ(dispatch.DispatchViewerCommand(c.code, 0), 1);
            EXPECT_TRUE(fresh.calls.isEmpty()) << fresh.calls.join(' ').toStdString();
            EXPECT_EQ(each.GetSourceMonitor().GetHandle(), kPrimary);
            EXPECT_TRUE(each.GetArea().IsRectNull());
            EXPECT_EQ(each.GetPointerType(), CCaptureTarget::PointerCursor);
            EXPECT_EQ(options.m_strPointerFile, fileBefore);
            if (fault == Fault::Missing) {
                platform::SharedBlock probe;
                // A missing block must stay missing: dispatch opens blocks but never creates them.
                EXPECT_EQ(probe.Open(BlockName(c.name), c.size), platform::SharedBlock::Result::NotFound);
            }
        }
    }
}

// All four commands run against the shared capture target in turn, so the checks after the loop
// see their combined effect.
TEST_F(ViewerCommandsTest, ABlockCommandTakesItsArgumentsFromItsBlock) {
    const std::vector<BlockCase> cases = BlockCases();
    // Expected calls in the order of BlockCases: start, area change (no call), monitor switch,
    // pointer of type 3.
    const QStringList expectedCalls[] = {
        {"StartPresenting"}, {}, {"PlaceFrameOnViewerMonitor", "StopIfMonitorsInvalid"}, {"RebuildPicturePointer"}};
    // The order matters: the area change comes before the switch, while kPrimary is the source, so
    // 200..500 lies on it; the switch then makes kSecond the source.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const BlockCase& c = cases[i];
        SCOPED_TRACE(c.name);
        platform::SharedBlock block;
        ASSERT_EQ(block.Create(BlockName(c.name), c.size), platform::SharedBlock::Result::Ok);
        block.Write(0, c.good.data(), c.good.size());
        FakeViewerCommandTarget fresh;
        CViewerCommands dispatch(fresh, captureTarget, options, dataFolder.path());
        EXPECT_EQ(dispatch.DispatchViewerCommand(c.code, 0), 0);
        EXPECT_EQ(fresh.calls, expectedCalls[i]);
    }
    EXPECT_EQ(captureTarget.GetSourceMonitor().GetHandle(), kSecond);
    // The area change's rect replaces the start's (100,50,600,400) because it runs later.
    EXPECT_EQ(captureTarget.GetArea(), Rect(200, 100, 500, 300));
    EXPECT_EQ(captureTarget.GetPointerType(), CCaptureTarget::PointerPicture);
    EXPECT_EQ(options.m_strPointerFile, "/p.png");
    EXPECT_EQ(options.m_nHighlightType, 2);
}

} // namespace

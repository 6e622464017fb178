// The main dialog's window-free rules: start-up placement on the monitor the window is on, the share prompt's
// counters, the escaped status text, the share links and the audience-monitor entries.
#include "controller/ControlDlgRules.h"
#include "shared/COptions.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

// One start-up placement case: the rectangle remembered for the dialog (an empty Rect when nothing
// was remembered), the monitor it is placed on, and the top-left corner PlaceDialog must return
// for a 400x300 dialog.
struct PlacementCase {
    const char* name;
    Rect floating;
    Rect monitor;
    Point expected;
};

// Runs KeepsTheDialogOnItsMonitor once for each PlacementCase in the instantiation below.
class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, KeepsTheDialogOnItsMonitor) {
    const PlacementCase& c = GetParam();
    const Point at = ControlDlg::PlaceDialog(c.floating, c.monitor, Size(400, 300));
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
}

// Rects here are given as left, top, right, bottom. kFirst is a 1280x1024 monitor at the origin,
// and kSecond is a 1024x768 monitor right of it, as on the test display.
const Rect kFirst(0, 0, 1280, 1024);
const Rect kSecond(1280, 0, 2304, 768);

// Worked numbers for a 400x300 dialog: with nothing remembered it is centred at the top, so
// (1280-400)/2 = 440 and 1280+(1024-400)/2 = 1592. A dialog past the right edge is pulled in to
// 2304-400 = 1904 and 768-300 = 468. A dialog left of its monitor is moved to that monitor's left
// edge, even left of zero. A remembered rectangle 2100 wide, larger than the monitor, lands at the
// monitor's top-left corner. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(PlacementCase{"NothingRemembered", Rect(), kFirst, Point(440, 0)},
                      PlacementCase{"NothingRememberedSecondMonitor", Rect(), kSecond, Point(1592, 0)},
                      PlacementCase{"InsideStays", Rect(100, 200, 500, 500), kFirst, Point(100, 200)},
                      // A dialog remembered on the second monitor stays there.
                      PlacementCase{"OnSecondMonitorStays", Rect(1500, 100, 1900, 400), kSecond, Point(1500, 100)},
                      PlacementCase{"PastTheRightEdge", Rect(2200, 600, 2600, 900), kSecond, Point(1904, 468)},
                      PlacementCase{"LeftOfTheMonitor", Rect(-50, -20, 350, 280), kFirst, Point(0, 0)},
                      PlacementCase{"LeftOfMonitorLeftOfZero", Rect(-1400, 10, -1000, 310),
                                    Rect(-1280, 0, 0, 1024), Point(-1280, 10)},
                      PlacementCase{"LargerThanTheMonitor", Rect(1300, 50, 3400, 900), kSecond, Point(1280, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// The edges the main dialog docks at: only those beyond which no monitor lies, on the monitor nearest to the dialog.
TEST(AllowedEdges, OnlyTheOuterEdgesOfTheScreen) {
    // Builds a MonitorInfo whose work area equals its rectangle. The handle comes from the
    // rectangle, so each monitor here gets a different handle, e.g. 1 for kFirst and 1280*7+0+1 =
    // 8961 for kSecond.
    const auto monitor = [](const Rect& rect, bool primary = false) {
        platform::MonitorInfo info;
        info.handle = platform::MonitorHandle(rect.left * 7 + rect.top + 1);
        info.rect = info.workArea = rect;
        info.primary = primary;
        return info;
    };
    const std::vector<platform::MonitorInfo> one{monitor(kFirst, true)};
    // The test display's layout: the primary monitor left, a shorter one right of it.
    const std::vector<platform::MonitorInfo> two{monitor(kSecond), monitor(kFirst, true)};
    // Three in a row, the primary in the middle, one left of 0; and two stacked (no neighbour at a side).
    const std::vector<platform::MonitorInfo> three{monitor(Rect(-1024, 100, 0, 868)), monitor(kFirst, true),
                                                   monitor(kSecond)};
    // The lower monitor starts at y 1024, the bottom of kFirst, so the two share a horizontal
    // border and neither has a neighbour at its sides.
    const std::vector<platform::MonitorInfo> stacked{monitor(kFirst, true), monitor(Rect(0, 1024, 1024, 1792))};
    struct Case {
        const char* name;
        const std::vector<platform::MonitorInfo>* monitors;
        Rect dialog;
        bool left, top, right, bottom;
    };
    // The nearest monitor decides the case. A dialog from 1200 to 1600 has 80 pixels on kFirst and
    // 320 on kSecond, so it counts as on the right monitor. A dialog below kSecond's bottom (768)
    // still belongs to it. A dialog ending at 1279 or 1023 is still on the upper or left monitor,
    // whose inner edge stays barred. With no monitors, every edge is allowed.
    const Case cases[] = {
        {"one monitor", &one, Rect(100, 100, 500, 300), true, true, true, true},
        {"left of two", &two, Rect(100, 100, 500, 300), true, true, false, true},
        {"left of two, at its inner edge", &two, Rect(1000, 100, 1279, 300), true, true, false, true},
        {"right of two", &two, Rect(1500, 100, 1900, 300), false, true, true, true},
        {"right of two, mostly on it", &two, Rect(1200, 100, 1600, 300), false, true, true, true},
        {"right of two, below its bottom", &two, Rect(1500, 900, 1900, 1000), false, true, true, true},
        {"first of three", &three, Rect(-900, 200, -500, 400), true, true, false, true},
        {"middle of three", &three, Rect(100, 100, 500, 300), false, true, false, true},
        {"last of three", &three, Rect(1500, 100, 1900, 300), false, true, true, true},
        {"upper of two stacked", &stacked, Rect(100, 100, 500, 300), true, true, true, false},
        {"upper of two stacked, at its inner edge", &stacked, Rect(100, 900, 500, 1023), true, true, true, false},
        {"lower of two stacked", &stacked, Rect(100, 1200, 500, 1400), true, false, true, true},
        {"no monitors", nullptr, Rect(100, 100, 500, 300), true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null monitor list stands for an empty vector.
        const CDeskBarDlg::Edges allowed =
            ControlDlg::AllowedEdges(c.monitors ? *c.monitors : std::vector<platform::MonitorInfo>(), c.dialog);
        EXPECT_EQ(allowed.left, c.left);
        EXPECT_EQ(allowed.top, c.top);
        EXPECT_EQ(allowed.right, c.right);
        EXPECT_EQ(allowed.bottom, c.bottom);
    }
}

// The windows are listed topmost first. AudienceViewOver returns the id of the first window of the
// viewer's class whose rectangle covers the whole monitor, or 0 when there is none. Windows of
// another class are skipped, not taken as covering, so the player above the view still yields 7.
TEST(AudienceView, TheTopmostViewerWindowCoveringTheWholeMonitor) {
    const QString viewer = QStringLiteral("ORVViewer");
    const ControlDlg::ListedWindow view{7, kSecond, viewer};
    const ControlDlg::ListedWindow bigView{8, Rect(1000, -20, 2400, 800), viewer};
    const ControlDlg::ListedWindow pane{9, Rect(2000, 50, 2200, 150), viewer};
    const ControlDlg::ListedWindow player{10, kSecond, QStringLiteral("player")};
    const ControlDlg::ListedWindow presenting{11, kFirst, viewer};
    struct Case {
        const char* name;
        std::vector<ControlDlg::ListedWindow> windows;
        Rect monitor;
        platform::WindowId expected;
    };
    const Case cases[] = {
        {"the view alone", {view}, kSecond, 7},
        {"below the drawing pane", {pane, view}, kSecond, 7},
        {"larger than the monitor", {bigView}, kSecond, 8},
        {"another program's full-screen window above it", {player, view}, kSecond, 7},
        {"only another program's", {player}, kSecond, 0},
        {"only a part of the monitor", {pane}, kSecond, 0},
        {"over the other monitor", {presenting}, kSecond, 0},
        {"the topmost of two", {bigView, view}, kSecond, 8},
        {"no windows", {}, kSecond, 0},
        {"no monitor", {view}, Rect(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ControlDlg::AudienceViewOver(c.windows, c.monitor, viewer), c.expected);
    }
    // An empty viewer class matches no window, so the result is 0.
    EXPECT_EQ(ControlDlg::AudienceViewOver({view}, kSecond, QString()), 0u);
}

// AdvanceSharePrompt counts one exit per call. With 5 exits counted, the next call makes 6 and
// returns false, and the one after prompts, resetting the count to 0 and raising m_nSharePrompts
// to 1.
TEST(SharePrompt, ComesAfterGrowingRunsOfExitsAtMostTenTimesAndNeverAfterAShare) {
    COptions options;
    options.m_nExitsSincePrompt = 5;
    EXPECT_FALSE(ControlDlg::AdvanceSharePrompt(options));
    EXPECT_EQ(options.m_nExitsSincePrompt, 6);
    EXPECT_TRUE(ControlDlg::AdvanceSharePrompt(options));
    EXPECT_EQ(options.m_nExitsSincePrompt, 0);
    EXPECT_EQ(options.m_nSharePrompts, 1);

    // The second prompt comes on the 12th exit after the first.
    int exits = 0;
    // Counts the calls that return false; the call that prompts is not counted, hence the +1
    // below.
    while (!ControlDlg::AdvanceSharePrompt(options))
        ++exits;
    EXPECT_EQ(exits + 1, 12);

    // Once MaxSharePrompts prompts have been shown, a call neither prompts nor changes the exit
    // count, even at 1000.
    options.m_nSharePrompts = ControlDlg::MaxSharePrompts;
    options.m_nExitsSincePrompt = 1000;
    EXPECT_FALSE(ControlDlg::AdvanceSharePrompt(options));
    EXPECT_EQ(options.m_nExitsSincePrompt, 1000) << "nothing counts any more";

    // m_bSharePromptDone set after a share stops the prompts even with the prompt count back at 0.
    options.m_nSharePrompts = 0;
    options.m_bSharePromptDone = 1;
    EXPECT_FALSE(ControlDlg::AdvanceSharePrompt(options));
}

// The label is wrapped in bold, and the window title is HTML-escaped (<, >, &), so markup in
// another program's title shows as plain text.
TEST(StatusText, TitlesOfOtherProgramsAreShownAsText) {
    const QString markup = ControlDlg::StatusMarkup("Select Window:  ", "<b>x</b> & <img src=a>");
    EXPECT_EQ(markup, "<b>Select Window:  </b>&lt;b&gt;x&lt;/b&gt; &amp; &lt;img src=a&gt;");
}

// Command 32024 gives a forward link carrying the home page as url, a non-empty title and pubid.
// Command 32025 gives a mailto link with no recipient whose decoded body holds the home page. Ids
// without a share link, such as 32022, 32033 and 0, give an empty QUrl.
TEST(ShareLinks, NetworksEmailAndUnknownIds) {
    const QUrl twitter = ControlDlg::ShareLink(32024);
    EXPECT_TRUE(twitter.path().endsWith("/oexchange/0.8/forward/twitter/offer"));
    const QUrlQuery query(twitter);
    EXPECT_EQ(query.queryItemValue("url"), ControlDlg::HomePage().toString());
    EXPECT_FALSE(query.queryItemValue("title").isEmpty());
    EXPECT_FALSE(query.queryItemValue("pubid").isEmpty());
    EXPECT_TRUE(ControlDlg::ShareLink(32026).path().contains("/google_plusone_share/"));

    const QUrl mail = ControlDlg::ShareLink(32025);
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_TRUE(mail.path().isEmpty()) << "no recipient";
    EXPECT_TRUE(QUrlQuery(mail).queryItemValue("body", QUrl::FullyDecoded).contains(ControlDlg::HomePage().toString()));

    for (const unsigned id : {32022u, 32033u, 0u})
        EXPECT_TRUE(ControlDlg::ShareLink(id).isEmpty()) << id;
}

// Each initialiser is handle, rect, work area (left empty here) and primary. The entry for the
// source monitor is dropped and the primary monitor's entry comes first, though it is listed
// second. The external monitors are numbered from 1: with handle 2 as the source, handle 3 is
// "External Monitor 1", and with the primary as the source, the two externals are numbered 1 and
// 2.
TEST(AudienceMonitors, SkipTheSourceAndCountExternalMonitorsOnly) {
    const std::vector<platform::MonitorInfo> monitors = {
        {3, Rect(2304, 0, 3328, 768), {}, false},
        {1, Rect(0, 0, 1280, 1024), {}, true},
        {2, Rect(1280, 0, 2304, 768), {}, false},
    };
    auto entries = ControlDlg::AudienceMonitors(monitors, 2);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].handle, 1u);
    EXPECT_EQ(entries[0].text, "Primary Monitor");
    EXPECT_EQ(entries[1].handle, 3u);
    EXPECT_EQ(entries[1].text, "External Monitor 1");

    entries = ControlDlg::AudienceMonitors(monitors, 1);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "External Monitor 1");
    EXPECT_EQ(entries[1].text, "External Monitor 2");
}

} // namespace

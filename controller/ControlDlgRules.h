// The main dialog's rules that need no window: where the dialog is placed at start-up, when the share prompt
// comes, the status text, the share links and the entries of the audience-monitor chooser.
#pragma once

#include "controller/CDeskBarDlg.h"
#include "platform/Geometry.h"
#include "platform/ScreenSource.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <vector>

class COptions;

namespace ControlDlg {

// The dialog's position at start-up. floating: the remembered window rectangle (no width: nothing remembered);
// monitor: the monitor the window is on; dialogSize: the dialog's size now. Nothing remembered: centred horizontally
// at the monitor's top. Else the remembered rectangle is kept inside that monitor, in the monitor's own coordinates
// (so a dialog remembered on a monitor right of or below the first stays there).
platform::Point PlaceDialog(const platform::Rect& floating, const platform::Rect& monitor,
                            const platform::Size& dialogSize);

// The edges at which the main dialog may dock, on the monitor nearest to the place: an edge beyond which another
// monitor lies, beside it or above or below it, is an edge between two monitors (a bar docked or hidden there would
// lie on both), so only the outer edges are allowed; with one monitor all four are.
CDeskBarDlg::Edges AllowedEdges(const std::vector<platform::MonitorInfo>& monitors, const platform::Rect& place);

// A window the window manager lists, as the main dialog judges what covers its monitor.
struct ListedWindow {
    platform::WindowId id = 0;
    platform::Rect rect;
    QString program; // the file name of the program the window's process runs
};

// The audience view over the monitor: of the shown windows (topmost first), the first of the viewer program (its file
// name) that covers the whole monitor; 0 when none does. The viewer's full-screen window lies in a layer of its own
// above the windows the window manager keeps on top, so the bar on that monitor must be stacked with it.
platform::WindowId AudienceViewOver(const std::vector<ListedWindow>& windows, const platform::Rect& monitor,
                                    const QString& viewerProgram);

// The share prompt's counters at one exit: true when the prompt is to be shown now (the counters are already
// advanced for it). Never after a share, never more than ten times; the n-th prompt comes after (n + 1) * 5 exits
// that only counted.
bool AdvanceSharePrompt(COptions& options);
constexpr int32_t MaxSharePrompts = 10;

// Window titles of other programs are cut to this many characters before they are shown.
constexpr int MaxTitleLength = 255;

// The status pane's rich text: the bold label and the description, both plain texts (escaped here).
QString StatusMarkup(const QString& label, const QString& description);

// The link a share command (32023-32032) opens; an empty URL for another id.
QUrl ShareLink(unsigned command);
// The product's web page.
QUrl HomePage();

// An entry of the audience-monitor chooser: the monitor and its text.
struct MonitorEntry {
    platform::MonitorHandle handle = 0;
    QString text;
};
// Every monitor but the source, left to right: "Primary Monitor" for the primary one, "External Monitor n" for the
// others, counted from 1 among the external ones only.
std::vector<MonitorEntry> AudienceMonitors(std::vector<platform::MonitorInfo> monitors,
                                           platform::MonitorHandle source);

} // namespace ControlDlg

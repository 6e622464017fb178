/*
 * Holds the main dialog's window-free logic: start-up placement, finding an audience view that
 * covers a monitor, choosing dockable edges, counting exits for the share prompt, building status
 * markup and share links, and naming audience monitors. The functions keep no state of their own.
 * AdvanceSharePrompt changes only the options passed to it, and the links are built from fixed
 * strings in this file.
 */
#include "controller/ControlDlgRules.h"

#include "shared/COptions.h"
#include "text/StringTable.h"

#include <QUrlQuery>

#include <algorithm>

namespace ControlDlg {

namespace {
const QString kHomePage = QStringLiteral("https://www.orvanta.org/");
// The sharing service's forward endpoint and our account there.
const QString kShareService = QStringLiteral("https://share.orvanta.org");
const QString kShareAccount = QStringLiteral("orvanta");
const QString kShareTitle = QStringLiteral("Orvanta - present a part of your screen on a second monitor");
// Returns the string-table entry, or the fallback when the table gives an empty string.
QString TextOr(unsigned number, const QString& fallback) {
    const QString text = GetString(number);
    return text.isEmpty() ? fallback : text;
}
} // namespace

platform::Point PlaceDialog(const platform::Rect& floating, const platform::Rect& monitor,
                            const platform::Size& dialogSize) {
    // A width of zero or less counts as nothing remembered; e.g. a 1920-wide monitor at left 0 and
    // a 400-wide dialog give x 760.
    if (floating.Width() <= 0)
        return platform::Point(monitor.left + (monitor.Width() - dialogSize.cx) / 2, monitor.top);
    const int32_t width = floating.Width();
    const int32_t height = floating.Height();
    // A rectangle larger than the monitor keeps its top-left corner on it.
    const int32_t left = std::max(monitor.left, std::min(floating.left, monitor.right - width));
    const int32_t top = std::max(monitor.top, std::min(floating.top, monitor.bottom - height));
    return platform::Point(left, top);
}

platform::WindowId AudienceViewOver(const std::vector<ListedWindow>& windows, const platform::Rect& monitor,
                                    const QString& viewerProgram) {
    // An empty monitor rectangle or an empty viewer name finds nothing.
    if (monitor.IsRectEmpty() || viewerProgram.isEmpty())
        return 0;
    for (const ListedWindow& window : windows) {
        platform::Rect covered;
        // The intersection must equal the monitor exactly, so a window that covers it only partly
        // is skipped.
        if (window.program == viewerProgram && covered.IntersectRect(window.rect, monitor) && covered == monitor)
            return window.id;
    }
    return 0;
}

CDeskBarDlg::Edges AllowedEdges(const std::vector<platform::MonitorInfo>& monitors, const platform::Rect& place) {
    CDeskBarDlg::Edges allowed;
    const int nearest = platform::ScreenSource::NearestIndex(monitors, place);
    // With no nearest monitor, the default-constructed Edges is returned unchanged.
    if (nearest < 0)
        return allowed;
    const platform::Rect& monitor = monitors[size_t(nearest)].rect;
    // An edge is allowed only when NeighbourIndex finds no monitor beyond it.
    const auto outer = [&](int nEdge) { return CDeskBarDlg::NeighbourIndex(monitors, monitor, nEdge) < 0; };
    allowed.left = outer(CDeskBarDlg::EdgeLeft);
    allowed.top = outer(CDeskBarDlg::EdgeTop);
    allowed.right = outer(CDeskBarDlg::EdgeRight);
    allowed.bottom = outer(CDeskBarDlg::EdgeBottom);
    return allowed;
}

bool AdvanceSharePrompt(COptions& options) {
    // Once a share is done, or MaxSharePrompts prompts have been shown, the counters no longer
    // change.
    if (options.m_bSharePromptDone || options.m_nSharePrompts >= MaxSharePrompts)
        return false;
    // Counting shown prompts from 0, prompt n needs more than (n + 1) * 5 counted exits. Before
    // the first prompt, exits 1 to 6 only count, and the 7th shows the prompt and resets the
    // count.
    if (options.m_nExitsSincePrompt > (options.m_nSharePrompts + 1) * 5) {
        ++options.m_nSharePrompts;
        options.m_nExitsSincePrompt = 0;
        return true;
    }
    ++options.m_nExitsSincePrompt;
    return false;
}

QString StatusMarkup(const QString& label, const QString& description) {
    // Both parts are HTML-escaped, so markup characters in them appear as plain text.
    return QStringLiteral("<b>%1</b>%2").arg(label.toHtmlEscaped(), description.toHtmlEscaped());
}

QUrl ShareLink(unsigned command) {
    // The mail command gets a mailto link with a subject and a body that ends in the home page
    // address.
    if (command == 32025) {
        QUrl mail(QStringLiteral("mailto:"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("subject"),
                           QStringLiteral("A new tool to make it easier for you to present screen content"));
        query.addQueryItem(QStringLiteral("body"),
                           QStringLiteral("I present my screen with Orvanta: the audience sees one monitor while I "
                                          "keep working on the other. Have a look: ") +
                               kHomePage);
        mail.setQuery(query);
        return mail;
    }
    // The table is indexed by command minus 32023. The mail command's slot is null because that
    // command returns earlier.
    static const char* const kNetworks[] = {"facebook", "twitter",     nullptr,    "google_plusone_share",
                                            "tumblr",   "myspace",     "stumbleupon", "linkedin",
                                            "pinterest", "digg"};
    // The range check runs before indexing, so the index stays in bounds; an id out of range or
    // with a null slot gives an empty URL.
    if (command < 32023 || command > 32032 || !kNetworks[command - 32023])
        return QUrl();
    // The network's name goes into the forward path, and the page, title and account go into the
    // query.
    QUrl link(kShareService +
              QStringLiteral("/oexchange/0.8/forward/%1/offer").arg(QLatin1String(kNetworks[command - 32023])));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("url"), kHomePage);
    query.addQueryItem(QStringLiteral("title"), kShareTitle);
    query.addQueryItem(QStringLiteral("pubid"), kShareAccount);
    link.setQuery(query);
    return link;
}

QUrl HomePage() {
    return QUrl(kHomePage);
}

std::vector<MonitorEntry> AudienceMonitors(std::vector<platform::MonitorInfo> monitors,
                                           platform::MonitorHandle source) {
    // The stable sort keeps monitors that share a left edge in their given order.
    std::stable_sort(monitors.begin(), monitors.end(),
                     [](const platform::MonitorInfo& a, const platform::MonitorInfo& b) {
                         return a.rect.left < b.rect.left;
                     });
    std::vector<MonitorEntry> entries;
    // Only non-primary monitors advance this count; e.g. with the fallback texts, monitors at x 0
    // (primary), 1920 (source) and 3840 give "Primary Monitor" and "External Monitor 1".
    int external = 0;
    for (const platform::MonitorInfo& monitor : monitors) {
        if (monitor.handle == source)
            continue;
        QString text;
        if (monitor.primary) {
            text = TextOr(912, QStringLiteral("Primary Monitor"));
        } else {
            ++external;
            text = FormatText(TextOr(919, QStringLiteral("External Monitor %d")), {QString::number(external)});
        }
        entries.push_back({monitor.handle, text});
    }
    return entries;
}

} // namespace ControlDlg

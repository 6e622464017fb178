/*
 * Fills a menu with one checkable item per capturable window, placed directly after a placeholder
 * action. RebuildWindowItems first removes the items an earlier call added. RefreshWindowList then
 * gathers the client windows that are capturable and have a title or a program name, and
 * AssignWindowIcons gives each entry an id into m_icons when its program file has an icon. Each
 * item is tagged with a dynamic property, so WindowOfItem can tell items from other actions and
 * read the window back from their data.
 */
#include "controller/CWindowsMenuControl.h"

#include "platform/WindowTracker.h"
#include "shared/CCaptureTarget.h"

#include <QAction>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>

namespace {

// The dynamic property that tags the items this control adds.
const char* const kCtrlId = "ctrlId";

} // namespace

CWindowsMenuControl::CWindowsMenuControl(QMenu* menu, QAction* placeholder) : m_pMenu(menu), m_pPlaceholder(placeholder) {}

platform::WindowId CWindowsMenuControl::WindowOfItem(const QAction* action) {
    // A null action, or one without the tag, gives 0.
    if (!action || action->property(kCtrlId).toInt() != ItemId)
        return 0;
    return platform::WindowId(action->data().toULongLong());
}

void CWindowsMenuControl::RebuildWindowItems(platform::WindowId checked) {
    // Take out the items of the last opening: they follow the control directly.
    QList<QAction*> actions = m_pMenu->actions();
    const qsizetype at = actions.indexOf(m_pPlaceholder);
    // If the placeholder is not in the menu, nothing changes.
    if (at < 0)
        return;
    // Only the unbroken run of tagged items directly after the placeholder is removed; deleteLater
    // leaves the deletion to the event loop.
    for (qsizetype i = at + 1; i < actions.size() && actions[i]->property(kCtrlId).toInt() == ItemId; ++i) {
        m_pMenu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    RefreshWindowList();
    // With no entries, the placeholder is shown disabled in place of the list.
    if (m_list.empty()) {
        m_pPlaceholder->setVisible(true);
        m_pPlaceholder->setEnabled(false);
        return;
    }
    m_pPlaceholder->setVisible(false);
    actions = m_pMenu->actions();
    // New items are inserted before the action that now follows the placeholder, or at the end if
    // there is none, so they appear right after it in list order.
    QAction* before = actions.indexOf(m_pPlaceholder) + 1 < actions.size() ? actions[actions.indexOf(m_pPlaceholder) + 1]
                                                                           : nullptr;
    for (const WindowListEntry& entry : m_list) {
        auto* item = new QAction(IconOf(entry.iconId), entry.title, m_pMenu);
        item->setProperty(kCtrlId, ItemId);
        item->setData(QVariant::fromValue<qulonglong>(entry.window));
        item->setCheckable(true);
        // A checked value of 0 checks no item.
        item->setChecked(checked != 0 && entry.window == checked);
        m_pMenu->insertAction(before, item);
    }
}

void CWindowsMenuControl::RefreshWindowList() {
    m_list.clear();
    for (platform::WindowId window : platform::WindowTracker::Current().ClientWindows())
        EnumPresentableWindowProc(window, m_list);
    AssignWindowIcons();
}

void CWindowsMenuControl::EnumPresentableWindowProc(platform::WindowId window, std::vector<WindowListEntry>& list) {
    if (!CCaptureTarget::Instance().IsWindowCapturable(window))
        return;
    platform::WindowTracker& tracker = platform::WindowTracker::Current();
    WindowListEntry entry;
    entry.window = window;
    entry.processId = tracker.ProcessId(window);
    // Titles are cut to MaxTitle characters. An empty title falls back to the program file's name
    // without its last suffix.
    entry.title = tracker.Title(window).left(MaxTitle);
    if (entry.title.isEmpty()) {
        const QString path = platform::WindowTracker::ProcessImagePath(entry.processId);
        if (!path.isEmpty())
            entry.title = QFileInfo(path).completeBaseName();
    }
    // A window with neither a title nor a program name is left out.
    if (entry.title.isEmpty())
        return;
    list.push_back(entry);
}

void CWindowsMenuControl::AssignWindowIcons() {
    m_icons.clear();
    QFileIconProvider provider;
    for (WindowListEntry& entry : m_list) {
        const QString path = platform::WindowTracker::ProcessImagePath(entry.processId);
        if (path.isEmpty())
            continue;
        const QIcon icon = provider.icon(QFileInfo(path));
        if (icon.isNull())
            continue;
        // Ids count up from FirstIconId in the order icons are found; e.g. the third entry with an
        // icon gets 8002. Entries without an icon keep -1.
        entry.iconId = FirstIconId + int(m_icons.size());
        m_icons.push_back(icon);
    }
}

QIcon CWindowsMenuControl::IconOf(int iconId) const {
    const int i = iconId - FirstIconId;
    // Ids outside the stored range, -1 included, give a null icon.
    return i >= 0 && i < int(m_icons.size()) ? m_icons[size_t(i)] : QIcon();
}

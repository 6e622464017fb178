// The list of presentable application windows in the capture-mode panel's Application drop-down (menu 114). The
// control stands for item 32014 ("No Any Application Found"): every time the menu is about to show it puts one item
// per presentable window right after itself (command 105, the window in the item's data, the program's icon) and
// hides itself; with no such window it shows itself, disabled. The item of the presented window carries a check
// mark. UI thread only.
#pragma once

#include "platform/ScreenSource.h"

#include <QIcon>
#include <QString>

#include <cstdint>
#include <vector>

class QAction;
class QMenu;

struct WindowListEntry {
    platform::WindowId window = 0;
    QString title;
    int iconId = -1; // 8000 upward; -1 for none
    uint32_t processId = 0;
};

class CWindowsMenuControl {
public:
    static constexpr int ItemId = 105;
    static constexpr int ControlId = 32014;
    static constexpr int FirstIconId = 8000;
    static constexpr int MaxTitle = 255;

    // placeholder: the menu's item 32014, which the control stands for.
    CWindowsMenuControl(QMenu* menu, QAction* placeholder);

    // Rebuilds the items; checked marks the item of this window (0: none).
    void RebuildWindowItems(platform::WindowId checked);
    void RefreshWindowList();
    void AssignWindowIcons();
    const std::vector<WindowListEntry>& GetWindowList() const { return m_list; }
    QIcon IconOf(int iconId) const;

    // The window an item of the list stands for; 0 for any other item.
    static platform::WindowId WindowOfItem(const QAction* action);

private:
    static void EnumPresentableWindowProc(platform::WindowId window, std::vector<WindowListEntry>& list);

    QMenu* m_pMenu;
    QAction* m_pPlaceholder;
    std::vector<WindowListEntry> m_list;
    std::vector<QIcon> m_icons; // by icon id - FirstIconId
};

// The main dialog's menus, bars and tray icon, and the command table that runs their commands.
#include "controller/CORVControlDlg.h"
#include "controller/CSelectforStart.h"
#include "controller/CSharePopupBar.h"
#include "controller/CommandPictures.h"
#include "widgets/WebAddress.h"

#include "controller/CCoreAssist.h"
#include "controller/CViewerLink.h"
#include "controller/ControlDlgRules.h"
#include "shared/CCaptureTarget.h"
#include "shared/Language.h"
#include "widgets/ToolPictures.h"

#include <QActionGroup>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace {

// The description (before the line break) and the short title (after it) of a command.
struct CommandText {
    // The command number the text is registered under; it is the same number an action carries in
    // its data.
    unsigned id;
    const char* text;
};
// Several descriptions end in a space before the line break, for example "Start presenting.
// \nStart", and AddCommand and the tool bar trim that space from the status tip. Entries with no
// line break, 26027 and 32022, have no title part, so where AddCommand finds the title empty the
// tooltip falls back to the menu text.
constexpr CommandText kCommandTexts[] = {
    {26027, "Open Orvanta"},
    {32003, "Presenting the full screen. \nFull Screen"},
    {32004, "Presenting area of the screen you select. \nArea"},
    {32005, "Presenting an application on your computer. \nApplication"},
    {32006, "Start presenting. \nStart"},
    {32007, "Pause presenting. \nPause"},
    {32008, "Stop presenting. \nStop"},
    {32009, "Annotate on view window.\nAnnotate"},
    {32010, "Zoom in on the view window.\nZoom In"},
    {32011, "Zoom out on the view window.\nZoom Out"},
    {32015, "Do not show cursor on the view window. \nNot Show Cursor"},
    {32016, "Show actual cursor on the view window. \nActual"},
    {32017, "Change Monitors. \nChange Monitors"},
    {32018, "Zoom the view window to fit screen\nFit Screen"},
    {32020, "Show with original size.\n100%"},
    {32022, "Kindly help us to share the program to your friends."},
    {33789, "Edit the program preferences\nProgram Preferences"},
    {34056, "Open Orvanta home page\nVisit Home Page"},
    {34099, "Show a graphics cursor on the view window.\nGraphics"},
    {34120, "Show highlight cursor on the view window.\nHighlight"},
    {34144, "Check for product updates\nCheck for Updates"},
    {34180, "Display tips about using Orvanta\nTip of the Day"},
    {34183, "Minimize to the system tray. \nMinimize to Tray"},
    {34186, "Hide it on the top of the screen\nHide on Top"},
    {34187, "Hide it on the left of the screen\nHide on Left"},
    {34188, "Hide it on the right of the screen\nHide on Right"},
    {34189, "Hide it on the bottom of the screen\nHide on Bottom"},
    {57664, "Display program information, version number and copyright\nAbout"},
    {57665, "Quit the application\nExit"},
    {57670, "Display help topic\nHelp Contents"},
};

// Builds one map from the fixed table plus one entry per share network and registers it in a
// single call. Because it is a map, a number written twice keeps its last text, so a network entry
// would replace a fixed entry with the same number.
void RegisterCommandTexts() {
    std::map<unsigned, QString> table;
    for (const CommandText& entry : kCommandTexts)
        table[entry.id] = QString::fromLatin1(entry.text);
    // The network numbers form a half-open range: FirstNetwork up to, but not including,
    // FirstNetwork + NetworkCount.
    for (unsigned command = CSharePopupBar::FirstNetwork;
         command < CSharePopupBar::FirstNetwork + CSharePopupBar::NetworkCount; ++command)
        table[command] = QStringLiteral("%1\n%1").arg(CSharePopupBar::NetworkName(command));
    RegisterStringTable(table);
}

// The command number stored in an action's data, or 0 when the data does not convert to an
// unsigned number. Callers read 0 as "no command", the same value MenuItem uses for a separator.
unsigned CommandOf(const QAction* action) {
    bool ok = false;
    // An empty QVariant, such as a submenu's action or a separator, fails the conversion and
    // leaves ok false.
    const unsigned command = action->data().toUInt(&ok);
    return ok ? command : 0;
}

} // namespace

// The stored number lets CommandOf, CommandAction and UpdateCommandStates recognise the item. The
// texts come from the table RegisterCommandTexts registered, so it must run first.
QAction* CORVControlDlg::AddCommand(QMenu* menu, unsigned nCommand, const QString& strText) {
    QAction* action = menu->addAction(strText);
    action->setData(nCommand);
    QString description;
    QString title;
    LoadTwoPartString(nCommand, description, title);
    action->setStatusTip(description.trimmed());
    // For example, 32019 has no table entry; if LoadTwoPartString then leaves the title empty, the
    // tooltip is the menu text "Clear All Annotation".
    action->setToolTip(title.isEmpty() ? strText : title);
    // A menu item shows the same picture as the command's button (none when the command has no drawing).
    action->setIcon(widgets::ToolPicture(ControlDlg::PictureOf(nCommand)));
    connect(action, &QAction::triggered, this, [this, nCommand] { OnCommand(nCommand); });
    return action;
}

// A default-constructed item `{}` has command 0 and becomes a separator.
void CORVControlDlg::AddCommands(QMenu* menu, std::initializer_list<MenuItem> items) {
    for (const MenuItem& item : items) {
        if (item.nCommand)
            AddCommand(menu, item.nCommand, QString::fromUtf8(item.szText));
        else
            menu->addSeparator();
    }
}

// The texts are registered before any menu or bar reads them, and the tray menus are built before
// the tray icon, which takes TrayMenu(1) as its context menu.
void CORVControlDlg::InitBars() {
    RegisterCommandTexts();
    BuildMenuBar();
    BuildTrayMenus();

    // Tray icon: tip "Orvanta", the left click opens "Tray-Left", the right one "Tray-Right", a double click shows the
    // dialog. Its picture follows the presenting state.
    m_pTray = new QSystemTrayIcon(widgets::ToolPicture(ControlDlg::TrayPicture(m_nState)), this);
    m_pTray->setToolTip(QStringLiteral("Orvanta"));
    // Position 1 is "Tray-Right"; before BuildTrayMenus this would be null.
    m_pTray->setContextMenu(TrayMenu(1));
    connect(m_pTray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { OnTrayActivated(int(reason)); });
    // The connection's context is the tray icon, so it ends when the icon is destroyed.
    connect(this, &CORVControlDlg::StateChanged, m_pTray,
            [this](int nState) { m_pTray->setIcon(widgets::ToolPicture(ControlDlg::TrayPicture(nState))); });

    // Tool bar "Control Tools": zoom, annotate and pointer commands, shown only while presenting or paused. The buttons
    // are 32 × 32 pictures; the title is the tooltip and the accessible name, and a button whose drawing is missing
    // shows it as text.
    m_pToolBar = new QToolBar(GetString(2000), this);
    m_pToolBar->setObjectName(QStringLiteral("controlTools"));
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_pToolBar->setIconSize(QSize(ControlDlg::BarPictureSize, ControlDlg::BarPictureSize));
    // A 0 in the command list becomes a separator. Unlike AddCommand, the button text and tooltip
    // here are the title alone, with no fallback to another text.
    for (const unsigned command : ControlDlg::ToolBarCommands()) {
        if (!command) {
            m_pToolBar->addSeparator();
            continue;
        }
        QString description;
        QString title;
        LoadTwoPartString(command, description, title);
        QAction* action = m_pToolBar->addAction(widgets::ToolPicture(ControlDlg::PictureOf(command)), title);
        action->setData(command);
        action->setToolTip(title);
        action->setStatusTip(description.trimmed());
        connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    }

    // Status bar: the presenting text, "View On:" and the audience-monitor chooser.
    m_pStatusBar = new QStatusBar(this);
    m_pStatusBar->setSizeGripEnabled(false);
    m_pStatus = new QLabel(m_pStatusBar);
    m_pStatus->setObjectName(QStringLiteral("statusText"));
    m_pStatus->setTextFormat(Qt::RichText);
    m_pStatusBar->addWidget(m_pStatus, 1);
    // The "View On:" text is fixed, but its tooltip is string 2021, the same one the chooser uses.
    auto* viewOn = new QLabel(QStringLiteral("<b>View On: </b>"), m_pStatusBar);
    viewOn->setToolTip(GetString(2021));
    m_pStatusBar->addPermanentWidget(viewOn);
    m_pMonitorCombo = new QComboBox(m_pStatusBar);
    m_pMonitorCombo->setObjectName(QStringLiteral("monitorCombo"));
    m_pMonitorCombo->setProperty("ctrlId", 104);
    m_pMonitorCombo->setMinimumWidth(120);
    m_pMonitorCombo->setToolTip(GetString(2021));
    m_pStatusBar->addPermanentWidget(m_pMonitorCombo);
    // QComboBox emits this signal for changes made by code as well as by the user, so any refill
    // that moves the index while signals are not blocked also runs OnMonitorComboChange.
    connect(m_pMonitorCombo, &QComboBox::currentIndexChanged, this, &CORVControlDlg::OnMonitorComboChange);
}

void CORVControlDlg::BuildMenuBar() {
    m_pMenuBar = new QMenuBar(this);
    // Just before a top menu opens, every command's check and enable state is recomputed, so the
    // menus show the current state even when a change did not call UpdateCommandStates itself.
    auto connectMenu = [this](QMenu* menu) {
        connect(menu, &QMenu::aboutToShow, this, &CORVControlDlg::UpdateCommandStates);
    };

    QMenu* file = m_pMenuBar->addMenu(QStringLiteral("&File"));
    // These texts are only the defaults; LocalizeMenu at the end of this method may replace them
    // under menu 376.
    AddCommands(file, {{32003, "Full Screen"},
                       {32004, "Area"},
                       {32005, "Application"},
                       {},
                       {32017, "Change Monitors"},
                       {33789, "Program &Preferences..."},
                       {57665, "E&xit"}});
    connectMenu(file);

    QMenu* presentation = m_pMenuBar->addMenu(QStringLiteral("Presentation"));
    AddCommands(presentation, {{32006, "Start"},
                               {32007, "Pause"},
                               {32008, "Stop"},
                               {},
                               {32020, "Original Size"},
                               {32018, "Zoom to Fit Screen"},
                               {32010, "Zoom In"},
                               {32011, "Zoom Out"},
                               {},
                               {32009, "Annotate"},
                               {32019, "Clear All Annotation"}});
    connectMenu(presentation);

    QMenu* cursor = m_pMenuBar->addMenu(QStringLiteral("Cursor"));
    AddCommands(cursor, {{32015, "&Hide Cursor"},
                         {32016, "Show &Actual Cursor"},
                         {34099, "&Graphics Cursor"},
                         {34120, "&Highlight Cursor"}});
    connectMenu(cursor);

    QMenu* view = m_pMenuBar->addMenu(QStringLiteral("View"));
    AddCommands(view, {{34183, "Minimize to Tray"},
                       {34186, "Hide on Top"},
                       {34187, "Hide on Left"},
                       {34188, "Hide on Right"},
                       {34189, "Hide on Bottom"}});
    view->addSeparator();
    // Menu 150: "&Language" with "&Default" and the language files after it.
    m_pLanguageMenu = new QMenu(QStringLiteral("&Language"), this);
    // "&Default" carries FirstCommand(), so it falls inside the language range OnCommand tests
    // first.
    m_pLanguageMenu->addAction(QStringLiteral("&Default"))->setData(FirstCommand());
    BuildLanguageMenu(m_pLanguageMenu);
    // Every item BuildLanguageMenu makes: "&Default" and the files after it.
    connect(m_pLanguageMenu, &QMenu::triggered, this, [this](QAction* action) {
        if (const unsigned command = CommandOf(action))
            OnCommand(command);
    });
    view->addMenu(m_pLanguageMenu);
    QMenu* skin = view->addMenu(QStringLiteral("Skin"));
    // The check follows m_nSkinCommand, which starts at 34203, "Default".
    AddCommands(skin, {{34203, "Default"},
                       {},
                       {34204, "Blue"},
                       {34205, "Light Blue"},
                       {34206, "Aqua"},
                       {34207, "Silver"}});
    connectMenu(view);

    QMenu* help = m_pMenuBar->addMenu(QStringLiteral("&Help"));
    AddCommands(help, {{57670, "&Help Contents..."},
                       {},
                       {34056, "Visit Home Page"},
                       {34144, "Check for &Upgrade"},
                       {},
                       {57664, "&About..."}});
    connectMenu(help);

    // "Share" drops down the networks' pop-up bar of pictures below the item.
    QAction* share = m_pMenuBar->addAction(QStringLiteral("Share"));
    share->setData(32022u);
    m_pShareBar = new CSharePopupBar([this](unsigned nCommand) { OnCommand(nCommand); }, this);
    connect(share, &QAction::triggered, this, [this, share] {
        // The bar is named by its menu item, in the language the menus are in.
        m_pShareBar->setWindowTitle(QString(share->text()).remove(QLatin1Char('&')));
        const QRect item = m_pMenuBar->actionGeometry(share);
        // The bar opens one pixel below the item's bottom-left corner, mapped to screen
        // coordinates.
        m_pShareBar->PopupAt(m_pMenuBar->mapToGlobal(item.bottomLeft() + QPoint(0, 1)));
    });

    // Localizing runs after every item exists. The Language menu is localized on its own, under
    // menu 150.
    LocalizeMenu(m_pMenuBar, 376u);
    LocalizeMenu(m_pLanguageMenu, 150u);
}

void CORVControlDlg::BuildTrayMenus() {
    // Menu 379, pop-ups by position: "Tray-Left", "Tray-Right", "Hide", "SocialMedia".
    m_pTrayMenus = new QMenu(this);
    // "Tray-Left" and "Tray-Right" get identical items, so the left click and the context menu
    // offer the same commands.
    for (const char* name : {"Tray-Left", "Tray-Right"}) {
        QMenu* menu = m_pTrayMenus->addMenu(QLatin1String(name));
        AddCommands(menu, {{32006, "Start"},
                           {32007, "Pause"},
                           {32008, "Stop"},
                           {},
                           {26027, "&Main Control Pane"},
                           {57665, "E&xit"}});
    }
    QMenu* hide = m_pTrayMenus->addMenu(QStringLiteral("Hide"));
    AddCommand(hide, 34180, QStringLiteral("&Tip of the Day..."));
    // Each of the three pop-ups refreshes the command states before it opens.
    for (QAction* popup : m_pTrayMenus->actions())
        connect(popup->menu(), &QMenu::aboutToShow, this, &CORVControlDlg::UpdateCommandStates);
    LocalizeMenu(m_pTrayMenus, 379u);
}

// Position 0 is "Tray-Left", 1 is "Tray-Right" and 2 is "Hide". Any other position, or a call
// before BuildTrayMenus, gives null; TrayMenu(3), for example, returns null.
QMenu* CORVControlDlg::TrayMenu(int nPosition) const {
    const QList<QAction*> popups = m_pTrayMenus ? m_pTrayMenus->actions() : QList<QAction*>();
    return nPosition >= 0 && nPosition < popups.size() ? popups[nPosition]->menu() : nullptr;
}

void CORVControlDlg::OnTrayActivated(int nReason) {
    switch (QSystemTrayIcon::ActivationReason(nReason)) {
    case QSystemTrayIcon::DoubleClick:
        ShowMainPane();
        break;
    // A single left click pops up "Tray-Left" at the mouse position.
    case QSystemTrayIcon::Trigger:
        if (QMenu* menu = TrayMenu(0))
            menu->popup(QCursor::pos());
        break;
    default:
        break; // the right button's menu is the icon's context menu
    }
}

// A depth-first search of the menu bar, the tool bar and the share bar, in that order, then of the
// tray menus. The first match wins, so Start (32006) resolves to the Presentation menu's item, not
// a tray item. The menu bar, tool bar and share bar must already exist, so this needs InitBars to
// have run.
QAction* CORVControlDlg::CommandAction(unsigned nCommand) const {
    const QList<QAction*> roots = {m_pMenuBar->actions() + m_pToolBar->actions() + m_pShareBar->Bar()->actions()};
    // The search is held in a std::function so that the lambda can call itself for submenus.
    std::function<QAction*(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) -> QAction* {
        for (QAction* action : actions) {
            if (action->menu()) {
                if (QAction* found = find(action->menu()->actions()))
                    return found;
            } else if (!action->isSeparator() && CommandOf(action) == nCommand) {
                return action;
            }
        }
        return nullptr;
    };
    if (QAction* action = find(roots))
        return action;
    return m_pTrayMenus ? find(m_pTrayMenus->actions()) : nullptr;
}

// Sets check, checkable and enable states on every menu-bar, tool-bar and tray action from the
// presenting state, the panel's capture kind, the pointer type and the viewer's zoom state.
// Share-bar actions are not visited.
void CORVControlDlg::UpdateCommandStates() {
    const CCaptureTarget& target = CCaptureTarget::Instance();
    const bool bShowing = m_nState == Presenting || m_nState == Paused;
    const int32_t zoom = m_link.ZoomState();
    auto apply = [&](QAction* action) {
        const unsigned id = CommandOf(action);
        bool checkable = true;
        bool checked = false;
        bool enabled = true;
        switch (id) {
        case 32006: checked = m_nState == Presenting; break;
        // Pause is enabled only while presenting. While paused, it is checked but disabled, and
        // Stop is enabled.
        case 32007: checked = m_nState == Paused; enabled = m_nState == Presenting; break;
        case 32008: checked = m_nState == Stopped; enabled = bShowing; break;
        // The capture-kind numbers map in order: 32003 is kind 0, 32004 is kind 1 and 32005 is
        // kind 2.
        case 32003: case 32004: case 32005: checked = PanelCaptureKind() == int(id - 32003); break;
        case 32015: case 32016: case 34120: case 34099: {
            // The pointer commands map to pointer types: 32015 to 0, 32016 to 1, 34120 to 2 and
            // 34099 to 3.
            const int type = id == 32015 ? 0 : id == 32016 ? 1 : id == 34120 ? 2 : 3;
            checked = target.GetPointerType() == type;
            enabled = m_nState == Presenting;
            break;
        }
        // Annotate, the zoom steps and Clear All Annotation are one-shot actions, so they are made
        // non-checkable and only enabled while a view is showing.
        case 32009: case 32010: case 32011: case 32019: checkable = false; enabled = bShowing; break;
        // Zoom state 2 ("other") checks neither 32020 nor 32018.
        case 32020: checked = zoom == 0; enabled = bShowing; break;
        case 32018: checked = zoom == 1; enabled = bShowing; break;
        case 34203: case 34204: case 34205: case 34206: case 34207: checked = m_nSkinCommand == int32_t(id); break;
        default:
            // Commands with no case here, such as Exit or Help, keep whatever state they were
            // given elsewhere.
            return; // the language items keep the checks BuildLanguageMenu and SelectLanguage give them
        }
        action->setCheckable(checkable);
        action->setChecked(checkable && checked);
        action->setEnabled(enabled);
    };
    // The walk skips the Language submenu entirely, and never applies states to a submenu's own
    // action.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (action->menu() && action->menu() != m_pLanguageMenu)
                walk(action->menu()->actions());
            else if (!action->isSeparator() && !action->menu())
                apply(action);
        }
    };
    if (m_pMenuBar)
        walk(m_pMenuBar->actions());
    if (m_pToolBar)
        walk(m_pToolBar->actions());
    if (m_pTrayMenus)
        walk(m_pTrayMenus->actions());
}

bool CORVControlDlg::OnCommand(unsigned nCommand) {
    // The max keeps FirstCommand in the range even when LastCommand is below it, and the range
    // then holds only the "&Default" item. This range is tested before the switch, so a language
    // number equal to a fixed command would go to OnLanguage.
    if (nCommand >= FirstCommand() && nCommand <= std::max(FirstCommand(), LastCommand())) {
        OnLanguage(nCommand);
        return true;
    }
    switch (nCommand) {
    case 32003:
    case 32004:
    case 32005:
        // The commands are the panel's three mode buttons.
        if (!m_pPanel)
            m_nPanelKind = int(nCommand - 32003);
        else if (nCommand == 32003)
            m_pPanel->OnFullScreen();
        else if (nCommand == 32004)
            m_pPanel->OnArea();
        else
            m_pPanel->OnApplication();
        // The status text and command states are refreshed on both paths.
        UpdateStatusText();
        UpdateCommandStates();
        return true;
    case 32006: OnStart(); return true;
    case 32007: OnPause(); return true;
    case 32008: OnStop(); return true;
    case 32020: case 32018: case 32010: case 32011: case 32009: case 32019: OnZoomCommand(nCommand); return true;
    case 32015: case 32016: case 34120: case 34099: OnPointerCommand(nCommand); return true;
    case 32017: OnChangeMonitors(); return true;
    case 33789: ShowPreferences(0); return true;
    // This only hides the dialog; the tray icon's double click or command 26027 brings it back.
    case 34183: hide(); return true;
    case 26027: ShowMainPane(); return true;
    // The hide commands map to edges: top is 1, left is 0, right is 2 and bottom is 3.
    case 34186: OnHideOnEdge(1); return true;
    case 34187: OnHideOnEdge(0); return true;
    case 34188: OnHideOnEdge(2); return true;
    case 34189: OnHideOnEdge(3); return true;
    case 34203: case 34204: case 34205: case 34206: case 34207: ApplySkin(int32_t(nCommand)); return true;
    case 57664: OnAbout(); return true;
    case 57670: OnHelpContents(); return true;
    case 34056: OpenWebAddressOrSay(ControlDlg::HomePage().toString(), this); return true;
    case 34144:
        // The scheduled timer is stopped and m_bManualUpdateCheck is set before StartUpdateCheck
        // runs, so the check starts with the flag already set.
        m_pUpdateTimer->stop();
        m_bManualUpdateCheck = true;
        StartUpdateCheck();
        return true;
    case 34180: OnTipOfTheDay(); return true;
    // Exit only emits ExitRequested; the application does the ending.
    case 57665: emit ExitRequested(); return true;
    default:
        // The share networks 32023 to 32032 go to OnShare. Any other number, including 32022,
        // returns false.
        if (nCommand >= 32023 && nCommand <= 32032) {
            OnShare(nCommand);
            return true;
        }
        return false;
    }
}

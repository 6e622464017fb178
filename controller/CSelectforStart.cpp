/*
 * Builds the capture-mode panel's controls at fixed dialog-unit places, styles them on first show
 * and starts the input monitor that feeds the window picker. Each button and menu command changes
 * m_nKind (and m_chosen for a window) and then calls Refresh. Refresh sets the visible and checked
 * controls from the kind and the host's presenting state, shuts down the picker or area selector
 * the kind no longer uses, and writes the kind and window into the capture target. While the host
 * is presenting, a change of kind calls the host's OnStart again so the new target is taken up.
 */
#include "controller/CSelectforStart.h"

#include "controller/MessageBoxes.h"
#include "controller/CPresentingHost.h"
#include "controller/CWindowsMenuControl.h"
#include "shared/CCaptureTarget.h"
#include "shared/Language.h"
#include "text/StringTable.h"
#include "widgets/ToolPictures.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

using platform::Rect;
using platform::WindowId;

namespace {

// Dialog units of the panel's font to pixels.
QRect Dlu(int x, int y, int w, int h) {
    // Horizontal units are scaled by 3/2 and vertical units by 13/8, with integer division, so
    // Dlu(0, 0, 313, 75) gives a size of 469 × 121.
    const auto px = [](int v) { return v * 3 / 2; };
    const auto py = [](int v) { return v * 13 / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}

} // namespace

CSelectforStart::CSelectforStart(CPresentingHost* host, QWidget* parent)
    : CSkinDialog(102, parent), m_pHost(host),
      m_picker(host, [this](WindowId window) {
          // After the input record's handling: the panel switches the picker off in its handler.
          QTimer::singleShot(0, this, [this, window] { OnWindowPicked(window); });
      }) {
    // With a parent the panel is a child widget embedded in it; without one it is a dialog window
    // of its own.
    setWindowFlags(parent ? Qt::Widget : Qt::Dialog);
    BuildControls();
}

CSelectforStart::~CSelectforStart() {
    // The monitor, which holds the picker as a listener once it is registered, is stopped before
    // the picker is put down.
    m_monitor.Stop();
    m_picker.Uninitialize();
}

void CSelectforStart::BuildControls() {
    auto* group = new QGroupBox(this);
    group->setGeometry(Dlu(4, 0, 210, 73));
    // Dlu(11, 29, 193, 1) gives x 16, y 47, width 289 and height 1; the extra pixel makes the
    // separator 2 pixels tall.
    const QRect lineRect = Dlu(11, 29, 193, 1).adjusted(0, 0, 0, 1);
    m_pOneMonitor = new QLabel(QStringLiteral("It is for use with multiple monitors, but only one monitor was detected. "
                                              "Check your display settings."), this);
    m_pOneMonitor->setProperty("ctrlId", int(IdOneMonitorText));
    m_pOneMonitor->setAlignment(Qt::AlignCenter);
    m_pOneMonitor->setWordWrap(true);
    // The bold warning takes three lines: it has the room from just below the group's top edge down to the line.
    QRect warning = Dlu(13, 2, 197, 0);
    // With the line's top at 47, the warning spans y 3 to 46.
    warning.setBottom(lineRect.top() - 1);
    m_pOneMonitor->setGeometry(warning);
    m_pSelect = new QLabel(QStringLiteral("Select area for presenting"), this);
    m_pSelect->setProperty("ctrlId", int(IdSelectText));
    m_pSelect->setAlignment(Qt::AlignCenter);
    // The template's place across (49, width 113), centred on its middle; from above the Change Monitors button to
    // the line downwards, so that a text longer than the width wraps to two lines in place.
    m_pSelect->setWordWrap(true);
    m_pSelect->setGeometry(Dlu(49, 7, 113, 22));
    auto* line = new QFrame(this);
    line->setProperty("ctrlId", int(IdLine));
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(lineRect);

    // One row per button: its id, text, place in dialog units and whether it stays pressed. The
    // mode buttons and Pause are checkable, so Refresh can show the current kind and the paused
    // state.
    struct Def {
        int id;
        const char* text;
        QRect place;
        bool checkable;
    };
    const Def defs[] = {
        {IdFullScreen, "Full Screen", Dlu(11, 34, 55, 35), true},
        {IdArea, "Area", Dlu(71, 34, 55, 35), true},
        {IdApplication, "Application", Dlu(133, 34, 69, 35), true},
        {IdStart, "Start Presenting", Dlu(225, 8, 83, 60), false},
        {IdChangeMonitors, "", Dlu(166, 11, 16, 14), false},
        {IdPause, "Pause", Dlu(234, 45, 74, 23), true},
        {IdStop, "Stop", Dlu(234, 9, 74, 23), false},
    };
    for (const Def& d : defs) {
        auto* button = new QToolButton(this);
        button->setProperty("ctrlId", d.id);
        button->setText(QString::fromLatin1(d.text));
        button->setGeometry(d.place);
        button->setCheckable(d.checkable);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Only buttons go into this map, so Button returns null for the ids of the labels and the
        // line.
        m_buttons[d.id] = button;
        // A button with a text is named by it; the picture-only one by its command's title.
        if (d.id == IdChangeMonitors) {
            button->setAccessibleName(QStringLiteral("Change Monitors"));
            button->setIcon(widgets::ToolPicture(QStringLiteral("change-monitors")));
            button->setIconSize(QSize(16, 16));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }
    connect(Button(IdFullScreen), &QToolButton::clicked, this, [this] { OnFullScreen(); });
    connect(Button(IdArea), &QToolButton::clicked, this, [this] { OnArea(); });
    connect(Button(IdApplication), &QToolButton::clicked, this, [this] { OnApplication(); });
    connect(Button(IdStart), &QToolButton::clicked, this, [this] { if (m_pHost) m_pHost->OnStart(); });
    connect(Button(IdStop), &QToolButton::clicked, this, [this] { if (m_pHost) m_pHost->OnStop(); });
    connect(Button(IdPause), &QToolButton::clicked, this, [this] { OnPauseButton(); });
    connect(Button(IdChangeMonitors), &QToolButton::clicked, this, [this] { if (m_pHost) m_pHost->OnChangeMonitors(); });

    // Menu 114, "Application": the window list stands for its first item, then "Find Application".
    m_pMenu = new QMenu(QStringLiteral("Application"), this);
    QAction* none = m_pMenu->addAction(QStringLiteral("No Any Application Found"));
    none->setData(CWindowsMenuControl::ControlId);
    none->setEnabled(false);
    m_pMenu->addSeparator();
    QAction* find = m_pMenu->addAction(QStringLiteral("Find Application"));
    find->setData(FindApplicationCommand);
    m_pWindowsMenu = std::make_unique<CWindowsMenuControl>(m_pMenu, none);
    // The window items are rebuilt each time the menu opens; the chosen window is passed only
    // while the kind is Application, otherwise 0.
    connect(m_pMenu, &QMenu::aboutToShow, this, [this] { OnApplicationDropDown(); });
    connect(m_pMenu, &QMenu::triggered, this, [this](QAction* action) {
        // Find Application is told apart from a window item by its command and by having no
        // window. Every other item, including the disabled placeholder, goes to OnWindowListClick.
        if (action->data().toInt() == FindApplicationCommand && CWindowsMenuControl::WindowOfItem(action) == 0)
            OnFindApplication();
        else
            OnWindowListClick(action);
    });
    Button(IdApplication)->setMenu(m_pMenu);
    // The button's main part toggles the Application kind, and its arrow opens the menu.
    Button(IdApplication)->setPopupMode(QToolButton::MenuButtonPopup);
    UpdatePanelSize();
}

QToolButton* CSelectforStart::Button(int id) const {
    const auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

bool CSelectforStart::OnInitDialog() {
    // The base creates the fonts, so it must run before GetBoldFont and GetLargerBoldFont are used
    // below.
    CSkinDialog::OnInitDialog();
    LocalizeDialog(this, 102u);
    SetControlStyle(IdOneMonitorText, None, &GetBoldFont(), 255);
    SetControlStyle(IdSelectText, None, &GetBoldFont(), None);
    for (int id : {int(IdPause), int(IdStop), int(IdStart)})
        SetControlStyle(id, None, &GetLargerBoldFont(), None);
    const std::pair<int, unsigned> tips[] = {{IdFullScreen, 32003}, {IdArea, 32004},     {IdApplication, 32005},
                                             {IdStart, 32006},      {IdChangeMonitors, 32017}, {IdStop, 32008},
                                             {IdPause, 32007}};
    // Each command's string has two parts; only the first becomes the tooltip.
    for (const auto& [id, command] : tips) {
        QString first;
        QString second;
        LoadTwoPartString(command, first, second);
        if (QToolButton* b = Button(id))
            b->setToolTip(first);
    }
    UpdatePanelSize();
    QWidget* mainWindow = m_pHost ? m_pHost->MainWindow() : nullptr;
    // The picker is registered only when the monitor acquired both mouse and keyboard;
    // m_bPickerRegistered then gates every later ActivatePicker.
    if (m_monitor.StartAndAcquire(mainWindow, CInputMonitor::DeviceMouse | CInputMonitor::DeviceKeyboard)) {
        m_picker.Initialize();
        m_monitor.AddListener(&m_picker);
        m_bPickerRegistered = true;
    } else {
        // Not modal: a start-up without a display (or without input devices) goes on without the picker.
        ControllerBox::Make(QMessageBox::Critical, QString(),
                            GetText(QStringLiteral("908"), QStringLiteral("Fatal Error Occur!")), this)
            ->open();
    }
    return true;
}

void CSelectforStart::UpdatePanelSize() {
    // The template's size in the panel's font (the layout of the main dialog must not feed back into it).
    m_size = Dlu(0, 0, 313, 75).size();
    setFixedSize(m_size);
}

void CSelectforStart::SyncCaptureTarget() {
    CCaptureTarget& target = CCaptureTarget::Instance();
    // The window is written only for the Application kind; for the other kinds the target is given
    // just the kind.
    target.SetCaptureKind(CCaptureTarget::CaptureKind(m_nKind));
    if (m_nKind == KindApplication)
        target.SetApplicationWindow(m_chosen);
}

void CSelectforStart::Refresh() {
    const bool valid = CCaptureTarget::Instance().AreMonitorsValid();
    // The select text and the Change Monitors button show only while the monitors are valid;
    // otherwise the one-monitor warning takes their place.
    m_pSelect->setVisible(valid);
    Button(IdChangeMonitors)->setVisible(valid);
    m_pOneMonitor->setVisible(!valid);
    Button(IdFullScreen)->setChecked(m_nKind == KindFullScreen);
    Button(IdArea)->setChecked(m_nKind == KindArea);
    Button(IdApplication)->setChecked(m_nKind == KindApplication);
    // Leaving a kind shuts down what it used: the picker for Application and the area selector for
    // Area.
    if (m_nKind != KindApplication)
        ActivatePicker(false);
    if (m_nKind != KindArea)
        DestroyAreaSelector();
    // Without a host the state counts as 0, stopped. For state 2 (paused), Start is hidden, Stop
    // and Pause are shown, and Pause is checked.
    const int state = m_pHost ? m_pHost->GetPresentingState() : 0;
    Button(IdStart)->setVisible(state == 0);
    Button(IdStop)->setVisible(state != 0);
    Button(IdPause)->setVisible(state != 0);
    Button(IdPause)->setChecked(state == 2);
    SyncCaptureTarget();
    if (m_pHost)
        m_pHost->UpdateStatusText();
}

void CSelectforStart::OnFullScreen() {
    m_nKind = KindFullScreen;
    Refresh();
    // OnStart is called again only while presenting (1), so the host takes the new kind from the
    // capture target; a paused or stopped host is left as it is.
    if (m_pHost && m_pHost->GetPresentingState() == 1)
        m_pHost->OnStart();
}

void CSelectforStart::OnArea() {
    // A second click on Area closes the selector and falls back to full screen.
    if (m_nKind == KindArea) {
        DestroyAreaSelector();
        m_nKind = KindFullScreen;
    } else {
        ShowAreaSelector();
    }
    Refresh();
    if (m_pHost && m_pHost->GetPresentingState() == 1)
        m_pHost->OnStart();
}

void CSelectforStart::ShowAreaSelector() {
    m_nKind = KindArea;
    // A selector is made, and given the current source monitor, only when there is none or it was
    // not created; otherwise the existing one is reused and just moved.
    if (!m_pSelector || !m_pSelector->IsCreated()) {
        m_pSelector = std::make_unique<CAreaSelector>(CAreaSelector::Editing, m_pHost);
        Rect monitor;
        CCaptureTarget::Instance().GetSourceMonitorRect(monitor);
        m_pSelector->Create(monitor);
    }
    const Rect area = CCaptureTarget::Instance().GetArea();
    // The capture area has inclusive right and bottom, so width and height add one: left 100 and
    // right 299 give a width of 200.
    m_pSelector->Place(area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1);
    m_pSelector->show();
    m_pSelector->Draw();
}

void CSelectforStart::DestroyAreaSelector() {
    if (m_pSelector) {
        m_pSelector->Destroy();
        m_pSelector.reset();
    }
}

void CSelectforStart::ActivatePicker(bool bOn) {
    // Without a registered picker there is nothing to switch. A call asking for the state the
    // picker already has also returns, so Activate and SetListening are called only on a change.
    if (!m_bPickerRegistered)
        return;
    if (m_picker.IsPicking() == bOn)
        return;
    m_picker.Activate(bOn);
    m_monitor.SetListening(bOn);
}

void CSelectforStart::OnApplication() {
    // Clicking Application toggles the kind. Refresh turns the picker off when the kind is left,
    // and the call below turns it on when the kind is entered.
    m_nKind = m_nKind == KindApplication ? KindFullScreen : KindApplication;
    Refresh();
    ActivatePicker(m_nKind == KindApplication);
}

void CSelectforStart::OnFindApplication() {
    m_nKind = KindApplication;
    Refresh();
    ActivatePicker(true);
}

void CSelectforStart::OnApplicationDropDown() {
    m_pWindowsMenu->RebuildWindowItems(m_nKind == KindApplication ? m_chosen : 0);
}

int CSelectforStart::OnWindowPicked(WindowId window) {
    ActivatePicker(false);
    if (window != 0) {
        m_nKind = KindApplication;
        m_chosen = window;
    } else if (m_chosen == 0 || !CCaptureTarget::Instance().IsWindowCapturable(m_chosen)) {
        m_nKind = KindFullScreen;
    }
    Refresh();
    if (m_pHost && m_pHost->GetPresentingState() == 1)
        QTimer::singleShot(0, this, [this] {
            if (m_pHost)
                m_pHost->OnStart();
        });
    return 0;
}

void CSelectforStart::OnWindowListClick(QAction* item) {
    const WindowId window = CWindowsMenuControl::WindowOfItem(item);
    // Items with no window, such as the placeholder, do nothing.
    if (window != 0)
        OnWindowPicked(window);
}

void CSelectforStart::OnPauseButton() {
    if (!m_pHost)
        return;
    // While paused (2), the button resumes through OnStart; in any other state it asks the host to
    // pause.
    if (m_pHost->GetPresentingState() == 2)
        m_pHost->OnStart();
    else
        m_pHost->OnPause();
}

void CSelectforStart::OnMonitorsChanged() {
    if (m_chosen != 0 && !CCaptureTarget::Instance().IsWindowCapturable(m_chosen))
        m_chosen = 0;
    // The area selector is rebuilt so that Create gets the new source monitor rectangle and the
    // area is placed again; the kind itself is not changed here.
    if (m_nKind == KindArea) {
        DestroyAreaSelector();
        ShowAreaSelector();
    }
}

void CSelectforStart::Uninitialize() {
    // The picker is switched off before it is put down.
    ActivatePicker(false);
    m_picker.Uninitialize();
}

void CSelectforStart::closeEvent(QCloseEvent* event) {
    Uninitialize();
    CSkinDialog::closeEvent(event);
}

void CSelectforStart::keyPressEvent(QKeyEvent* event) {
    // Escape, Return and Enter are taken here, so the dialog's default key handling (Escape
    // rejecting the dialog, Enter pressing a default button) never acts on the panel.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    CSkinDialog::keyPressEvent(event);
}

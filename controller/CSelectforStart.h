// The capture-mode panel inside the main dialog: the presenter chooses what to present (the full source monitor, an
// area of it shown by the area selector, or one application window, picked by pointing or from the Application
// drop-down) and starts, pauses and stops. The panel keeps its capture kind and chosen window in step with the
// capture target (CCaptureTarget), from which the main dialog's Start takes them.
//
// It owns the area selector, the input monitor and the window picker for its whole life; the picker listens to the
// input only while the presenter is picking. UI thread only.
#pragma once

#include "controller/CAreaSelector.h"
#include "controller/CInputMonitor.h"
#include "widgets/CSkinDialog.h"
#include "controller/CWindowCaptureImplement.h"
#include "platform/ScreenSource.h"

#include <QSize>

#include <map>
#include <memory>

class CPresentingHost;
class CWindowsMenuControl;
class QAction;
class QLabel;
class QMenu;
class QToolButton;

class CSelectforStart : public CSkinDialog {
    Q_OBJECT
public:
    enum : int { KindFullScreen = 0, KindArea = 1, KindApplication = 2 };
    enum : int {
        IdFullScreen = 1002, IdArea = 1003, IdApplication = 1004, IdStart = 1005, IdStop = 1009,
        IdChangeMonitors = 1014, IdPause = 1022, IdOneMonitorText = 1007, IdSelectText = 1008, IdLine = 1013
    };
    static constexpr int FindApplicationCommand = 32012;
    static constexpr int StartCommand = 32006;

    // host: the main dialog, which outlives the panel.
    CSelectforStart(CPresentingHost* host, QWidget* parent = nullptr);
    ~CSelectforStart() override;

    bool OnInitDialog() override;
    void Refresh();
    void OnMonitorsChanged();
    void UpdatePanelSize();
    QSize GetPanelSize() const { return m_size; }
    // The panel's controls lie at fixed places: the main dialog gives it its measured size.
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

    void OnFullScreen();
    void OnArea();
    void OnApplication();
    void OnFindApplication();
    void OnApplicationDropDown();
    void ShowAreaSelector();
    int OnWindowPicked(platform::WindowId window);
    void OnWindowListClick(QAction* item);
    void OnPauseButton();
    // What WM_CLOSE does: the window picker is put down.
    void Uninitialize();

    int GetCaptureKind() const { return m_nKind; }
    platform::WindowId GetChosenWindow() const { return m_chosen; }
    CAreaSelector* AreaSelector() { return m_pSelector.get(); }
    CWindowCaptureImplement& Picker() { return m_picker; }
    CInputMonitor& InputMonitor() { return m_monitor; }
    QMenu* ApplicationMenu() { return m_pMenu; }
    CWindowsMenuControl* WindowsMenu() { return m_pWindowsMenu.get(); }
    QToolButton* Button(int id) const;
    bool IsPickerRegistered() const { return m_bPickerRegistered; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void ActivatePicker(bool bOn);
    void DestroyAreaSelector();
    void SyncCaptureTarget();

    CPresentingHost* m_pHost;
    int m_nKind = KindFullScreen;
    platform::WindowId m_chosen = 0;
    std::unique_ptr<CAreaSelector> m_pSelector;
    CInputMonitor m_monitor;
    CWindowCaptureImplement m_picker;
    bool m_bPickerRegistered = false;
    QSize m_size;
    std::map<int, QToolButton*> m_buttons;
    QLabel* m_pOneMonitor = nullptr;
    QLabel* m_pSelect = nullptr;
    QMenu* m_pMenu = nullptr;
    std::unique_ptr<CWindowsMenuControl> m_pWindowsMenu;
};

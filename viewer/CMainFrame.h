// The viewer's main frame: a frameless tool window without a task-bar entry that covers the audience monitor and
// hosts the view. It is hidden until presenting starts, is shown without taking the focus (the presented window
// keeps it, or application mode would pause at once), and stays above the other windows.
//
// Closing by the window manager (Alt+F4, the close button of a task list) is ignored; only CloseForExit closes it.
// A display change (a screen added or removed, a geometry change) re-places the frame on the audience monitor and
// stops presenting, with the stopped event, when the monitors are no longer valid.
//
// UI thread only.
#pragma once

#include <QMainWindow>

#include <functional>

class CCaptureTarget;
class CZephraView;
class QScreen;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    CMainFrame(CCaptureTarget& target, QWidget* pParent = nullptr);
    ~CMainFrame() override;

    // The view becomes the central widget (owned by the frame from then on).
    void SetView(CZephraView* pView);
    CZephraView* GetView() const { return m_pView; }

    // Moves the frame over the audience monitor; hides it when that monitor is not live. False when hidden.
    bool PlaceOnViewerMonitor();
    // Shown over the audience monitor, on top, without activation.
    void ShowPresenting();
    // Ends the frame's life: the close that is not ignored.
    void CloseForExit();

    // Called after every display change (after re-placing the frame).
    void SetDisplayChangedHandler(std::function<void()> handler) { m_onDisplayChanged = std::move(handler); }
    void OnDisplayChanged();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void WatchScreen(QScreen* pScreen);
    void MarkSkipTaskbar();

    CCaptureTarget& m_target;
    CZephraView* m_pView = nullptr;
    bool m_bExit = false;
    std::function<void()> m_onDisplayChanged;
};

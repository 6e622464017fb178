// The mouse and the keyboard seen system-wide while the presenter points at a window to present: the input monitor
// reads the raw input of the display (platform::RawInputSource) and hands every record to its listeners
// (CFunImplementBase) in list order.
//
// Threads: the source's worker thread reads the display; each record is passed to the user-interface thread, where
// the listeners run (they work with windows, which belong to that thread). Pointer moves are coalesced: while one
// move waits for the UI thread, further moves are dropped (the listener reads the cursor position when it runs).
// The monitor listens to the devices only while SetListening(true) (while picking), not all the time.
//
// The display reports no raw motion for a pointer moved to an absolute place (a tablet, a touch screen, a remote
// desktop, a warp): while listening to the mouse the monitor also looks at the pointer's position every
// kPointerPollMs and hands a move to the listeners when it changed since the last one they saw.
//
// Mouse flags: 1 left button, 2 right button, 0x10 middle button, 4 Shift held, 8 Ctrl held. Key codes are the
// keyboard's scan codes (1 is Esc).
#pragma once

#include "platform/RawInput.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

class CFunImplementBase {
public:
    virtual ~CFunImplementBase() = default;
    virtual bool Initialize() = 0;
    virtual void Uninitialize() = 0;
    virtual bool Activate(bool bOn) = 0;
    virtual void OnMouseMove(unsigned flags, int x, int y) = 0;
    virtual void OnLButtonDown(unsigned flags, int x, int y) = 0;
    virtual void OnLButtonUp(unsigned flags, int x, int y) = 0;
    virtual void OnRButtonDown(unsigned flags, int x, int y) = 0;
    virtual void OnRButtonUp(unsigned flags, int x, int y) = 0;
    virtual void OnMouseWheel(unsigned /*flags*/, int /*delta*/, int /*x*/, int /*y*/) {}
    virtual void OnMButtonDown(unsigned flags, int x, int y) = 0;
    virtual void OnMButtonUp(unsigned flags, int x, int y) = 0;
    virtual void OnKeyDown(uint32_t key, uint32_t time, uint32_t sequence) = 0;
    virtual void OnKeyUp(uint32_t key, uint32_t time, uint32_t sequence) = 0;
};

class CInputMonitor : public QObject {
    Q_OBJECT
public:
    enum : unsigned { DeviceMouse = 1, DeviceKeyboard = 2 };
    static constexpr uint32_t KeyEscape = 1;
    static constexpr int kPointerPollMs = 40;

    CInputMonitor();
    ~CInputMonitor() override;

    // Opens the display's raw input; 0 when done or already started, else an error value.
    int Start(QWidget* window, unsigned devices);
    // Start; false when it failed.
    bool StartAndAcquire(QWidget* window, unsigned devices);
    bool IsStarted() const { return m_source != nullptr; }
    // Listeners are not owned; they outlive the monitor or Stop it first.
    void AddListener(CFunImplementBase* listener);
    // Listens to the started devices (on) or to none.
    bool SetListening(bool bOn);
    bool IsListening() const { return m_bListening; }
    void Stop();

    // Hands one record to the listeners (UI thread).
    void Dispatch(const platform::RawInputEvent& event);

private:
    // A move the raw input did not report: the pointer is elsewhere than at the last move handed out.
    void PollPointer();

    std::unique_ptr<platform::RawInputSource> m_source;
    unsigned m_devices = 0;
    bool m_bListening = false;
    std::vector<CFunImplementBase*> m_listeners;
    std::shared_ptr<std::atomic<bool>> m_movePending = std::make_shared<std::atomic<bool>>(false);
    QTimer m_pointerPoll;
    platform::Point m_lastMove;
};

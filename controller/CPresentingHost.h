// What the capture-mode panel, the area selector and the window picker need from the main dialog: its presenting
// state and commands, and the place where a chosen area becomes the capture area. The main dialog implements it.
#pragma once

#include "platform/Geometry.h"

class QWidget;

class CPresentingHost {
public:
    virtual ~CPresentingHost() = default;

    // 0 stopped, 1 presenting, 2 paused.
    virtual int GetPresentingState() const = 0;
    virtual void OnStart() = 0;
    virtual void OnPause() = 0;
    virtual void OnStop() = 0;
    // Command 32017: choose the monitors.
    virtual void OnChangeMonitors() = 0;
    // The area selector's area (inclusive right and bottom) on every move or resize: fits it into the source monitor,
    // makes it the capture area and, while presenting, tells the viewer.
    virtual void ApplyArea(const platform::Rect& area) = 0;
    virtual void UpdateStatusText() = 0;
    // The application's main window (the picker never offers it).
    virtual QWidget* MainWindow() = 0;
};

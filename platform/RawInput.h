// The mouse and the keyboard seen system-wide, over every program's windows and without grabbing them: on X11 the
// XInput2 raw events of the root window (the master devices). The source listens only while asked to (Listen); its
// worker thread reads the events and hands them to the sink, on that thread.
#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

struct RawInputEvent {
    enum Kind { Motion, ButtonPress, ButtonRelease, KeyPress, KeyRelease };
    Kind kind = Motion;
    // Buttons: 1 left, 2 middle, 3 right, 4 and 5 the wheel up and down. Keys: the X key code.
    uint32_t detail = 0;
    uint32_t time = 0;
    uint32_t sequence = 0;
};

class RawInputSource {
public:
    // Bits of Listen's devices.
    enum : unsigned { Mouse = 1, Keyboard = 2 };
    // Bits of Modifiers().
    enum : unsigned { Shift = 4, Control = 8 };

    using Sink = std::function<void(const RawInputEvent&)>;

    virtual ~RawInputSource() = default;
    // Starts or stops listening to the devices (0 stops); false when the display refused.
    virtual bool Listen(unsigned devices) = 0;
    // The pointer's position on the screen now, and the Shift and Ctrl keys held now.
    virtual Point CursorPos() = 0;
    virtual unsigned Modifiers() = 0;

    // The source of this display; null without a display or without XInput 2.2.
    static std::unique_ptr<RawInputSource> Create(Sink sink);
};

} // namespace platform

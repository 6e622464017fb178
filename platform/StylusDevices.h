// Whether this is a tablet computer: one with a stylus input device (pen or eraser of a drawing tablet, or a tablet
// screen's pen). The X11 answer comes from the XInput2 device list; a fixed answer stands in for tests and for runs
// without a display.
//
// How a device counts as a stylus: a pointer device (attached or floating) whose name says stylus, pen or eraser, or
// whose valuators carry both the "Abs Pressure" and the "Abs Tilt X" labels that tablet drivers give. Device names
// and labels come from the X server's drivers and are only compared, never trusted beyond that.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

class StylusDevices {
public:
    virtual ~StylusDevices() = default;
    // Asks the input devices present now; false when there is none or the question cannot be asked.
    virtual bool HasStylus() = 0;
};

// A fixed answer.
class FixedStylusDevices final : public StylusDevices {
public:
    explicit FixedStylusDevices(bool hasStylus) : m_hasStylus(hasStylus) {}
    bool HasStylus() override { return m_hasStylus; }

private:
    bool m_hasStylus;
};

// The XInput2 device list of the display named (null: $DISPLAY). Never null: without a display, or on a server
// without XInput 2, the answer is a fixed false.
std::unique_ptr<StylusDevices> OpenStylusDevices(const char* displayName = nullptr);

// The rule above for one pointer device: its name and the names of its valuator labels.
bool IsStylusDevice(const QString& name, const QStringList& valuatorLabels);

} // namespace platform

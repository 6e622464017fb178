// A paint device of a given size that paints with a paint engine of the test's own (one that counts what it is asked
// to draw, say), so that a test can see the work a drawing gives the painter. The engine lives as long as the device.
#pragma once

#include <QPaintDevice>

#include <climits>

namespace test {

template <class Engine> class EngineSurface : public QPaintDevice {
public:
    EngineSurface(int w, int h) : m_w(w), m_h(h) {}
    ~EngineSurface() override = default;
    QPaintEngine* paintEngine() const override { return &engine; }

    mutable Engine engine;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_w;
        case PdmHeight:
            return m_h;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmWidthMM:
            return m_w * 254 / 960;
        case PdmHeightMM:
            return m_h * 254 / 960;
        default:
            return 96;
        }
    }

private:
    int m_w, m_h;
};

} // namespace test

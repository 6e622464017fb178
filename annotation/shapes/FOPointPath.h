// A small shared point array: the outline of an ellipse or of a rounded rectangle, built by the two factories below
// and used by the rounded rectangle shape and the canvas's rubber band.
//
// A path is a handle on shared data with a use count. Copies share the data (the count goes up); Release drops the
// handle's use and leaves the handle on the empty path; the destructor releases too. Every empty result shares one
// process-wide empty path with use count 0, which is never freed. UI thread only.
#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

// low when value < low, high when value > high, else value.
template <class T> constexpr T FOClamp(T value, T low, T high) {
    return value < low ? low : (value > high ? high : value);
}

class FOPointPath {
public:
    struct Data {
        std::vector<platform::Point> points;
        std::vector<uint8_t> flags; // one per point when asked for; the builders never ask
        int32_t count = 0;
        int32_t useCount = 0; // 0 only for the shared empty path
    };

    // The shared empty path.
    FOPointPath();
    FOPointPath(const FOPointPath& other);
    FOPointPath& operator=(const FOPointPath& other);
    ~FOPointPath();

    // The axis-parallel ellipse around the centre with half-axes a (x) and b (y), from the rightmost point
    // counter-clockwise on the screen, not closed; n points rounded up to a multiple of 4 (0: chosen from the size;
    // a negative n counts as 0). a or b 0: the empty path.
    static FOPointPath CreateEllipse(const platform::Point& centre, int a, int b, int n = 0);
    // The closed outline of the rectangle with elliptic corners of radii rx, ry (clamped to half the size). An empty
    // rectangle gives the empty path; a zero radius gives the rectangle's five-point closed outline.
    static FOPointPath CreateRoundRect(const platform::Rect& rect, int rx, int ry);

    const platform::Point* GetPoints() const { return m_data->points.data(); }
    int GetCount() const { return m_data->count; }
    int GetUseCount() const { return m_data->useCount; }
    bool IsSharedEmpty() const { return m_data == EmptyData(); }

    // Drops this handle's use of the data (freeing it with the last use); the handle is left on the empty path.
    void Release();

private:
    static Data* EmptyData();
    // Zeroed points (and zeroed flags when asked), use count 1.
    static Data* AllocData(int count, bool withFlags);
    static void FreeData(Data* data);

    Data* m_data;
};

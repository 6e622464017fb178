// The link: a line between two ports (CFOPortShape) of other shapes. Its first point sits on its start port and its
// last point on its end port, and it follows them: a port that moves asks its links to refresh their route. Between
// the two ends the link keeps the route points it was given. The four kinds differ only in how the route runs:
// - CFOLinkShape (type 91): straight segments through the route points;
// - CFOUpRightLinkShape (92): the right-angle route from the first to the last point (the line's right-angle mode);
// - CFOCornerLinkShape (93): one corner, across to the end's x and then straight to the end;
// - CFOBezierLinkShape (94): a bezier curve with the route points as its control points; a route of two points is
//   bent into an S whose guides stand half-way across.
//
// Ownership: a link does not own its ports (back-pointers); a port holds one reference on each link connected to it,
// and a port that goes away first disconnects its links. The recorded port names survive the record, so that a model
// loaded or copied connects its links again by name.
//
// Record: the line's record, then the recorded start-port name and end-port name (strings).
#pragma once

#include "annotation/shapes/CFOLineShape.h"

#include <atomic>

class CFOPortShape;

class CFOLinkShape : public CFOLineShape {
    ORV_DECLARE_SERIAL(CFOLinkShape)

public:
    // The kit type (property 1006).
    static constexpr int ShapeType = 91;

    CFOLinkShape();
    // The line's copy and the recorded port names; a copy is connected to no port.
    CFOLinkShape(const CFOLinkShape& source);
    CFOLinkShape& operator=(const CFOLinkShape&) = delete;
    ~CFOLinkShape() override;

    CFODrawShape* Clone() const override;

    // The number of link shapes that exist in the program: while it is 0, no list holds a link, and the model's link
    // bookkeeping, which runs on every add and every action, has nothing to walk.
    static int GetLiveCount();

    CFOPortShape* GetStartPort() const { return m_pStartPort; }
    CFOPortShape* GetEndPort() const { return m_pEndPort; }
    // Connects the start (end) to the port: the new one (when not null) holds the link, then the former port lets go
    // of it; the caller holds the link meanwhile. The route is not recomputed (UpdateRoute).
    void ConnectStart(CFOPortShape* pPort);
    void ConnectEnd(CFOPortShape* pPort);
    // Called by a port that goes away: the end on it is cleared, nothing else.
    void OnPortGone(const CFOPortShape* pPort);

    // The first point moves to the start port and the last to the end port (those present), then the route of the
    // kind is laid and the area rebuilt. A link of fewer than two points gets two.
    void UpdateRoute();

    const QString& GetStartPortName() const { return m_strStartPortName; }
    const QString& GetEndPortName() const { return m_strEndPortName; }
    void SetStartPortName(const QString& strName) { m_strStartPortName = strName; }
    void SetEndPortName(const QString& strName) { m_strEndPortName = strName; }

protected:
    explicit CFOLinkShape(int nShapeType);
    // The route of the kind through the points, whose ends are already on the ports; the straight link keeps them.
    virtual PointArray RoutePoints(const PointArray& points) const;
    void SerializeExtra(platform::Archive& ar) override;

private:
    void Connect(CFOPortShape*& pEnd, CFOPortShape* pPort, bool bOut);

    CFOPortShape* m_pStartPort = nullptr; // not owned
    CFOPortShape* m_pEndPort = nullptr;   // not owned
    QString m_strStartPortName;
    QString m_strEndPortName;
    static std::atomic<int> s_nLive;
};

class CFOUpRightLinkShape : public CFOLinkShape {
    ORV_DECLARE_SERIAL(CFOUpRightLinkShape)

public:
    static constexpr int ShapeType = 92;

    // The link with the right-angle flag set.
    CFOUpRightLinkShape();
    CFOUpRightLinkShape(const CFOUpRightLinkShape& source);
    ~CFOUpRightLinkShape() override;
    CFODrawShape* Clone() const override;
};

class CFOCornerLinkShape : public CFOLinkShape {
    ORV_DECLARE_SERIAL(CFOCornerLinkShape)

public:
    static constexpr int ShapeType = 93;

    CFOCornerLinkShape();
    CFOCornerLinkShape(const CFOCornerLinkShape& source);
    ~CFOCornerLinkShape() override;
    CFODrawShape* Clone() const override;

protected:
    // The first point, the corner (the last point's x, the first point's y) and the last point.
    PointArray RoutePoints(const PointArray& points) const override;
};

class CFOBezierLinkShape : public CFOLinkShape {
    ORV_DECLARE_SERIAL(CFOBezierLinkShape)

public:
    static constexpr int ShapeType = 94;

    CFOBezierLinkShape();
    CFOBezierLinkShape(const CFOBezierLinkShape& source);
    ~CFOBezierLinkShape() override;
    CFODrawShape* Clone() const override;

    // Drawn and hit-tested along the curve laid out as short straight segments, as the bezier line is.
    void BuildArea(CFOArea& area) override;
    void DrawTrackOutline(platform::DeviceContext* pDC) override;
    void DrawBody(platform::DeviceContext* pDC) override;
    void DrawBodyAlt(platform::DeviceContext* pDC) override;

protected:
    // Two points become four: the guides at half the way across, at the heights of the two ends.
    PointArray RoutePoints(const PointArray& points) const override;
};

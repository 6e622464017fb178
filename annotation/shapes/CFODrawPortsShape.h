// The base of every closed, fillable annotation shape (rectangle, rounded rectangle, ellipse, text box, and the
// viewer's markers and text shape through them). To the draw shape it adds a list of connection ports (CFOPortShape)
// placed relative to the shape's bounds, and it passes every change of geometry on to them. Each concrete shape gives
// itself one port at the centre when it is created; the port travels with the shape through moves, scaling,
// rotation, copies and the record. The presenter's tools never show or link ports; the model's link makers join link
// shapes to them, and the link-walking operations answer over the ports' links.
//
// Ownership: the port list holds one reference on each port (AddRef on insert, Release on removal); every port in the
// list has this shape as its owner, and the owner is cleared before a port leaves the list.
//
// Record: the draw-shape record, int32 number of ports, then each port as an archived CFOPortShape object. Reading is
// outside input: the ports are read into temporaries and taken over only when all of them were read; when the port
// part fails, the draw-shape part is put back as it was and the failure passes on.
#pragma once

#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFODrawShape.h"

#include <functional>

class CFOPortShape;

class CFODrawPortsShape : public CFODrawShape {
    ORV_DECLARE_SERIAL(CFODrawPortsShape)

public:
    // Node block size of the port list.
    static constexpr int PortBlockSize = 10;
    // FindPortAt's border: points closer than this to the bounds' edges find no port by distance.
    static constexpr int PortBorder = 20;

    // The draw shape; an empty port list; line width 1 and line colour black through the style's setters; the
    // dotted tracking pen dropped. No port is created here.
    CFODrawPortsShape();
    // A new shape constructed empty, then Copy(source).
    CFODrawPortsShape(const CFODrawPortsShape& source);
    // RemoveAllPorts, then the draw shape goes.
    ~CFODrawPortsShape() override;

    // Takes the source's draw-shape part (CFODrawShape::Copy) and its bounds as the position rectangle, then clones
    // of the source's ports, each owned by this shape. The source keeps its own ports.
    void Copy(const CFODrawPortsShape& source);

    // ---- Record ----
    void Serialize(platform::Archive& ar) override;

    // ---- Overrides of the draw shape ----
    CFODrawShape* Clone() const override;
    // Every port gets the same call; then the rectangle becomes the position rectangle (the area is not rebuilt).
    void SetRectAndUpdate(const platform::Rect& rect, double scaleX, double scaleY) override;
    void OnPortsChanged() override;
    // The base operation, then the same call on every port in list order.
    void Scale(double sx, double sy, double cx, double cy) override;
    void ScaleTracking(double sx, double sy, double cx, double cy) override;
    void Rotate(int nAngle, double cx, double cy) override;
    void RotateTracking(int nAngle, double cx, double cy) override;
    // The base result: false (and nothing forwarded) for an index outside the points.
    bool MovePoint(int nIndex, int dx, int dy) override;
    void Offset(int dx, int dy) override;
    void TrackOffset(int dx, int dy, int a, int b) override;
    // Offset and Scale so that the bounds become the rectangle; nothing for an empty rectangle or bounds without
    // width or height.
    void FitToRect(const platform::Rect& rect) override;
    // Every port is re-placed inside the bounds by its relative position.
    void OffsetPorts() override;
    void OnEditChanged() override;
    // The base outline, then the port outline hook.
    void DrawTrackOutline(platform::DeviceContext* pDC) override;
    // The shadow of the current points' polygon.
    void DrawShadow(platform::DeviceContext* pDC) override;
    // The concrete shapes draw the body; nothing here.
    void DrawBodyAlt(platform::DeviceContext* pDC) override;
    void DrawBody(platform::DeviceContext* pDC) override;
    // The base drawing, then DrawPorts with the flag set.
    void OnDraw(platform::DeviceContext* pDC) override;
    // Nothing when printing, invisible (1007 = 0), asked with the flag clear or while the draw-state flag is 0;
    // else every port draws itself.
    void DrawPorts(platform::DeviceContext* pDC, bool bFlag) override;
    // The position rectangle becomes the smallest rectangle holding the current points (0, 0, 0, 0 without).
    void RecalcBounds() override;
    // False for an index outside the points; else tracking point i becomes the moved point and every port follows.
    bool TrackMovePoint(int nIndex, int dx, int dy) override;
    // The tracking points become the current points (the tracking count the point count again after a drag that
    // changed it); every port begins tracking.
    void BeginTracking() override;

    // ---- Ports ----
    // Every port refreshes its links.
    virtual void OnPortsLinkChanged();
    // The outline of the ports while the shape is dragged: nothing here.
    virtual void DrawPortsOutline(platform::DeviceContext* pDC);
    virtual int GetPortCount() const;
    // The port at a list position (0 .. count - 1), or null: an index out of range finds nothing.
    CFOPortShape* GetPortAt(int nIndex) const;
    const CFOCompList& GetPortList() const { return m_ports; }

    // Appended at the tail (the list's reference), then owned by this shape. A null port is not added (false).
    virtual bool AddPort(CFOPortShape* pPort);
    // Each port of the list in order: owned by this shape, then appended.
    virtual void AddPorts(const CFOCompList& list);
    // A port of this list: its owner is cleared, then it is removed (released). False for any other port.
    virtual bool RemovePort(CFOPortShape* pPort);
    virtual void RemovePorts(const CFOCompList& list);
    // Every owner cleared, then every port released.
    virtual void RemoveAllPorts();
    // Every port refreshes the links that end on it.
    virtual void UpdatePorts();

    // ---- Link walking (each returns the number of entries appended, or the shape or port found) ----
    virtual int CollectLinks(CFOCompList& list) const;
    virtual int CollectLinks2(CFOCompList& list) const;
    virtual int CollectLinks3(CFOCompList& list) const;
    virtual int CollectAllLinks(CFOCompList& list) const;
    virtual int CollectOutLinks(CFOCompList& list) const;
    virtual int CollectInLinks(CFOCompList& list) const;
    virtual bool HasLinkTo(const FOIUnknown* pLink) const;
    virtual int CollectLinkedShapes(const CFODrawShape* pShape, CFOCompList& list) const;
    virtual int CollectOutLinkedShapes(const CFODrawShape* pShape, CFOCompList& list) const;
    virtual int CollectInLinkedShapes(const CFODrawShape* pShape, CFOCompList& list) const;
    virtual CFOPortShape* GetOtherPortOfLink(const FOIUnknown* pLink) const;
    virtual CFOPortShape* GetOwnPortOfLink(const FOIUnknown* pLink) const;
    virtual int CollectLinksToShape(const CFODrawShape* pShape, CFOCompList& list) const;
    virtual CFODrawShape* GetOtherShapeOfLink(const FOIUnknown* pLink) const;
    virtual int CollectAllConnected(CFOCompList& list);
    virtual int CollectOutConnected(CFOCompList& list);
    virtual int CollectInConnected(CFOCompList& list);

    // ---- Finding and creating ports ----
    // The last port whose own hit test takes the point; else, inside the bounds shrunk by min(20, half the size),
    // the port nearest to the point (the earlier on a tie); else null.
    virtual CFOPortShape* FindPortAt(const platform::Point& point) const;
    // The last port at exactly that relative position, or null.
    virtual CFOPortShape* FindPortByPosition(double rx, double ry) const;
    // A new port at the relative position of the bounds, added and owned; returns it (the list holds it).
    virtual CFOPortShape* CreatePortAt(double rx, double ry);
    // The same with the given port (a new one when null).
    virtual CFOPortShape* CreatePortAtRel(CFOPortShape* pPort, double rx, double ry);
    // A port at an absolute point, by its position relative to the bounds.
    virtual CFOPortShape* CreatePortAtPoint(const platform::Point& point);
    virtual CFOPortShape* CreatePortAtPoint2(CFOPortShape* pPort, const platform::Point& point);
    // A port at the position of the code: 0 centre, 1 top left, 2 top middle, 3 top right, 4 right middle, 5 bottom
    // right, 6 bottom middle, 7 bottom left, 8 left middle; any other code the top left.
    virtual CFOPortShape* CreateDefaultPort(int nCode);
    // The first port whose relative x and y both lie in 0.49 .. 0.51, or null.
    CFOPortShape* FindCenterPort() const;

    // For a Serialize that writes or reads the record of its base first and then fields of its own: `base` serialises
    // the base's part, `rest` the remaining fields (taking them over only when all were read). When loading and
    // `rest` fails, the base's part is put back from a record of it made before reading and the failure passes on,
    // so the shape is left as it was. Storing just runs both.
    static void SerializeAtomic(platform::Archive& ar, const std::function<void(platform::Archive&)>& base,
                                const std::function<void(platform::Archive&)>& rest);

protected:
    // Style properties set by number through the style record's rules (nothing without a style record). A colour
    // property that a cached brush or pen depends on drops that cache, as the setters do.
    void SetStyleInt(int nPropId, int nValue);
    void SetStyleBool(int nPropId, bool bValue);
    void SetStyleColor(int nPropId, platform::COLORREF crValue);
    void SetStyleString(int nPropId, const QString& value);
    // The current points filled in the style's fill colour, pattern colour and fill type (FillPolygon, or the Bezier
    // path of FillPolygon2), outlined with the selected pen. Nothing without a style record.
    void FillCurrentPoints(platform::DeviceContext* pDC, bool bBezier);

    // The start and end ports of a link shape (CFOLinkShape); none for anything else.
    virtual CFOPortShape* GetLinkStartPort(const FOIUnknown* pLink) const;
    virtual CFOPortShape* GetLinkEndPort(const FOIUnknown* pLink) const;

    CFOCompList m_ports{PortBlockSize};

private:
    // Each port of the list, head to tail.
    template <class F> void ForEachPort(F f) const;
    // Links gathered by one of the collect operations into a temporary list, handed to f.
    template <class F> void ForEachGatheredLink(int (CFODrawPortsShape::*collect)(CFOCompList&) const, F f) const;
    int CollectConnected(int (CFODrawPortsShape::*collect)(CFOCompList&) const,
                         int (CFODrawPortsShape::*recurse)(CFOCompList&), CFOCompList& list);
};

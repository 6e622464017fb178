// The dimension line: a straight line between two points with an extension line standing at each of its ends,
// square to the line on its left (seen from the first point towards the second) and as long as the extension length.
// It is the straight line otherwise: its points are its handles, it may carry line ends, and it is hit along the
// line and along its two extension lines.
#pragma once

#include "annotation/shapes/CFOLineShape.h"

class CFODimLineShape : public CFOLineShape {
    ORV_DECLARE_SERIAL(CFODimLineShape)

public:
    // The kit type (property 1006).
    static constexpr int ShapeType = 35;

    CFODimLineShape();
    CFODimLineShape(const CFODimLineShape& source);
    CFODimLineShape& operator=(const CFODimLineShape&) = delete;
    ~CFODimLineShape() override;

    CFODrawShape* Clone() const override;
    void BuildArea(CFOArea& area) override;
    void DrawBody(platform::DeviceContext* pDC) override;
    void DrawBodyAlt(platform::DeviceContext* pDC) override;

    int GetExtensionLength() const { return m_nExtension; }
    // The length of the two extension lines, held to the coordinate bound (a record with a longer one is refused);
    // the area is rebuilt.
    void SetExtensionLength(int nLength);

protected:
    // The extension length (int32) after the line's record.
    void SerializeExtra(platform::Archive& ar) override;

private:
    // The two extension lines of the points (each a pair: the end of the line, then its outer end); empty for a
    // line of fewer than two points or of no length.
    PointArray ExtensionLines(const platform::Point* points, int nCount) const;

    int32_t m_nExtension = 0;
};

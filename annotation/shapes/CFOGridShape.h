// The grid: a rectangle divided into rows and columns of equal cells by straight lines between opposite edges, so that
// the division follows the rectangle through scaling, rotation and skewing. It is the rectangle otherwise (fill,
// outline, a centre port). The three layout values are kept and recorded for whoever lays content out in the cells;
// the grid's own drawing does not use them.
//
// Record: the rectangle's record, then int32 rows, columns and the three layout values. Any counts read back draw
// safely: fewer than two rows (columns) draw no dividing line, and no more lines are drawn than MaxDividers.
#pragma once

#include "annotation/shapes/CFORectShape.h"

#include <array>
#include <cstdint>

class CFOGridShape : public CFORectShape {
    ORV_DECLARE_SERIAL(CFOGridShape)

public:
    static constexpr int KitType = 42;
    // Lines closer together than a unit coincide: far more than a grid can show apart.
    static constexpr int MaxDividers = 4096;

    // The rectangle of kit type 42, one row and one column, layout values 0.
    CFOGridShape();
    CFOGridShape(const CFOGridShape& source);
    ~CFOGridShape() override;

    void Serialize(platform::Archive& ar) override;
    CFODrawShape* Clone() const override;

    // The rectangle's Create with the rows and the columns.
    virtual void Create(const platform::Rect& rect, int nRows, int nColumns, const QString& caption);
    using CFORectShape::Create;

    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    int GetLayoutValue(int nIndex) const;
    // Index 0 to 2; any other index changes nothing.
    void SetLayoutValue(int nIndex, int nValue);

    // The rectangle, then the dividing lines.
    void DrawBody(platform::DeviceContext* pDC) override;
    void DrawBodyAlt(platform::DeviceContext* pDC) override;

private:
    int32_t m_nRows = 1;
    int32_t m_nColumns = 1;
    std::array<int32_t, 3> m_layout{};
};

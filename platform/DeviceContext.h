// The device context every shape, the model and the canvas draw through: the drawing model of the platform the
// drawing code was written for (selected pen, brush and font, text and background colours, mix modes, a current
// position, logical-to-device mapping, clipping, paths), painted with a QPainter.
//
// Design notes:
// - Every coordinate is converted to device pixels first (LPtoDP, integer rounding below) and drawn with the painter
//   untransformed, so that painting and LPtoDP/DPtoLP agree to the pixel. Mapping: device = viewport origin +
//   round((logical - window origin) * viewport extent / window extent), the product exact in 64 bits and halves
//   rounded away from zero; DPtoLP is the same with the roles swapped. With a viewport extent that is an integer
//   multiple of the window extent (zoom 1, 2, 3 ...), DPtoLP(LPtoDP(p)) == p for every point.
// - Pixel coverage follows the platform: an integer device coordinate names a pixel; fills cover the pixels whose
//   centres lie inside the figure; one-pixel lines leave out their last pixel; Rectangle/Ellipse/RoundRect(l,t,r,b)
//   cover the pixels l..r-1 and t..b-1 with the pen (one less on the right and bottom with the null pen); FillRect
//   covers l..r-1. Antialiasing is always off.
// - Mix modes (SetROP2) and raster operations (BitBlt, PatBlt) use QPainter's raster-op composition modes. They are
//   exact on the raster engine, i.e. on a QImage (RGB32 or ARGB32 premultiplied; alpha stays 255) and on widget
//   back buffers, which are images. On other paint devices (printer, PDF, pictures) Qt ignores raster ops: drawing
//   there falls back to plain copying, and BitBlt/PatBlt of an operation that reads the destination draw nothing
//   and return false. Operations with no composition mode of their own (e.g. MERGECOPY) are computed pixel by pixel,
//   which needs an image target.
// - Pattern and hatch brushes take their colours from the context when they are used (text colour, background
//   colour, background mode), as the platform's monochrome brushes do.
//
// Ownership: a context made on a QImage or a QPaintDevice owns the QPainter it opens on it (for the context's
// lifetime; one context per device at a time) but not the device, which must outlive it. A context made on an
// active QPainter (a widget's paint event) borrows it and leaves it active; the painter's own clip is kept as the
// outer bound of every clip set here. A memory context (width, height) owns its image.
#pragma once

#include "platform/GdiObjects.h"
#include "platform/Geometry.h"
#include "platform/Region.h"
#include "platform/StrokeOutline.h"

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QPaintDevice;
class QPainter;
class QPainterPath;
class QFontMetrics;
class QBrush;

namespace platform {

// Mix modes (SetROP2).
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Raster operations (BitBlt, StretchBlt, PatBlt).
constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr uint32_t SRCPAINT = 0x00EE0086;
constexpr uint32_t SRCAND = 0x008800C6;
constexpr uint32_t SRCINVERT = 0x00660046;
constexpr uint32_t SRCERASE = 0x00440328;
constexpr uint32_t NOTSRCCOPY = 0x00330008;
constexpr uint32_t NOTSRCERASE = 0x001100A6;
constexpr uint32_t MERGECOPY = 0x00C000CA;
constexpr uint32_t MERGEPAINT = 0x00BB0226;
constexpr uint32_t PATCOPY = 0x00F00021;
constexpr uint32_t PATPAINT = 0x00FB0A09;
constexpr uint32_t PATINVERT = 0x005A0049;
constexpr uint32_t DSTINVERT = 0x00550009;
constexpr uint32_t BLACKNESS = 0x00000042;
constexpr uint32_t WHITENESS = 0x00FF0062;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Text alignment (SetTextAlign).
constexpr unsigned TA_NOUPDATECP = 0;
constexpr unsigned TA_UPDATECP = 1;
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;

// DrawText formats.
constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_EXPANDTABS = 0x0040;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;

// Path point types (GetPath, PolyDraw).
constexpr uint8_t PT_CLOSEFIGURE = 0x01;
constexpr uint8_t PT_LINETO = 0x02;
constexpr uint8_t PT_BEZIERTO = 0x04;
constexpr uint8_t PT_MOVETO = 0x06;

// GetDeviceCaps indexes and values.
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_STRETCHBLT = 0x0800;

// TEXTMETRIC, in logical units. pitchAndFamily bit 0 (TMPF_FIXED_PITCH) is set for a variable-pitch font: the
// platform's name for that bit says the opposite of what it means, and the drawing code tests it that way.
struct TextMetrics {
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0; // height - em size
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 0;
    bool italic = false;
    bool underlined = false;
    bool struckOut = false;
    uint8_t pitchAndFamily = 0;
};
constexpr uint8_t TMPF_FIXED_PITCH = 0x01;

class DeviceContext {
public:
    enum class Technology { Display, Printer };

    // The largest font size in device pixels that text is drawn and measured at; a larger font is drawn at this size.
    static constexpr int MaxFontPixels = 4096;

    // On an image (the main case): the context opens and owns a painter on it until it is destroyed.
    explicit DeviceContext(QImage* image);
    // On any paint device: a widget's back buffer, or a printer (technology Printer: IsPrinting() is true,
    // LOGPIXELS are the device's, raster ops fall back as noted above).
    DeviceContext(QPaintDevice* device, Technology technology);
    // On an active painter, borrowed (not ended here).
    DeviceContext(QPainter* painter, Technology technology);
    // A memory context owning a width x height RGB32 image, black as a new compatible bitmap is.
    DeviceContext(int width, int height);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // False when the painter could not be opened (null or busy device): every drawing call then does nothing.
    bool IsValid() const;
    bool IsPrinting() const { return m_technology == Technology::Printer; }
    QImage* Image() const { return m_image; } // the image drawn on, or null
    // True once a drawing call made pixels depend on what lay under them other than by source-over (a raster
    // operation, or a copy of pixels or a pattern that are not opaque): such drawing done on a transparent layer and
    // laid over a picture later would not give the same pixels as drawing on the picture.
    bool CombinedWithDestination() const { return m_combinedWithDestination; }
    // Direct use of the painter may change its clip or hints: the next drawing call here sets them again.
    QPainter* Painter() const {
        m_painterPrepared = false;
        return m_painter;
    }
    Size DeviceSize() const;

    // Saved states: SaveDC returns the new depth (1 for the first save). RestoreDC(n > 0) returns to the state saved
    // at depth n, RestoreDC(n < 0) pops -n states; anything else (or a depth that does not exist) fails unchanged.
    int SaveDC();
    bool RestoreDC(int saved);

    Pen SelectPen(const Pen& pen); // each returns the previous object
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    const Pen& GetPen() const { return m_state.pen; }
    const Brush& GetBrush() const { return m_state.brush; }
    const Font& GetFont() const { return m_state.font; }

    COLORREF SetTextColor(COLORREF color); // each setter returns the previous value
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode); // TRANSPARENT or OPAQUE; other values are refused (returns 0)
    int SetROP2(int mode);   // R2_BLACK..R2_WHITE; other values are refused (returns 0)
    int SetPolyFillMode(int mode);
    unsigned SetTextAlign(unsigned align);
    COLORREF GetTextColor() const { return m_state.textColor; }
    COLORREF GetBkColor() const { return m_state.bkColor; }
    int GetBkMode() const { return m_state.bkMode; }
    int GetROP2() const { return m_state.rop2; }
    int GetPolyFillMode() const { return m_state.polyFillMode; }
    unsigned GetTextAlign() const { return m_state.textAlign; }

    // Mapping. The metric modes assume 96 pixels an inch with y growing upwards. Extents are ignored outside
    // MM_ISOTROPIC/MM_ANISOTROPIC and refused when zero; MM_ISOTROPIC shrinks one viewport extent to keep units
    // square, as the platform does.
    int SetMapMode(int mode);
    int GetMapMode() const { return m_state.mapMode; }
    Point SetWindowOrg(int x, int y);
    Point SetViewportOrg(int x, int y);
    Size SetWindowExt(int cx, int cy);
    Size SetViewportExt(int cx, int cy);
    Point GetWindowOrg() const { return m_state.windowOrg; }
    Point GetViewportOrg() const { return m_state.viewportOrg; }
    Size GetWindowExt() const { return m_state.windowExt; }
    Size GetViewportExt() const { return m_state.viewportExt; }
    void LPtoDP(Point* points, int count = 1) const;
    void LPtoDP(Rect* rect) const;
    void DPtoLP(Point* points, int count = 1) const;
    void DPtoLP(Rect* rect) const;
    // A size (no origins): each component scaled by the extents, sign kept.
    Size LPtoDPSize(Size size) const;
    Size DPtoLPSize(Size size) const;

    // Lines and figures (logical units).
    Point MoveTo(int x, int y); // returns the previous position
    Point GetCurrentPosition() const { return m_state.currentPos; }
    bool LineTo(int x, int y);
    bool Polyline(const Point* points, int count);
    // The same line, its outline kept in (or taken from) the given one when the pen is solid and wider than a pixel.
    bool Polyline(const Point* points, int count, StrokeOutline* outline);
    bool Polygon(const Point* points, int count);
    bool PolyBezier(const Point* points, int count); // count = 1 + 3n
    bool PolyDraw(const Point* points, const uint8_t* types, int count);
    bool Rectangle(int left, int top, int right, int bottom);
    bool RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    bool Ellipse(int left, int top, int right, int bottom);
    // Counter-clockwise from the radial through (xStart, yStart) to the one through (xEnd, yEnd).
    bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    bool Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    bool Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    bool Rectangle(const Rect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    bool Ellipse(const Rect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }

    // Rectangles painted with a brush, ignoring the pen and the mix mode.
    bool FillRect(const Rect& rect, const Brush& brush);
    bool FillSolidRect(const Rect& rect, COLORREF color) { return FillRect(rect, Brush::Solid(color)); }
    bool FrameRect(const Rect& rect, const Brush& brush); // a frame one logical unit wide
    // A polygon (logical units) filled with a solid colour of the given opacity (0 transparent .. 255 opaque, clamped)
    // blended over what is there, by the alternate (even-odd) rule, with no outline; the way a semi-transparent
    // highlighter is laid over a picture. The selected pen and brush, the mix mode and an open path play no part
    // (the figure is painted at once); the clip applies. False for fewer than two points or an invalid context.
    bool FillPolygonAlpha(const Point* points, int count, COLORREF color, int alpha);
    // Several such polygons laid one after the other, each blended on its own as FillPolygonAlpha does (where two
    // overlap, the colour is laid twice): points holds them in turn, counts[i] points for the i-th. Polygons of
    // fewer than two points are skipped. False for an invalid context or bad arguments.
    bool FillPolygonsAlpha(const Point* points, const int* counts, int polygonCount, COLORREF color, int alpha);
    bool InvertRect(const Rect& rect);

    // Block transfers; sizes in logical units of the respective context. A source without an image draws nothing.
    bool PatBlt(int x, int y, int width, int height, uint32_t rop);
    bool BitBlt(int x, int y, int width, int height, const DeviceContext& source, int xSrc, int ySrc, uint32_t rop);
    bool StretchBlt(int x, int y, int width, int height, const DeviceContext& source, int xSrc, int ySrc, int widthSrc,
                    int heightSrc, uint32_t rop);
    // From an image, in device units of the image.
    bool StretchBlt(int x, int y, int width, int height, const QImage& source, int xSrc, int ySrc, int widthSrc,
                    int heightSrc, uint32_t rop);

    // Text (the selected font, text colour; background mode and colour for the cell).
    bool TextOut(int x, int y, const QString& text);
    Size GetTextExtent(const QString& text) const;
    TextMetrics GetTextMetrics() const;
    // Returns the height of the text in logical units (0 on failure). With DT_CALCRECT nothing is drawn and the
    // rectangle's right and bottom are set to fit the text, laid out exactly as it would be drawn.
    int DrawText(const QString& text, Rect* rect, unsigned format);

    // Clipping (the clip is kept in device units, as the platform keeps it).
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const Rect& r) { return IntersectClipRect(r.left, r.top, r.right, r.bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int SelectClipRgn(const Region* region, int mode = RGN_COPY); // region in device units; null removes the clip
    int GetClipBox(Rect* rect) const;                             // logical units; returns the region kind
    // The device pixels drawing can reach: the clip's bounding box within the surface, in device units. Regions and
    // masks built for clipping are cut to it, so their cost follows what is visible, not the shape's extent.
    Rect GetDeviceClipBox() const;
    bool GetClipRgn(Region* region) const;                        // false when there is no clip
    bool PtVisible(int x, int y) const;

    // Paths: between BeginPath and EndPath the line and figure calls record into the path instead of drawing.
    bool BeginPath();
    bool EndPath();
    bool AbortPath();
    bool CloseFigure();
    bool StrokePath();
    bool FillPath();
    bool StrokeAndFillPath();
    bool SelectClipPath(int mode);
    Region PathToRegion(); // consumes the path; device units, within the surface
    // The closed path's points in logical units and their types; false when there is no closed path.
    bool GetPath(std::vector<Point>* points, std::vector<uint8_t>* types) const;

    int GetDeviceCaps(int index) const;

private:
    struct PathPoint {
        double x, y; // device units
        uint8_t type;
    };
    struct State {
        Pen pen;
        Brush brush;
        Font font;
        COLORREF textColor = 0;
        COLORREF bkColor = 0xFFFFFF;
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        int polyFillMode = ALTERNATE;
        unsigned textAlign = TA_TOP | TA_LEFT;
        int mapMode = MM_TEXT;
        Point windowOrg;
        Point viewportOrg;
        Size windowExt{1, 1};
        Size viewportExt{1, 1};
        Point currentPos;
        bool hasClip = false;
        QRegion clip; // device units; meaningful when hasClip
    };

    void Init();
    // The one body of Arc, Pie and Chord (kind 0, 1, 2): the part of the rectangle's ellipse between the radials to
    // the two points (logical units), stroked, and filled for Pie and Chord.
    bool ArcFigure(int kind, const Rect& rect, const Point& start, const Point& end);
    int MapX(int x) const;
    int MapY(int y) const;
    int UnmapX(int x) const;
    int UnmapY(int y) const;
    Point ToDevice(int x, int y) const { return Point(MapX(x), MapY(y)); }
    Rect ToDevice(const Rect& r) const;
    // SetWindowExt and SetViewportExt: the extent (one of m_state's) set where the mapping mode takes extents.
    Size SetExtent(Size* extent, int cx, int cy);
    void AdjustIsotropic();

    // Drawing in device units.
    void PreparePainter();
    bool Rop2Draws() const { return m_state.rop2 != R2_NOP; }
    bool StrokeDevice(const std::vector<PathPoint>& figure, StrokeOutline* outline = nullptr);
    void DrawStrokeBatches(std::vector<std::pair<QPainterPath, QPen>> batches, bool replaces, bool filled,
                           bool linesApart = false);
    bool FillDevice(const QPainterPath& path);
    bool Figure(std::vector<PathPoint>&& outline, double fillOffset, bool canFill);
    QPainterPath FillOf(const std::vector<PathPoint>& figures, double offset = 0) const;
    Rect FrameBox(int left, int top, int right, int bottom) const;
    void AddToPath(const std::vector<PathPoint>& figure);
    std::vector<PathPoint> TakePath();
    bool BrushFor(const Brush& brush, QBrush* out) const;
    int DevicePenWidth() const;
    QRegion ClipRegion() const;
    Rect DeviceBounds() const;
    // PathToRegion cut to the rectangle (device units).
    Region PathToRegionWithin(const Rect& within);
    bool RasterOp(const Rect& target, const QImage* source, const QRect& sourceRect, uint32_t rop);
    // FillRect, or FrameRect with frameOnly.
    bool BrushRect(const Rect& rect, const Brush& brush, bool frameOnly);

    QFont DeviceFont() const;
    void LayoutText(const QString& text, int width, unsigned format, const QFontMetrics& fm,
                    std::vector<QString>* lines) const;

    Technology m_technology = Technology::Display;
    std::unique_ptr<QImage> m_ownedImage;
    std::unique_ptr<QPainter> m_ownedPainter;
    QImage* m_image = nullptr;
    QPaintDevice* m_device = nullptr;
    QPainter* m_painter = nullptr;
    bool m_hasOuterClip = false;
    // What PreparePainter last gave the painter; it sets the painter again only when the clip differs.
    mutable bool m_painterPrepared = false;
    bool m_preparedHasClip = false;
    QRegion m_preparedClip;
    QRegion m_outerClip;
    bool m_combinedWithDestination = false;

    State m_state;
    std::vector<State> m_saved;

    enum class PathState { None, Open, Closed };
    PathState m_pathState = PathState::None;
    std::vector<PathPoint> m_path;
};

} // namespace platform

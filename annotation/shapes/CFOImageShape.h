// The picture shape: a rectangle that shows a picture stretched over its box. Paste makes one from a picture on the
// clipboard (SetBitmap); the model's factory makes one from a picture file (LoadPicture). The metafile shapes derive
// from it and differ only in their kit type, since this system keeps every picture as an image.
//
// Design notes:
// - The transparent colour is applied once, when the picture is taken: its pixels become fully transparent in the
//   shape's own copy, so drawing is a plain stretched draw over what lies below.
// - Pictures are bounded (MaxPictureSide on each side) wherever they come from: a larger picture is refused by
//   SetBitmap and LoadPicture and fails a record that carries it.
//
// Record: the rectangle's record, then the picture as a PNG byte block (uint32 length, the bytes; length 0 for no
// picture) and the transparent colour (uint32 colour reference, 0xFFFFFFFF for none).
#pragma once

#include "annotation/shapes/CFORectShape.h"
#include "platform/Geometry.h"

#include <QImage>
#include <QString>

class CFOImageShape : public CFORectShape {
    ORV_DECLARE_SERIAL(CFOImageShape)

public:
    static constexpr int KitType = 22;
    static constexpr int MaxPictureSide = 8192;
    static constexpr uint32_t NoTransparentColor = 0xFFFFFFFFu;

    // The rectangle's construction; kit type 22, no fill, no line.
    CFOImageShape();
    CFOImageShape(const CFOImageShape& source);
    ~CFOImageShape() override;

    void Serialize(platform::Archive& ar) override;
    CFODrawShape* Clone() const override;

    // Copies the picture with the transparent colour and sizes the shape to it (its box keeps its top-left corner);
    // false, and nothing changed, for a null picture or one larger than MaxPictureSide on a side.
    virtual bool SetBitmap(const QImage& bitmap, platform::COLORREF crTransparent);
    // Reads the picture file (format by content) with the transparent colour and sizes the shape to it; false when
    // the file cannot be read or the picture is too large.
    virtual bool LoadPicture(const QString& strFile, platform::COLORREF crTransparent);
    // The picture as taken (with transparent pixels); null when the shape holds none.
    const QImage& GetPicture() const { return m_picture; }

    void DrawBody(platform::DeviceContext* pDC) override;
    void DrawBodyAlt(platform::DeviceContext* pDC) override { DrawBody(pDC); }

protected:
    QImage m_picture;
    uint32_t m_transparent = NoTransparentColor;
};

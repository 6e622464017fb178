// Creation by type number: the model's factory of new shapes, the one-step creation with undo, and the type texts.
//
// Design notes:
// - Every type of the creation table makes a shape. The annotation's own classes (text, ellipse, line, rectangle, pen
//   stroke, rounded rectangle, brush stroke), the picture shape, the port and the tab control (with its two pages)
//   are their classes. The kit's other types that no tool of this system reaches (window controls, hyperlink,
//   dimension line, grid and the geometric figures) are plain draw shapes with their type number and default box:
//   they draw nothing of their own.
// - The metafile types need a file and load it as a metafile, which this platform cannot read: they fail as a file
//   that cannot be read does and make nothing.
// - Name and caption stems both come from the program's own type texts, whatever the language chosen, so that a
//   stored name or caption does not depend on the language file.
// - Only a trailing "%u" is cut off a text: a text without the placeholder keeps all its characters, and no text is
//   ever used as a format.
#include "annotation/model/CFODataModel.h"

#include "annotation/model/FOPageTexts.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOFreeLineShape.h"
#include "annotation/shapes/CFOImageShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/CFOGridShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFORoundRectShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/CFOTabShape.h"
#include "annotation/shapes/FOPropertyTable.h"

using platform::Rect;

namespace {

// Owns one reference of a shape being made and releases it on the way out, unless it was handed on.
class HeldShape {
public:
    explicit HeldShape(CFODrawShape* pShape) : m_pShape(pShape) {}
    HeldShape(const HeldShape&) = delete;
    HeldShape& operator=(const HeldShape&) = delete;
    ~HeldShape() {
        if (m_pShape)
            m_pShape->Release();
    }
    CFODrawShape* HandOn() {
        CFODrawShape* pShape = m_pShape;
        m_pShape = nullptr;
        return pShape;
    }

private:
    CFODrawShape* m_pShape;
};

// A new object of the class that makes the type, or null for a type this build makes nothing of.
CFODrawShape* NewShapeOfType(int nType) {
    switch (nType) {
    case FOShapeType::Static:
        return new CFOStaticShape;
    case FOShapeType::Ellipse:
        return new CFOEllipseShape;
    case FOShapeType::Line:
        return new CFOLineShape;
    case FOShapeType::Rect:
        return new CFORectShape;
    case FOShapeType::FreeLine:
        return new CFOFreeLineShape;
    case FOShapeType::RoundRect:
        return new CFORoundRectShape;
    case FOShapeType::PaintLine:
        return new CFOPaintLineShape;
    case FOShapeType::Image:
        return new CFOImageShape;
    case FOShapeType::Tab:
        return new CFOTabShape;
    case FOShapeType::Port:
        return new CFOPortShape;
    case FOShapeType::Grid:
        return new CFOGridShape;
    default:
        break;
    }
    // The kit's other types of the creation table: plain draw shapes with the type number.
    FODefaultBox box{};
    if (nType == FOShapeType::Wmf || nType == FOShapeType::Emf || !FOGetDefaultBox(nType, box))
        return nullptr;
    auto* pShape = new CFODrawShape;
    pShape->SetPropValue(FOProp::ShapeType, FOIntValue(nType));
    return pShape;
}

// The text without a trailing "%u".
QString StemOf(QString text) {
    if (text.endsWith(QLatin1String("%u")))
        text.chop(2);
    return text;
}

int ShapeTypeOf(const CFODrawShape* pShape) {
    FO_VALUE value;
    return pShape->GetPropValue(value, FOProp::ShapeType) ? value.m_nValue : 0;
}

} // namespace

CFODrawShape* CFODataModel::DoCreateShapeByType(int nType, const Rect& rect, const QString& strFile, void* pItem) {
    (void)pItem;
    if (nType == FOShapeType::None)
        return nullptr;

    // The drop point is the rectangle's left and top as given, also for a rectangle drawn right to left.
    const int x = rect.left;
    const int y = rect.top;
    Rect r = rect;
    r.NormalizeRect();
    FODefaultBox box{};
    if ((r.IsRectEmpty() || (r.Width() <= 10 && r.Height() < 20)) && FOGetDefaultBox(nType, box)) {
        using platform::detail::Add;
        r = Rect(Add(x, box.left), Add(y, box.top), Add(x, box.right), Add(y, box.bottom));
        if (IsKeepInside()) {
            // Every test looks at the box before any push; the pushes add up.
            const Rect r0 = r;
            const platform::Size canvas = GetFormRect().GetSize();
            int64_t dx = 0;
            int64_t dy = 0;
            if (r0.right > canvas.cx)
                dx -= int64_t(r0.right) - canvas.cx;
            if (r0.bottom > canvas.cy)
                dy -= int64_t(r0.bottom) - canvas.cy;
            if (r0.left < 0)
                dx -= r0.left;
            if (r0.top < 0)
                dy -= r0.top;
            r = Rect(Add(r0.left, dx), Add(r0.top, dy), Add(r0.right, dx), Add(r0.bottom, dy));
        }
    }

    // The picture types need a file; a metafile cannot be read here, so the metafile types fail as an unreadable
    // file does.
    if ((nType == FOShapeType::Image || nType == FOShapeType::Wmf || nType == FOShapeType::Emf) && strFile.isEmpty())
        return nullptr;
    if (nType == FOShapeType::Wmf || nType == FOShapeType::Emf)
        return nullptr;
    CFODrawShape* pNew = NewShapeOfType(nType);
    if (!pNew)
        return nullptr;
    pNew->AddRef();
    HeldShape shape(pNew);
    pNew->Create(r, QString());
    // The picture loads before it is named, with white as its transparent colour: a file that cannot be read makes
    // nothing.
    if (nType == FOShapeType::Image && !static_cast<CFOImageShape*>(pNew)->LoadPicture(strFile, 0xFFFFFF))
        return nullptr;

    // Caption first, then name, both of the type the shape's own style record holds.
    const int nOwnType = ShapeTypeOf(pNew);
    const QString strCaption = GetUniqueCaption(nOwnType);
    const QString strName = GetUniqueName(nOwnType);
    pNew->SetPropValue(FOProp::Caption, FOStringValue(strCaption));
    if (nOwnType != FOShapeType::Port)
        pNew->SetPropValue(FOProp::ObjectName, FOStringValue(strName));

    if (nType == FOShapeType::Static)
        static_cast<CFOStaticShape*>(pNew)->AutoSize(nullptr);
    if (nType == FOShapeType::Tab) {
        auto* pTab = static_cast<CFOTabShape*>(pNew);
        for (unsigned n = 1; n <= 2; ++n) {
            const QString strPage = FOGetPageText(FOPageText::Page) + QString::number(n);
            pTab->AddPage(strPage, strPage);
        }
    }
    return shape.HandOn();
}

bool CFODataModel::CreateShape(int nType, const Rect& rect, const QString& strText) {
    bool bAdded = false;
    if (CFODrawShape* pNew = DoCreateShapeByType(nType, rect, strText, nullptr)) {
        // The factory's reference is ours to drop; the shape list and the add action keep their own.
        HeldShape shape(pNew);
        AttachShape(pNew);
        bAdded = AddShapeWithUndo(pNew);
    }
    SetModifiedFlag(true);
    return bAdded;
}

QString CFODataModel::GetTypeNamePrefix(int nType) const {
    return StemOf(FOGetBuiltInTypeText(FOGetTypeTextId(nType, false))).toUpper();
}

QString CFODataModel::GetTypeCaption(int nType) const {
    const unsigned nId = FOGetTypeTextId(nType, true);
    const QString text = FOGetBuiltInTypeText(nId);
    return nId == FOTypeText::RadioCaption ? text : StemOf(text);
}

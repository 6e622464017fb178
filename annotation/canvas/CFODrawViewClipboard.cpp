// Copy, cut and paste of the drawing view.
//
// Design notes:
// - The private record and the picture go on the X clipboard together (one QMimeData): "Annotation Shape" for a
//   later paste, "image/png" for other programs in place of a metafile.
// - Paste takes the first of the private record, a picture and text. Each comes from outside and is checked
//   (FOShapeClipboard.h): a record that cannot be read whole, a picture or a text beyond the caps pastes nothing.
// - Whether the clipboard offers something pastable is asked once per change of the clipboard, not at every idle
//   update: on X11 each question is a round trip to the clipboard's owner, and an owner that hangs would stall the
//   window until Qt's clipboard timeout.
// - Cut copies the shapes not protected from copying and deletes the shapes not protected from deletion, as one undo
//   step: a copy-protected shape that may be deleted goes without reaching the clipboard (Undo brings it back), a
//   delete-protected one that may be copied is copied and stays.
// - A private record that cannot be read is reported to the presenter; nothing is pasted.
// - While a text box's editor is open the three commands are the editor's, before anything else: they are enabled
//   whatever the selection holds or protects, and act on the editor's text (Copy and Cut on its selected text).
// - The picture shows the shapes that were copied, not the whole selection: a shape protected from copying is not
//   handed to other programs as a picture either.
#include "annotation/canvas/CFODrawView.h"
#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/model/CFOAddCompsAction.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFODrawPortsShape.h"
#include "annotation/shapes/CFOImageShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "platform/Archive.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QImageWriter>
#include <QMimeData>
#include <QObject>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

constexpr int PasteStep = 12;
constexpr int ImageBoxSide = 64;
constexpr int TextBoxWidth = 150;
constexpr int TextBoxHeight = 23;

QClipboard* Clipboard() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// Whether the clipboard offers pastable data, asked again only after the clipboard changed.
class PastableCache : public QObject {
public:
    static PastableCache& Instance() {
        static PastableCache* s_cache = new PastableCache; // lives with the application object
        return *s_cache;
    }
    bool IsPastable() {
        if (m_dirty) {
            QClipboard* pClipboard = Clipboard();
            m_pastable = pClipboard && FOIsPastable(pClipboard->mimeData());
            m_dirty = false;
        }
        return m_pastable;
    }

private:
    PastableCache() : QObject(QCoreApplication::instance()) {
        if (QClipboard* pClipboard = Clipboard())
            connect(pClipboard, &QClipboard::dataChanged, this, [this] { m_dirty = true; });
    }
    bool m_dirty = true;
    bool m_pastable = false;
};

int ShapeTypeOf(const CFODrawShape* pShape) {
    return CFODrawView::GetShapeStyle(pShape, FOProp::ShapeType);
}

// The size of the page's canvas in logical units (within the coordinate bound), which a pasted picture is scaled
// down to; empty without a canvas.
QSize CanvasSize(const CFODataModel* pModel) {
    Rect form = pModel->GetFormRect();
    form.NormalizeRect();
    return QSize(form.Width(), form.Height());
}

// Holds the one reference of a shape being made until the paste list takes its own.
struct ShapeRef {
    explicit ShapeRef(CFODrawShape* p) : pShape(p) { pShape->AddRef(); }
    ~ShapeRef() { pShape->Release(); }
    ShapeRef(const ShapeRef&) = delete;
    ShapeRef& operator=(const ShapeRef&) = delete;
    CFODrawShape* pShape;
};

} // namespace

void CFODrawView::GetCopyableSelection(CFOCompList& list) const {
    ShapeList::POSITION pos = m_selection.GetHeadPosition();
    while (pos) {
        CFODrawShape* pShape = m_selection.GetNext(pos);
        if (pShape && GetShapeStyle(pShape, FOProp::ProtectCopy) == 0)
            list.AddTail(pShape);
    }
}

bool CFODrawView::IsTextEditorOpen() const {
    return m_editShape && m_editor;
}

void CFODrawView::OnUpdateEditCopy(CFOCmdUI& ui) const {
    if (IsTextEditorOpen()) {
        ui.Enable(true);
        return;
    }
    CFOCompList list;
    GetCopyableSelection(list);
    ui.Enable(!list.IsEmpty());
}

void CFODrawView::OnUpdateEditCut(CFOCmdUI& ui) const {
    OnUpdateEditCopy(ui);
}

void CFODrawView::OnUpdateEditPaste(CFOCmdUI& ui) const {
    ui.Enable(IsTextEditorOpen() || (IsDesignMode() && Clipboard() && PastableCache::Instance().IsPastable()));
}

void CFODrawView::OnEditCopy() {
    if (IsTextEditorOpen()) {
        m_editor->Copy();
        return;
    }
    if (!IsDesignMode())
        return;
    CFOCompList list;
    GetCopyableSelection(list);
    CopyToClipboard(list);
    m_pasteOffset = Point(PasteStep, PasteStep);
}

void CFODrawView::OnEditCut() {
    if (IsTextEditorOpen()) {
        m_editor->Cut();
        return;
    }
    if (!IsDesignMode())
        return;
    CFOCompList copyable;
    GetCopyableSelection(copyable);
    CopyToClipboard(copyable);
    CFOCompList deletable;
    GetDeletableSelection(deletable);
    DeleteShapes(deletable);
    m_pasteOffset = Point(PasteStep, PasteStep);
}

QImage CFODrawView::RenderClipboardPicture(const CFOCompList& list) {
    if (!m_currentModel || list.IsEmpty())
        return {};
    Rect bounds = m_currentModel->GetListBoundRect(list);
    bounds.NormalizeRect();
    const int64_t w = int64_t(bounds.right) + 3 - bounds.left;
    const int64_t h = int64_t(bounds.bottom) + 3 - bounds.top;
    if (w <= 0 || h <= 0 || w > CFOImageShape::MaxPictureSide || h > CFOImageShape::MaxPictureSide)
        return {};
    QImage picture(int(w), int(h), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        platform::DeviceContext dc(&picture);
        dc.SetWindowOrg(bounds.left, bounds.top);
        CFOCompList::POSITION pos = list.GetHeadPosition();
        while (pos) {
            auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
            if (pShape && GetShapeStyle(pShape, FOProp::Visible, 1) != 0)
                pShape->OnDraw(&dc);
        }
    }
    return picture;
}

void CFODrawView::CopyToClipboard(const CFOCompList& list) {
    QClipboard* pClipboard = Clipboard();
    if (list.IsEmpty() || !pClipboard)
        return;
    auto pData = std::make_unique<QMimeData>();
    try {
        pData->setData(FOGetShapeClipFormat(), FOWriteShapeRecord(list));
    } catch (const platform::ArchiveException&) {
        return; // a shape that cannot be written: the clipboard keeps what it had
    }
    const QImage picture = RenderClipboardPicture(list);
    if (!picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (QImageWriter(&buffer, "png").write(picture))
            pData->setData(QStringLiteral("image/png"), png);
    }
    pClipboard->setMimeData(pData.release());
}

void CFODrawView::OnEditPaste() {
    if (IsTextEditorOpen()) {
        m_editor->Paste();
        return;
    }
    if (!IsDesignMode() || !m_currentModel)
        return;
    QClipboard* pClipboard = Clipboard();
    const QMimeData* pData = pClipboard ? pClipboard->mimeData() : nullptr;
    if (!pData)
        return;
    // The paste selects what it brings and scrolls to it: a drag in progress ends first, as a cancel ends it.
    EndGesture();

    Point paste = GetPointerPosition();
    ClientToLogical(&paste, 1);
    bool bText = pData->hasText();
    CFOCompList pasted;

    if (pData->hasFormat(FOGetShapeClipFormat())) {
        if (!FOReadShapeRecord(pData->data(FOGetShapeClipFormat()), pasted)) {
            ShowMessage(QObject::tr("The annotation on the clipboard cannot be read. Nothing was pasted."));
            return;
        }
        CFOCompList::POSITION pos = pasted.GetHeadPosition();
        while (pos)
            static_cast<CFODrawShape*>(pasted.GetNext(pos))->UpdateArea();
        bText = false; // private data always takes the paste offset
    } else if (const QImage picture = FOPictureFromMimeData(pData, CanvasSize(m_currentModel)); !picture.isNull()) {
        ShapeRef image(new CFOImageShape);
        image.pShape->Create(Rect(paste.x, paste.y, paste.x + ImageBoxSide, paste.y + ImageBoxSide), QString());
        if (!static_cast<CFOImageShape*>(image.pShape)->SetBitmap(picture, 0xFFFFFF))
            return;
        image.pShape->SetPropValue(FOProp::ObjectName,
                                   FOStringValue(m_currentModel->GetUniqueName(ShapeTypeOf(image.pShape))));
        pasted.AddTail(image.pShape);
    } else if (pData->hasText()) {
        QString text = pData->text();
        if (text.isEmpty() || text.size() > FOClipLimit::MaxTextLength)
            return;
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        ShapeRef shape(new CFOStaticShape);
        auto* pText = static_cast<CFOStaticShape*>(shape.pShape);
        pText->Create(Rect(paste.x, paste.y, paste.x + TextBoxWidth, paste.y + TextBoxHeight), QString());
        QStringList lines;
        if (FOSplitTextLines(text, lines) <= 1)
            pText->SetPropValue(FOProp::WordWrap, FOIntValue(0));
        pText->SetPropValue(FOProp::Caption, FOStringValue(text));
        pText->SetPropValue(FOProp::ObjectName, FOStringValue(m_currentModel->GetUniqueName(ShapeTypeOf(pText))));
        if (pText->GetAutoSize())
            pText->AutoSize(nullptr);
        pasted.AddTail(pText);
    }
    if (pasted.IsEmpty())
        return;

    int dx = m_pasteOffset.x;
    int dy = m_pasteOffset.y;
    if (!bText) {
        m_currentModel->AdjustPasteOffset(pasted, dx, dy);
        m_pasteOffset = Point(dx, dy);
    }
    Rect group;
    bool bFirst = true;
    // The model does not change while the batch is prepared, so one name per type serves every shape of it (the
    // model names the batch uniquely as it takes it).
    QHash<int, QString> names;
    CFOCompList::POSITION pos = pasted.GetHeadPosition();
    while (pos) {
        auto* pShape = static_cast<CFODrawShape*>(pasted.GetNext(pos));
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape))
            pPorts->UpdatePorts();
        if (!bText)
            pShape->Offset(dx, dy);
        Rect r = pShape->GetBoundRect();
        r.NormalizeRect();
        if (bFirst)
            group = r;
        else
            group.UnionRect(group, r);
        bFirst = false;
        pShape->UpdateArea();
        const int nType = ShapeTypeOf(pShape);
        auto name = names.constFind(nType);
        if (name == names.constEnd())
            name = names.insert(nType, m_currentModel->GetUniqueName(nType));
        pShape->SetPropValue(FOProp::ObjectName, FOStringValue(*name));
    }

    // The add, the new selection and the scroll each repaint: the buffer is drawn once, after the scroll.
    const BufferHold hold(*this);
    m_currentModel->RelinkPastedShapes(pasted);
    m_currentModel->OnShapesPasted(pasted);
    auto pAction = std::make_unique<CFOAddCompsAction>(m_currentModel, pasted);
    if (!m_currentModel->Execute(pAction.get(), true))
        return;
    pAction.release(); // the undo core's now

    // Scroll so that the group lies in the middle of the client area.
    const Size client = GetClientSize();
    // Truncated and held in the int range: a fitted scale has no upper limit, and a far group at a large one lies
    // beyond it.
    const auto toInt = [](double v) {
        return static_cast<int>(std::clamp(std::trunc(v), double(std::numeric_limits<int>::min()),
                                           double(std::numeric_limits<int>::max())));
    };
    const double s = m_zoomScale;
    const int cx = toInt((client.cx / s - (double(group.right) - group.left)) * 0.5);
    const int cy = toInt((client.cy / s - (double(group.bottom) - group.top)) * 0.5);
    Point position(toInt((double(group.left) - cx) * s), toInt((double(group.top) - cy) * s));
    AdjustScrollPosition(position);
    ScrollToDevicePosition(position, false);

    if (!bText)
        m_pasteOffset = Point(m_pasteOffset.x + PasteStep, m_pasteOffset.y + PasteStep);
}

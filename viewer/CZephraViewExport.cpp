// Picture export of the viewer's view: the page drawn at its own size and written by the file's extension.
//
// Design notes:
// - The save dialog asks before an existing file is replaced, and a file that could not be written is reported to
//   the presenter: nothing is written half, and a failure is never passed over in silence.
#include "viewer/CZephraView.h"

#include "annotation/model/CFODataModel.h"
#include "text/StringTable.h"
#include "viewer/CExtDataModel.h"
#include "viewer/CPictureExport.h"

#include <QDir>
#include <QFileDialog>

using platform::Rect;

namespace {

constexpr unsigned ExportTitleText = 28183;
constexpr unsigned ExportFilterText = 3;
// The largest page written: the capture area is at most a few screens, this only bounds a damaged size.
constexpr int64_t MaxExportPixels = int64_t(16384) * 16384;

void RegisterExportTexts() {
    static const bool s_registered = [] {
        RegisterStringTable({
            {ExportTitleText, QStringLiteral("Export")},
            {ExportFilterText, QStringLiteral("PNG File (*.png)|*.png|Bitmap File (*.bmp)|*.bmp|Jpeg File (*.jpg)|"
                                              "*.jpg|Gif File (*.gif)|*.gif||")},
        });
        return true;
    }();
    (void)s_registered;
}

} // namespace

QString CZephraView::ChooseExportPath() {
    RegisterExportTexts();
    QFileDialog dialog(this, GetString(ExportTitleText), QString(), ExportDialogFilter(GetString(ExportFilterText)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name without extension becomes a PNG file before the dialog asks about replacing it.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QImage CZephraView::RenderPageForExport() {
    CFODataModel* pModel = GetCurrentModel();
    if (!pModel)
        return {};
    const Rect canvas(0, 0, GetFormRect().Width(), GetFormRect().Height());
    if (canvas.Width() < 1 || canvas.Height() < 1 || int64_t(canvas.Width()) * canvas.Height() > MaxExportPixels)
        return {};
    QImage page(canvas.Width(), canvas.Height(), QImage::Format_RGB32);
    if (page.isNull())
        return {};
    page.fill(Qt::white);
    {
        platform::DeviceContext dc(&page); // no mapping: one canvas unit per pixel
        DrawBackground(&dc, canvas);
        pModel->DrawAll(&dc);
        if (auto* pPage = dynamic_cast<CExtDataModel*>(pModel))
            pPage->DrawInk(&dc);
    }
    return page;
}

bool CZephraView::ExportToFile(QString strPath) {
    RegisterExportTexts();
    if (GetFileExtension(strPath).isEmpty())
        strPath += QStringLiteral(".png");
    const QImage page = RenderPageForExport();
    const bool bWritten = !page.isNull() && bSaveModeltoImage(nullptr, page, strPath);
    if (!bWritten)
        ShowMessage(FormatText(
            GetText(QStringLiteral("ExportFailed"), QStringLiteral("The picture could not be written to %s.")),
            {QDir::toNativeSeparators(strPath)}));
    return bWritten;
}

void CZephraView::OnExport() {
    const QString strPath = ChooseExportPath();
    if (!strPath.isEmpty())
        ExportToFile(strPath);
    setFocus();
}

void CZephraView::OnUpdateExport(CFOCmdUI& ui) const {
    ui.Enable(IsFrameVisible());
}

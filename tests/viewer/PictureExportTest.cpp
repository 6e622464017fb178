// Picture export: the format by extension, the page drawn at its own size whatever the zoom (shapes outside the
// visible part included, ink over the shapes), PNG, BMP, JPEG and GIF files that decode to that picture, ".png" for a
// name without extension, and a write that fails (a read-only folder, a format that does not exist) reported to the
// presenter with the old file kept; the command is enabled only while the frame shows.
#include "PageViewFixture.h"

#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "viewer/CInkStrokes.h"
#include "viewer/CPictureExport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

using platform::Rect;

TEST(PictureFormat, ExtensionsByTheirFirstThreeLettersWithoutRegardToCase) {
    const std::pair<const char*, ExportFormat> cases[] = {
        {"a.png", ExportFormat::Png},      {"a.PNG", ExportFormat::Png},  {"a.bmp", ExportFormat::Bmp},
        {"a.JPG", ExportFormat::Jpg},      {"a.jpeg", ExportFormat::Jpg}, {"a.jfif", ExportFormat::Jpg},
        {"a.gif", ExportFormat::Gif},      {"a.xyz", ExportFormat::None}, {"a", ExportFormat::None},
        {"dir.png/a", ExportFormat::None},
    };
    for (const auto& [path, format] : cases)
        EXPECT_EQ(ImageFormatFromExtension(GetFileExtension(QString::fromLatin1(path))), format) << path;
    EXPECT_EQ(GetFileExtension("/x/y.tar.gz"), "gz");
    EXPECT_EQ(ExportDialogFilter("PNG File (*.png)|*.png|Gif File (*.gif)|*.gif||"),
              "PNG File (*.png);;Gif File (*.gif)");
}

class PictureExport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A red rectangle far right, outside the visible part at 300 %; blue ink across its top edge.
        auto* rect = new CFORectShape;
        rect->Create(Rect(500, 100, 560, 160), QString());
        rect->SetPropValue(FOProp::FillColor, FOColorValue(0x0000FF));
        rect->SetPropValue(FOProp::FillType, FOIntValue(1));
        ASSERT_TRUE(f.Page()->AddShape(rect));
        InkStroke stroke;
        stroke.points = {QPointF(520, 90), QPointF(520, 130)};
        stroke.color = 0xFF0000;
        stroke.width = 6;
        ASSERT_TRUE(f.Page()->GetInk().AddStroke(stroke));
        f.view->ZoomTo(300.0, false);
    }

    PageViewFixture f{640, 200};
    QTemporaryDir dir;
};

TEST_F(PictureExport, EveryFormatDecodesToThePageAtItsOwnSize) {
    struct Case {
        const char* name;
        const char* format;
        int tolerance;
    };
    for (const Case& c : {Case{"page.png", "png", 0}, Case{"page.bmp", "bmp", 0}, Case{"page.JPG", "jpeg", 40},
                          Case{"page.gif", "gif", 0}, Case{"page", "png", 0}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(f.view->ExportToFile(dir.filePath(c.name)));
        const QString written = dir.filePath(c.name) + (GetFileExtension(c.name).isEmpty() ? ".png" : "");
        QImageReader reader(written);
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(640, 200));
        const auto near = [&](QRgb got, QRgb want) {
            return std::abs(qRed(got) - qRed(want)) <= c.tolerance &&
                   std::abs(qGreen(got) - qGreen(want)) <= c.tolerance &&
                   std::abs(qBlue(got) - qBlue(want)) <= c.tolerance;
        };
        EXPECT_TRUE(near(image.pixel(540, 150), qRgb(255, 0, 0))) << "the shape";
        EXPECT_TRUE(near(image.pixel(520, 120), qRgb(0, 0, 255))) << "the ink over the shape";
        EXPECT_TRUE(near(image.pixel(520, 92), qRgb(0, 0, 255))) << "the ink beyond it";
        EXPECT_TRUE(near(image.pixel(100, 50), qRgb(255, 255, 255))) << "the page";
    }
    EXPECT_TRUE(f.view->messages.isEmpty());
}

// The command runs the dialog and writes the chosen file.
class ChosenPathView : public MessageCollectingView {
public:
    using MessageCollectingView::MessageCollectingView;
    QString ChooseExportPath() override { return chosen; }
    QString chosen;
};

TEST_F(PictureExport, TheExportCommandWritesTheChosenFileAndCancelWritesNothing) {
    ZephraViewServices services;
    QWidget frame;
    auto* pView = new ChosenPathView(services, &frame);
    ChosenPathView& view = *pView;
    view.SetCurrentModel(f.Page());
    view.chosen = dir.filePath("hidden");
    // Enabled only while the frame shows.
    EXPECT_FALSE(view.GetCommandRouter().Query(CZephraView::ExportCommandId).enabled);
    EXPECT_FALSE(view.GetCommandRouter().Dispatch(CZephraView::ExportCommandId));
    EXPECT_FALSE(QFile::exists(dir.filePath("hidden.png")));
    frame.show();
    EXPECT_TRUE(view.GetCommandRouter().Query(CZephraView::ExportCommandId).enabled);
    view.chosen.clear();
    ASSERT_TRUE(view.GetCommandRouter().Dispatch(CZephraView::ExportCommandId));
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "cancelled";
    view.chosen = dir.filePath("chosen");
    ASSERT_TRUE(view.GetCommandRouter().Dispatch(CZephraView::ExportCommandId));
    EXPECT_EQ(QImage(dir.filePath("chosen.png")).size(), QSize(640, 200));
    EXPECT_TRUE(view.messages.isEmpty());
}

TEST_F(PictureExport, AFailedWriteIsReportedAndKeepsTheOldFile) {
    const QString existing = dir.filePath("old.png");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    EXPECT_FALSE(f.view->ExportToFile(dir.filePath("page.xyz")));
    EXPECT_FALSE(QFile::exists(dir.filePath("page.xyz")));
    ASSERT_EQ(f.view->messages.size(), 1);

    // A read-only folder: this one made read-only, or for root, who writes anywhere else, /proc, where no file can
    // be made.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const QString target = geteuid() == 0 ? QStringLiteral("/proc/orvanta-export.png") : existing;
    EXPECT_FALSE(f.view->ExportToFile(target));
    ASSERT_EQ(f.view->messages.size(), 2);
    EXPECT_TRUE(f.view->messages.last().contains(target));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

} // namespace

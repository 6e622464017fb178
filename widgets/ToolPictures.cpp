/*
 * Serves SVG drawings from the pictures folder as icons. ToolPicture checks that the file exists
 * and parses, then wraps its path in an engine that renders through Render at each requested size
 * and caches the result per size. ToolPixmap and RenderDrawing are thin wrappers over the same
 * rendering.
 */
#include "widgets/ToolPictures.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/Folders.h"

namespace widgets {
namespace {

QImage Render(const QString& path, const QSize& size)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image is cleared to transparent first, so pixels the drawing leaves untouched stay
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

// Renders the drawing at whatever size Qt asks, so a 16-pixel menu entry and a 32-pixel tool button are both drawn
// from the vector source rather than scaled from one bitmap. Disabled buttons get Qt's usual greyed copy.
class SvgPictureEngine final : public QIconEngine {
public:
    explicit SvgPictureEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const QString key = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        QPixmap normal = m_cache.value(key);
        if (normal.isNull()) {
            normal = QPixmap::fromImage(Render(m_path, size));
            // A failed render stores a null pixmap, which the isNull test renders again on the
            // next request.
            m_cache.insert(key, normal);
        }
        // The grey copy is made from the cached pixmap on every disabled request and is not cached
        // itself; alpha is halved, so 255 becomes 127.
        if (mode == QIcon::Disabled) {
            QImage grey = normal.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < grey.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
                for (int x = 0; x < grey.width(); ++x) {
                    const int g = qGray(line[x]);
                    line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
                }
            }
            return QPixmap::fromImage(grey);
        }
        return normal;
    }

    // A clone keeps only the path; its cache starts empty.
    QIconEngine* clone() const override { return new SvgPictureEngine(m_path); }

private:
    QString m_path;
    QHash<QString, QPixmap> m_cache;
};

}  // namespace

QImage RenderDrawing(const QString& path, int size)
{
    return Render(path, QSize(size, size));
}

QIcon ProgramIcon()
{
    return ToolPicture(QLatin1String(ProgramPictureName));
}

QString ToolPictureFolder()
{
    return platform::ResourceFolder() + QStringLiteral("pictures/");
}

QIcon ToolPicture(const QString& name)
{
    const QString path = ToolPictureFolder() + name + QStringLiteral(".svg");
    // The drawing is parsed here once to reject invalid files, and parsed again by each render.
    if (name.isEmpty() || !QFile::exists(path) || !QSvgRenderer(path).isValid())
        return {};
    return QIcon(new SvgPictureEngine(path));
}

QPixmap ToolPixmap(const QString& name, int size)
{
    const QIcon icon = ToolPicture(name);
    return icon.isNull() ? QPixmap() : icon.pixmap(QSize(size, size));
}

}  // namespace widgets

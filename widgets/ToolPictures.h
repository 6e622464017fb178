// The programs' own tool-bar pictures: one SVG drawing per command in the resource folder's "pictures" folder
// (resources/pictures/<name>.svg), rendered at the sizes the bars ask for. Both programs' bars, the tray icon and the
// windows' icons take their pictures from here.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace widgets {

// The picture called `name` (file name without ".svg") as an icon that renders sharply at every size a bar asks for;
// a null icon when no such drawing ships, so a caller can fall back to its text.
QIcon ToolPicture(const QString& name);

// The picture rendered at `size` × `size` pixels (transparent around the drawing); a null pixmap when it is missing.
QPixmap ToolPixmap(const QString& name, int size);

// The SVG file at `path` rendered into a `size` × `size` image, transparent around the drawing; a null image when the
// file is missing or is no valid drawing. Used by the icons above and by the build's renderer of the installed icons.
QImage RenderDrawing(const QString& path, int size);

// The programs' own icon: both programs' windows, the minimised controller, its tray while stopped and its About box.
// The desktop entry names the same drawing, installed as an application icon under this name.
inline constexpr const char* ProgramPictureName = "orvanta";
QIcon ProgramIcon();

// The folder the drawings are read from, with trailing '/'.
QString ToolPictureFolder();

}  // namespace widgets

// What the fuzz targets share. Each target is one file with the libFuzzer entry point LLVMFuzzerTestOneInput, built
// either against libFuzzer (clang, ORV_FUZZ) or against FuzzReplayMain.cpp, which runs every file of the folders it is
// given once (the regular test run and the sanitised build replay the corpus and the regression records that way).
//
// An entry point must hold no state between inputs beyond what Start() sets up once: Qt on the offscreen platform
// (fonts for text measuring), every folder a reader might look at pointed into a private temporary folder, and the
// archive classes of every library registered.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

class CFODataModel;
class CFODrawShape;

namespace fuzz {

// At the start of every input. The first call sets up the process; later ones drop, every 1024 inputs, the font engines
// that drawing the inputs before made (the event loop that would purge them does not run).
void Start();

// The input as bytes (copied).
inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The surface the drawing targets paint on: small, so the work a record causes shows in the run time.
constexpr int SurfaceSize = 128;
QImage Surface();

// Draws the page once as the canvas shows it: its background (canvas, margins, grid, form frame), then its shapes,
// both over the whole surface.
void DrawPage(CFODataModel& model);

// What a paste does to each shape it read from the clipboard, with the paste offset (dx, dy): the area rebuilt, the
// ports placed, the shape moved by the offset and its area rebuilt again.
void PasteShape(CFODrawShape& shape, int dx, int dy);

// The private temporary folder made by Start().
QString TempFolder();

} // namespace fuzz

// Strokes through the device context against the painter's one stroke of the whole path: random figures (lines and
// curves, open and closed, rectangles and ellipses; inside, near and across every edge of a small device by any amount,
// and far off), every pen style, cap and join, widths 1-40, user dash patterns (one whose first dash has no length
// starts further on), every mix mode, opaque and transparent backgrounds. What the context lays on the device must be
// what the painter lays there stroking each whole figure on a surface that holds it (see StrokeCompare.h for what
// counts as the same). With ORV_STROKE_FUZZ_REPORT set, every input's verdict is printed and none stops the run;
// with ORV_STROKE_FUZZ_IMAGES naming a folder, the pictures of every input that differs are saved there.
#include "FuzzSupport.h"
#include "StrokeCompare.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::stroke::Case c;
    if (!fuzz::stroke::Decode(data, size, &c))
        return 0;
    const QImage ours = fuzz::stroke::DrawnByContext(c), whole = fuzz::stroke::PaintedWhole(c);
    fuzz::stroke::Verdict v = fuzz::stroke::Compare(c, ours, whole);
    if (v.fails)
        v = fuzz::stroke::Compare(c, ours, whole, fuzz::stroke::PaintedAlternatives(c));
    // ORV_STROKE_FUZZ_IMAGES naming a folder: the pictures of each input that differs are saved there side by side
    // (the context's, the whole stroke's, the differing pixels in black), four times enlarged, numbered in the order of
    // the inputs.
    static const QString images = qEnvironmentVariable("ORV_STROKE_FUZZ_IMAGES");
    static int input = 0;
    ++input;
    if (!images.isEmpty() && v.differing) {
        const int w = ours.width(), h = ours.height();
        QImage side(3 * w + 8, h, QImage::Format_RGB32);
        side.fill(Qt::white);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                side.setPixel(x, y, ours.pixel(x, y));
                side.setPixel(w + 4 + x, y, whole.pixel(x, y));
                if (ours.pixel(x, y) != whole.pixel(x, y))
                    side.setPixel(2 * w + 8 + x, y, qRgb(0, 0, 0));
            }
        side.scaled(side.size() * 4).save(QString("%1/%2.png").arg(images).arg(input));
    }
    // ORV_STROKE_FUZZ_REPORT set: every input's verdict printed, and a failing one does not stop the run (to survey a
    // folder of inputs with the replaying build).
    static const bool report = std::getenv("ORV_STROKE_FUZZ_REPORT") != nullptr;
    if (report) {
        std::fprintf(stderr, "%s%d pixels differ, %d of them together%s\n",
                     v.differing ? fuzz::stroke::Describe(c).c_str() : "", v.differing, v.largestCluster,
                     v.fails ? ": FAILS" : "");
        return 0;
    }
    if (v.fails) {
        std::fprintf(stderr, "%s%d pixels differ from the whole stroke's, %d of them together: %s\n",
                     fuzz::stroke::Describe(c).c_str(), v.differing, v.largestCluster, v.where.c_str());
        std::abort();
    }
    return 0;
}

// Strokes through the device context against the painter's one stroke of the whole path: random figures (lines and
// curves, open and closed, rectangles and ellipses; inside, near and across every edge of a small device by any amount,
// and far off), every pen style, cap and join, widths 1-40, user dash patterns (one whose first dash has no length
// starts further on), every mix mode, opaque and transparent backgrounds. What the context lays on the device must be
// what the painter lays there stroking each whole figure on a surface that holds it (see StrokeCompare.h for what
// counts as the same). With ORV_STROKE_FUZZ_REPORT set, every input's verdict is printed and none stops the run.
#include "FuzzSupport.h"
#include "StrokeCompare.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::stroke::Case c;
    if (!fuzz::stroke::Decode(data, size, &c))
        return 0;
    const fuzz::stroke::Verdict v =
        fuzz::stroke::Compare(fuzz::stroke::DrawnByContext(c), fuzz::stroke::PaintedWhole(c));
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

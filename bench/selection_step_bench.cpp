// Selection step benchmark: every step that walks the selection or the page, timed on N shapes laid over each other
// (rectangles and ellipses on the same spot, as a paste repeated over and over leaves them) in a shown viewer view
// on Qt's offscreen platform, beside the paste of the same shapes in the same run. The pane's picks (colour, width,
// line type, brush kind, number style), the Font bar, a nudge, Select All, Delete, the eraser drawn across the stack,
// Clear All and the undo and redo of each step that has them. A step that repaints or searches shape by shape costs
// the square of N and shows as a ratio to the paste that grows fourfold from one size to the next (fourfold N); a
// step in step with N keeps its ratio.
//
// --sweep runs every step the view offers over each kind of shape instead (SelectionSweep.h):
//   selection_step_bench --sweep [--shapes N[,N...]] [--rounds R] [--kinds K[,K...]] [--steps S[,S...]]
//
// Each size runs R rounds (3 by default), each on a fresh page and view; the median of the rounds is printed.
//
// Each align key over N rectangles (and its undo and redo) is set beside the paste of those rectangles, Clear All over
// N free link shapes beside the paste of those links.
//
//   selection_step_bench [--shapes N[,N...]] [--rounds R] [--align-and-links-only]
#include "BenchArguments.h"
#include "BenchRows.h"
#include "BenchTiming.h"
#include "SelectionStage.h"
#include "SelectionSweep.h"
#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFOViewServices.h"
#include "shared/COptions.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CViewDrawToolsTarget.h"
#include "viewer/CZephraDoc.h"
#include "viewer/CZephraView.h"
#include "viewer/OTextShape.h"
#include "viewer/ViewerClasses.h"
#include "viewer/ViewerCommandIds.h"
#include "viewer/ViewerTools.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;
using Clock = BenchClock;

// N shapes on the same spot, a few units apart; rectangles and ellipses alternating, or text boxes.
QByteArray StackRecord(int nShapes, bool bTextBoxes) {
    CFOCompList list;
    for (int i = 0; i < nShapes; ++i) {
        CFODrawShape* shape = bTextBoxes ? static_cast<CFODrawShape*>(new OTextShape)
                              : i % 2    ? static_cast<CFODrawShape*>(new CFOEllipseShape)
                                         : new CFORectShape;
        const int d = i % 8;
        shape->Create(Rect(300 + d, 200 + d, 500 + d, 350 + d), bTextBoxes ? QStringLiteral("Text") : QString());
        list.AddTail(shape);
    }
    return FOWriteShapeRecord(list);
}

using Times = std::map<std::string, std::vector<double>>;

template <class F> void Time(Times& times, std::vector<std::string>& order, const std::string& name, F step) {
    const Clock::time_point start = Clock::now();
    step();
    times[name].push_back(MillisecondsSince(start));
    if (std::find(order.begin(), order.end(), name) == order.end())
        order.push_back(name);
}

// One round of every step over the shapes; false when a step did not do what it should.
bool Check(bool ok, const char* what) {
    if (!ok)
        std::fprintf(stderr, "failed: %s\n", what);
    return ok;
}

bool Round(int nShapes, const QByteArray& shapes, const QByteArray& boxes, Times& times,
           std::vector<std::string>& order) {
    Stage stage;
    if (!stage.Show())
        return false;
    CZephraView& view = *stage.view;
    CViewDrawToolsTarget& pane = *stage.pane;
    CFODataModel* model = stage.Model();
    Offer(shapes);
    Time(times, order, "paste (the peer)", [&] { view.OnEditPaste(); });
    if (!Check(model->GetShapeCount() == nShapes, "paste"))
        return false;
    const auto selectAll = [&] { view.OnEditSelectAll(); };
    Time(times, order, "Select All", selectAll);
    Time(times, order, "Pen Color", [&] { pane.OnColorPicked(0x0000FF); });
    stage.options.m_nLineWidth = 8;
    Time(times, order, "Line Width 8", [&] { pane.OnLineWidthPicked(); });
    stage.options.m_nDashStyle = 2;
    Time(times, order, "Line Type", [&] { pane.OnDashPicked(); });
    Time(times, order, "brush kind", [&] { pane.OnDrawToolsCommand(ViewerToolCommand::UpwardDiagonal); });
    Time(times, order, "number style", [&] { pane.OnDrawToolsCommand(ViewerToolCommand::FirstMarkerStyle + 2); });
    view.OnSelectMode();
    selectAll();
    Time(times, order, "Font bar bold", [&] { view.OnTextFormat(ViewerCmd::Bold); });
    Time(times, order, "  its undo", [&] { view.OnEditUndo(); });
    Time(times, order, "  its redo", [&] { view.OnEditRedo(); });
    selectAll();
    Time(times, order, "nudge", [&] { view.OnKeyDown(Qt::Key_Right, 1, Qt::NoModifier); });
    Time(times, order, "  its undo ", [&] { view.OnEditUndo(); });
    Time(times, order, "  its redo ", [&] { view.OnEditRedo(); });
    selectAll();
    Time(times, order, "Delete", [&] { view.OnEditDelete(); });
    if (!Check(model->GetShapeCount() == 0, "delete"))
        return false;
    Time(times, order, "  its undo  ", [&] { view.OnEditUndo(); });
    Time(times, order, "  its redo  ", [&] { view.OnEditRedo(); });
    view.OnEditUndo();
    if (!Check(model->GetShapeCount() == nShapes, "delete undone"))
        return false;
    // The eraser drawn across the stack: each move takes the top shape, the release the rest inside its rectangle.
    Rect stack;
    for (auto pos = model->GetShapes().GetHeadPosition(); pos;)
        stack.UnionRect(stack, model->GetShapes().GetNext(pos)->GetBoundRect());
    const Rect across = view.LogicalToDeviceRect(stack);
    view.m_shapeType = 0;
    view.m_dragState = ViewerToolArm::Eraser;
    Time(times, order, "eraser across", [&] { DragAcross(view, across); });
    if (!Check(model->GetShapeCount() == 0, "eraser"))
        return false;
    Time(times, order, "  its undo   ", [&] {
        while (model->GetShapeCount() != nShapes && model->CanUndo())
            view.OnEditUndo();
    });
    view.OnSelectMode();
    Time(times, order, "undo of the paste", [&] {
        while (model->GetShapeCount() != 0 && model->CanUndo())
            view.OnEditUndo();
    });
    Time(times, order, "redo of the paste", [&] { view.OnEditRedo(); });
    if (!Check(model->GetShapeCount() == nShapes, "paste redone"))
        return false;
    Time(times, order, "Clear All", [&] { view.ClearAllAnnotation(); });
    if (!Check(model->GetShapeCount() == 0, "clear all"))
        return false;
    // The Font bar over text boxes: each is sized to its text again.
    Offer(boxes);
    Time(times, order, "paste of text boxes", [&] { view.OnEditPaste(); });
    selectAll();
    Time(times, order, "Font bar bold, boxes", [&] { view.OnTextFormat(ViewerCmd::Bold); });
    Time(times, order, "  its undo    ", [&] { view.OnEditUndo(); });
    Time(times, order, "  its redo    ", [&] { view.OnEditRedo(); });
    return Check(model->GetShapeCount() == nShapes, "paste of text boxes");
}

// ---- Align and Clear All over links, each beside the paste of its own shapes ----

// The paste each of these rows is set beside, where it is not the paste of the mixed stack.
std::map<std::string, std::string>& Peers() {
    static std::map<std::string, std::string> peers;
    return peers;
}

const std::string& PeerOf(const std::string& name) {
    static const std::string stack = "paste (the peer)";
    const auto found = Peers().find(name);
    return found == Peers().end() ? stack : found->second;
}

template <class F>
void TimeBeside(Times& times, std::vector<std::string>& order, const std::string& peer, const std::string& name,
                F step) {
    Peers()[name] = peer;
    Time(times, order, name, step);
}

// N rectangles on one spot, a few units apart; or N free link shapes (lines of the link kind) across it.
QByteArray RectanglesRecord(int nShapes) {
    CFOCompList list;
    for (int i = 0; i < nShapes; ++i) {
        auto* shape = new CFORectShape;
        const int d = i % 8;
        shape->Create(Rect(300 + d, 200 + d, 500 + 2 * d, 350 + 2 * d), QString());
        list.AddTail(shape);
    }
    return FOWriteShapeRecord(list);
}

QByteArray LinksRecord(int nShapes) {
    CFOCompList list;
    for (int i = 0; i < nShapes; ++i) {
        auto* link = new CFOLinkShape;
        const int d = i % 64;
        link->SetPointsFromArray({Point(300 + d, 200), Point(700 - d, 600)});
        list.AddTail(link);
    }
    return FOWriteShapeRecord(list);
}

// The stage shown and the record pasted into it, timed as the peer row.
bool ShowAndPaste(Stage& stage, int nShapes, const QByteArray& record, const std::string& peer, Times& times,
                  std::vector<std::string>& order) {
    if (!stage.Show())
        return false;
    Offer(record);
    TimeBeside(times, order, peer, peer, [&] { stage.view->OnEditPaste(); });
    return Check(stage.Model()->GetShapeCount() == nShapes, peer.c_str());
}

// Each align key (Ctrl+Left, Right, Up, Down) over N selected rectangles, and the undo and redo of each.
bool AlignRound(int nShapes, const QByteArray& rectangles, Times& times, std::vector<std::string>& order) {
    Stage stage;
    const std::string peer = "paste of rectangles";
    if (!ShowAndPaste(stage, nShapes, rectangles, peer, times, order))
        return false;
    CZephraView& view = *stage.view;
    CFODataModel* model = stage.Model();
    view.OnEditSelectAll();
    const struct {
        int key;
        const char* name;
    } keys[] = {{Qt::Key_Left, "Ctrl+Left"},
                {Qt::Key_Right, "Ctrl+Right"},
                {Qt::Key_Up, "Ctrl+Up"},
                {Qt::Key_Down, "Ctrl+Down"}};
    for (const auto& key : keys) {
        const uint64_t nSteps = uint64_t(model->GetUndoCount());
        TimeBeside(times, order, peer, std::string(key.name) + ", align",
                   [&] { view.OnKeyDown(key.key, 1, Qt::ControlModifier); });
        if (!Check(uint64_t(model->GetUndoCount()) == nSteps + 1, key.name))
            return false;
        TimeBeside(times, order, peer, std::string("  undo of ") + key.name, [&] { view.OnEditUndo(); });
        TimeBeside(times, order, peer, std::string("  redo of ") + key.name, [&] { view.OnEditRedo(); });
    }
    // The last key lined the bottoms up.
    const int nBottom = model->GetShapes().GetHead()->GetBoundRect().bottom;
    for (auto pos = model->GetShapes().GetHeadPosition(); pos;) {
        if (!Check(model->GetShapes().GetNext(pos)->GetBoundRect().bottom == nBottom, "bottoms lined up"))
            return false;
    }
    return true;
}

// Clear All over N pasted free link shapes.
bool ClearLinksRound(int nShapes, const QByteArray& links, Times& times, std::vector<std::string>& order) {
    Stage stage;
    const std::string peer = "paste of link shapes";
    if (!ShowAndPaste(stage, nShapes, links, peer, times, order))
        return false;
    CZephraView& view = *stage.view;
    CFODataModel* model = stage.Model();
    TimeBeside(times, order, peer, "Clear All, link shapes", [&] { view.ClearAllAnnotation(); });
    return Check(model->GetShapeCount() == 0, "clear all of link shapes");
}

bool AlignAndLinkRounds(int nShapes, const QByteArray& rectangles, const QByteArray& links, Times& times,
                        std::vector<std::string>& order) {
    return AlignRound(nShapes, rectangles, times, order) && ClearLinksRound(nShapes, links, times, order);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> counts{1024, 4096};
    int nRounds = 3;
    bool bAlignAndLinksOnly = false; // only the align keys and Clear All over link shapes
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--align-and-links-only") == 0)
            bAlignAndLinksOnly = true;
        else if (i + 1 < argc && std::strcmp(argv[i], "--shapes") == 0)
            counts = ParseIntList(argv[++i]);
        else if (i + 1 < argc && std::strcmp(argv[i], "--rounds") == 0)
            nRounds = std::max(1, std::atoi(argv[++i]));
    }
    RegisterViewerClasses();
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--sweep") == 0)
            return sweep::RunSweep(argc, argv);

    std::printf("steps over N shapes laid over each other, shown 1280x1024 viewer view (offscreen);\n"
                "median milliseconds of %d rounds, and the ratio to the paste of the same N shapes\n",
                nRounds);
    std::vector<std::string> order;
    std::vector<Times> bySize;
    for (const int nShapes : counts) {
        const QByteArray shapes = StackRecord(nShapes, false);
        const QByteArray boxes = StackRecord(nShapes, true);
        const QByteArray rectangles = RectanglesRecord(nShapes);
        const QByteArray links = LinksRecord(nShapes);
        Times times;
        for (int r = 0; r < nRounds; ++r) {
            if ((!bAlignAndLinksOnly && !Round(nShapes, shapes, boxes, times, order)) ||
                !AlignAndLinkRounds(nShapes, rectangles, links, times, order)) {
                std::fprintf(stderr, "a step over %d shapes did not do what it should\n", nShapes);
                return 1;
            }
        }
        bySize.push_back(std::move(times));
    }
    std::printf("%-22s", "step");
    for (const int nShapes : counts)
        std::printf(" %10d sh.  ratio", nShapes);
    std::printf("\n");
    std::string lead; // the step an indented row (its undo, its redo) belongs to
    for (const std::string& name : order) {
        std::printf("%-22s", name.c_str());
        if (name.rfind("  ", 0) != 0)
            lead = name;
        for (size_t i = 0; i < bySize.size(); ++i) {
            const Times& times = bySize[i];
            const double paste = Median(times.at(PeerOf(name)));
            const double ms = Median(times.at(name));
            std::printf(" %14.1f %6.2f", ms, paste > 0 ? ms / paste : 0.0);
            const std::string row = name.rfind("  ", 0) == 0 ? lead + ": " + benchrows::Clean(name) : name;
            BenchRow(row + " (" + std::to_string(counts[i]) + ")", ms, "ms", paste);
        }
        std::printf("\n");
    }
    return 0;
}

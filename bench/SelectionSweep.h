// The sweep of the selection step benchmark: every step the viewer view offers over a selection or the page, over
// each kind of shape a record can hold, beside the paste of the same shapes.
//
// Each kind is N shapes on one spot, a few units apart, in one private record: every registered shape class that
// stands on a page by itself, free link shapes of each link class, rectangle pairs joined by a link between their
// ports, nested groups, the viewer's text boxes and its numbered markers. The steps, each timed after Select All in
// select mode (except the paste and what needs no selection), and the undo and redo of each step that makes one:
// - the keys of the view's key handling (Return, Page Up and Down, Delete, the arrows with and without Shift and
//   Ctrl, and the tool keys Esc, F3, Backspace, Space, Tab, 1, Ctrl+R, Ctrl+=, Ctrl+-);
// - each command of the accelerator table and of the context menu (the tools, Select Mode, Colour, Eraser, Clear All,
//   the zoom commands, Pan, the Drawing Toolbar, copy, cut, paste, undo, redo, Select All, the tab order);
// - the pane's picks (Pen Color, Line Width, Line Type) and the Font bar (Bold, Italic, Underline, the alignments);
// - the eraser drawn across the stack, its release alone over the stack, Clear All and Stop.
// A step is a fault when it costs more than twice the paste: its row is marked.
//
//   selection_step_bench --sweep [--shapes N[,N...]] [--rounds R] [--kinds K[,K...]] [--steps S[,S...]]
//
// --kinds keeps the kinds of the given names, --steps the steps whose names hold one of the given words.
#pragma once

#include "BenchArguments.h"
#include "BenchRows.h"
#include "BenchTiming.h"
#include "SelectionStage.h"
#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFODimLineShape.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOFreeLineShape.h"
#include "annotation/shapes/CFOGridShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOImageShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/CFOPolygonShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFORoundRectShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/CFOTabShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "annotation/shapes/FO_VALUE.h"
#include "viewer/CEllipseNumberShape.h"
#include "viewer/CRectNumberShape.h"
#include "viewer/OTextShape.h"
#include "viewer/ViewerCommandIds.h"
#include "viewer/ViewerTools.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace sweep {

using platform::Point;
using platform::Rect;

// ---- The kinds ----

// The box of the i-th shape of a stack.
inline Rect StackBox(int i) {
    const int d = i % 8;
    return Rect(300 + d, 200 + d, 500 + d, 350 + d);
}

template <class T> T* Made(int i, const QString& text = QString()) {
    auto* shape = new T;
    shape->Create(StackBox(i), text);
    return shape;
}

template <class T> CFODrawShape* WithPoints(T* shape, int i, std::vector<Point> points) {
    const Rect box = StackBox(i);
    for (Point& p : points)
        p = Point(box.left + p.x, box.top + p.y);
    if constexpr (std::is_base_of_v<CFOLineShape, T>)
        shape->SetPointsFromArray(points);
    else
        shape->SetPointsArray(points);
    shape->UpdateArea();
    return shape;
}

template <class T> CFODrawShape* FreeLink(int i) {
    return WithPoints(new T, i, {{0, 0}, {200, 150}});
}

// The shapes the i-th step of a kind adds to the record (most kinds one shape).
using KindMaker = std::function<std::vector<CFODrawShape*>(int i)>;

struct Kind {
    const char* name;
    KindMaker make;
    int nHeld = 1; // the shapes one made shape holds, itself and its members at any depth
};

inline std::vector<CFODrawShape*> One(CFODrawShape* shape) {
    return {shape};
}

// Two rectangles, each with a port, and a link from the port of the first to the port of the second, its ends
// recorded by the ports' names.
inline std::vector<CFODrawShape*> LinkedPair(int i) {
    CFORectShape* ends[2] = {Made<CFORectShape>(i), Made<CFORectShape>(i + 4)};
    auto* link = new CFOLinkShape;
    CFOPortShape* ports[2] = {ends[0]->CreatePortAt(1.0, 0.5), ends[1]->CreatePortAt(0.0, 0.5)};
    const QString names[2] = {QStringLiteral("P%1s").arg(i), QStringLiteral("P%1e").arg(i)};
    for (int e = 0; e < 2; ++e)
        if (ports[e])
            ports[e]->SetPropValue(FOProp::ObjectName, FOStringValue(names[e]));
    link->SetPointsFromArray({ports[0] ? ports[0]->GetLinkPoint() : Point(300, 200),
                              ports[1] ? ports[1]->GetLinkPoint() : Point(500, 350)});
    link->SetStartPortName(names[0]);
    link->SetEndPortName(names[1]);
    link->ConnectStart(ports[0]);
    link->ConnectEnd(ports[1]);
    link->UpdateRoute();
    return {ends[0], ends[1], link};
}

// A group holding a group of a rectangle and a line, and an ellipse.
inline std::vector<CFODrawShape*> NestedGroup(int i) {
    auto* inner = new CFOGroupShape;
    inner->AddMember(Made<CFORectShape>(i));
    inner->AddMember(WithPoints(new CFOLineShape, i, {{0, 0}, {200, 150}}));
    auto* outer = new CFOGroupShape;
    outer->AddMember(inner);
    outer->AddMember(Made<CFOEllipseShape>(i));
    return {outer};
}

template <class T> std::vector<CFODrawShape*> NumberedMarker(int i) {
    T* marker = Made<T>(i);
    marker->SetLabel(QString::number(i % 100));
    return {marker};
}

inline const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"rect", [](int i) { return One(Made<CFORectShape>(i)); }},
        {"roundrect", [](int i) { return One(Made<CFORoundRectShape>(i)); }},
        {"ellipse", [](int i) { return One(Made<CFOEllipseShape>(i)); }},
        {"line", [](int i) { return One(WithPoints(new CFOLineShape, i, {{0, 0}, {200, 150}})); }},
        {"polygon", [](int i) { return One(WithPoints(Made<CFOPolygonShape>(i), i, {{0, 150}, {100, 0}, {200, 150}})); }},
        {"bezierline",
         [](int i) { return One(WithPoints(Made<CFOBezierLineShape>(i), i, {{0, 150}, {0, 0}, {200, 0}, {200, 150}})); }},
        {"closebezier",
         [](int i) {
             return One(WithPoints(Made<CFOCloseBezierShape>(i), i, {{0, 150}, {0, 0}, {200, 0}, {200, 150}}));
         }},
        {"dimline", [](int i) { return One(WithPoints(Made<CFODimLineShape>(i), i, {{0, 0}, {200, 150}})); }},
        {"freeline",
         [](int i) { return One(WithPoints(Made<CFOFreeLineShape>(i), i, {{0, 0}, {50, 80}, {120, 40}, {200, 150}})); }},
        {"paintline",
         [](int i) { return One(WithPoints(Made<CFOPaintLineShape>(i), i, {{0, 0}, {50, 80}, {120, 40}, {200, 150}})); }},
        {"static text", [](int i) { return One(Made<CFOStaticShape>(i, QStringLiteral("Text"))); }},
        {"image",
         [](int i) {
             auto* image = Made<CFOImageShape>(i);
             QImage picture(16, 12, QImage::Format_RGB32);
             picture.fill(qRgb(255, 255, 255));
             image->SetBitmap(picture, 0xFFFFFF);
             return One(image);
         }},
        {"tab",
         [](int i) {
             auto* tab = Made<CFOTabShape>(i);
             tab->AddPage(QStringLiteral("Page1"), QStringLiteral("Page1"));
             tab->AddPage(QStringLiteral("Page2"), QStringLiteral("Page2"));
             return One(tab);
         }},
        {"composite",
         [](int i) {
             auto* composite = new CFOCompositeShape;
             composite->AddMember(Made<CFORectShape>(i));
             composite->CreatePortAt(0, 0.5);
             return One(composite);
         }},
        {"grid",
         [](int i) {
             auto* grid = new CFOGridShape;
             grid->Create(StackBox(i), 3, 4, QString());
             return One(grid);
         }},
        {"nested group", NestedGroup, 5},
        {"port",
         [](int i) {
             auto* port = new CFOPortShape;
             const Rect box = StackBox(i);
             port->PlacePort(box.left, box.top, nullptr);
             port->RecalcBounds();
             return One(port);
         }},
        {"free link", [](int i) { return One(FreeLink<CFOLinkShape>(i)); }},
        {"upright link", [](int i) { return One(FreeLink<CFOUpRightLinkShape>(i)); }},
        {"corner link", [](int i) { return One(FreeLink<CFOCornerLinkShape>(i)); }},
        {"bezier link", [](int i) { return One(FreeLink<CFOBezierLinkShape>(i)); }},
        {"linked pairs", LinkedPair},
        {"text box", [](int i) { return One(Made<OTextShape>(i, QStringLiteral("Text"))); }},
        {"rect marker", NumberedMarker<CRectNumberShape>},
        {"ellipse marker", NumberedMarker<CEllipseNumberShape>},
    };
    return kinds;
}

// A record of about N shapes of the kind (a whole number of the kind's steps), groups' members counted: a record may
// hold at most MaxShapes of them.
inline QByteArray KindRecord(const Kind& kind, int nShapes) {
    CFOCompList list;
    for (int i = 0; list.GetCount() * kind.nHeld < nShapes; ++i)
        for (CFODrawShape* shape : kind.make(i))
            list.AddTail(shape);
    return FOWriteShapeRecord(list);
}

// ---- The steps ----

struct Run {
    Stage& stage;
    CZephraView& view;
    CFODataModel* model;
    int nShapes; // on the page after the paste
};

// What a step needs before it is timed, and what follows it.
enum StepFlags : unsigned {
    Selected = 1,  // Select All in select mode first
    Undoable = 2,  // its undo and redo are timed after it
    Restores = 4,  // the page is pasted again after it (it leaves no undo)
};

struct Step {
    std::string name;
    std::function<void(Run&)> run;
    unsigned flags;
};

// A key pressed and released on the view, as the window system hands it: the shortcut keys post their commands,
// which run before this returns.
inline void Key(CZephraView& view, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(&view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QCoreApplication::sendEvent(&view, &release);
    QCoreApplication::processEvents();
}

inline void Command(CZephraView& view, int id) {
    view.GetCommandRouter().Dispatch(id);
    QCoreApplication::processEvents();
}

// The eraser armed; the view's rectangle of the stack.
inline Rect ArmEraserOverStack(Run& r) {
    Rect stack;
    for (auto pos = r.model->GetShapes().GetHeadPosition(); pos;)
        stack.UnionRect(stack, r.model->GetShapes().GetNext(pos)->GetBoundRect());
    r.view.m_shapeType = 0;
    r.view.m_dragState = ViewerToolArm::Eraser;
    return r.view.LogicalToDeviceRect(stack);
}

inline std::vector<Step> Steps() {
    std::vector<Step> steps;
    struct NamedKey {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        unsigned flags;
    };
    const NamedKey keys[] = {
        {"key Return", Qt::Key_Return, Qt::NoModifier, Selected},
        {"key Page Down", Qt::Key_PageDown, Qt::NoModifier, Selected},
        {"key Ctrl+Page Up", Qt::Key_PageUp, Qt::ControlModifier, Selected},
        {"key Delete", Qt::Key_Delete, Qt::NoModifier, Selected | Undoable},
        {"key Right (nudge)", Qt::Key_Right, Qt::NoModifier, Selected | Undoable},
        {"key Shift+Down", Qt::Key_Down, Qt::ShiftModifier, Selected | Undoable},
        {"key Ctrl+Left (align)", Qt::Key_Left, Qt::ControlModifier, Selected | Undoable},
        {"key Ctrl+Down (align)", Qt::Key_Down, Qt::ControlModifier, Selected | Undoable},
        {"key Esc", Qt::Key_Escape, Qt::NoModifier, Selected},
        {"key F3", Qt::Key_F3, Qt::NoModifier, Selected},
        {"key Backspace (undo)", Qt::Key_Backspace, Qt::NoModifier, Selected},
        {"key Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, Selected},
        {"key Space", Qt::Key_Space, Qt::NoModifier, Selected},
        {"key Tab", Qt::Key_Tab, Qt::NoModifier, Selected},
        {"key 1", Qt::Key_1, Qt::NoModifier, Selected},
        {"key Ctrl+R", Qt::Key_R, Qt::ControlModifier, Selected},
        {"key Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, Selected},
        {"key Ctrl+-", Qt::Key_Minus, Qt::ControlModifier, Selected},
        {"key Ctrl+A", Qt::Key_A, Qt::ControlModifier, 0},
        {"key Ctrl+C", Qt::Key_C, Qt::ControlModifier, Selected},
        {"key Ctrl+X", Qt::Key_X, Qt::ControlModifier, Selected | Undoable},
        {"key Ctrl+V", Qt::Key_V, Qt::ControlModifier, Selected | Undoable},
        {"key Ctrl+D (tab order)", Qt::Key_D, Qt::ControlModifier, Selected},
        {"key Ctrl+D again", Qt::Key_D, Qt::ControlModifier, 0},
    };
    for (const NamedKey& k : keys)
        steps.push_back({k.name, [k](Run& r) { Key(r.view, k.key, k.mods); }, k.flags});
    struct NamedCommand {
        const char* name;
        int id;
    };
    // The accelerators' and the context menu's commands; each arms or changes the tool, the zoom or the pane over a
    // selection. Clear All comes last, with Stop.
    const NamedCommand commands[] = {
        {"Pen", ViewerCmd::PenTool},
        {"Line", ViewerCmd::LineTool},
        {"Highlighter Brush", ViewerCmd::HighlighterBrush},
        {"Upward Diagonal", ViewerCmd::UpwardDiagonal},
        {"Downward Diagonal", ViewerCmd::DownwardDiagonal},
        {"Diagonal Cross", ViewerCmd::DiagonalCross},
        {"Brush tool", ViewerCmd::BrushTool},
        {"PolyLine", ViewerCmd::PolyLineTool},
        {"Text", ViewerCmd::TextTool},
        {"Tool I", ViewerCmd::ToolI},
        {"Rect", ViewerCmd::RectTool},
        {"Ellipse", ViewerCmd::EllipseTool},
        {"Solid Rect", ViewerCmd::SolidRectTool},
        {"Solid Ellipse", ViewerCmd::SolidEllipseTool},
        {"Numbers tool", ViewerCmd::NumbersTool},
        {"Reset Numbers", ViewerCmd::ResetNumbers},
        {"Select Mode", ViewerCmd::SelectMode},
        {"Color", ViewerCmd::PenColor},
        {"Eraser", ViewerCmd::Eraser},
        {"Zoom to Fit Screen", ViewerCmd::ZoomToFitScreen},
        {"Zoom -25%", ViewerCmd::ZoomOut25},
        {"Zoom +25%", ViewerCmd::ZoomIn25},
        {"Original Size", ViewerCmd::Zoom100},
        {"Pan", ViewerCmd::AutoPan},
        {"Drawing Toolbar", ViewerCmd::DrawingToolbar},
    };
    for (const NamedCommand& c : commands)
        steps.push_back({std::string("menu ") + c.name, [c](Run& r) { Command(r.view, c.id); }, Selected});
    steps.push_back({"pane Pen Color", [](Run& r) { r.stage.pane->OnColorPicked(0x0000FF); }, Selected | Undoable});
    steps.push_back({"pane Line Width 8",
                     [](Run& r) {
                         r.stage.options.m_nLineWidth = 8;
                         r.stage.pane->OnLineWidthPicked();
                     },
                     Selected | Undoable});
    steps.push_back({"pane Line Type",
                     [](Run& r) {
                         r.stage.options.m_nDashStyle = 2;
                         r.stage.pane->OnDashPicked();
                     },
                     Selected | Undoable});
    const NamedCommand fontBar[] = {
        {"Bold", ViewerCmd::Bold},           {"Italic", ViewerCmd::Italic},
        {"Underline", ViewerCmd::Underline}, {"Align Left", ViewerCmd::AlignLeft},
        {"Align Center", ViewerCmd::AlignCenter}, {"Align Right", ViewerCmd::AlignRight},
    };
    for (const NamedCommand& c : fontBar)
        steps.push_back(
            {std::string("Font bar ") + c.name, [c](Run& r) { r.view.OnTextFormat(c.id); }, Selected | Undoable});
    steps.push_back({"eraser across",
                     [](Run& r) { DragAcross(r.view, ArmEraserOverStack(r)); },
                     Undoable});
    // The moves alone: a press right of the stack, moves across it, a release beside the press; the release takes
    // nothing, and what the moves uncovered, the rest of the stack, is drawn on the next turn of the event loop.
    steps.push_back({"eraser across, release beside",
                     [](Run& r) {
                         const Rect across = ArmEraserOverStack(r);
                         r.view.OnLButtonDown(FOMouseFlag::LButton, Point(across.right + 20, across.top));
                         for (int x = across.left; x <= across.right; x += 20)
                             r.view.OnMouseMove(FOMouseFlag::LButton, Point(x, across.CenterPoint().y));
                         r.view.OnLButtonUp(0, Point(across.right + 30, across.top + 5));
                     },
                     Undoable});
    // The release alone: a press above the stack and a release below it take every shape of the band in one step.
    steps.push_back({"eraser band, release only",
                     [](Run& r) {
                         const Rect across = ArmEraserOverStack(r);
                         r.view.OnLButtonDown(FOMouseFlag::LButton, Point(across.left - 20, across.top - 20));
                         r.view.OnLButtonUp(0, Point(across.right + 20, across.bottom + 20));
                     },
                     Undoable});
    steps.push_back({"menu Clear All", [](Run& r) { Command(r.view, ViewerCmd::ClearAllTool); }, Selected | Restores});
    steps.push_back({"key Ctrl+Delete (Clear All)", [](Run& r) { Command(r.view, ViewerCmd::ClearAll); },
                     Selected | Restores});
    steps.push_back({"Stop", [](Run& r) { r.view.StopPresenting(false); }, Selected | Restores});
    return steps;
}

// ---- The run ----

using Times = std::map<std::string, std::vector<double>>;

struct Sweep {
    std::vector<std::string> order;
    Times times;
    int nAttachedLinks = 0; // the pasted links with both ends on ports

    // The step and what it left to the next turn of the event loop (a drawing that waits there).
    template <class F> void Time(const std::string& name, F step) {
        const BenchClock::time_point start = BenchClock::now();
        step();
        QCoreApplication::processEvents();
        times[name].push_back(MillisecondsSince(start));
        if (std::find(order.begin(), order.end(), name) == order.end())
            order.push_back(name);
    }
};

inline bool Holds(const std::vector<std::string>& words, const std::string& name) {
    if (words.empty())
        return true;
    for (const std::string& w : words)
        if (name.find(w) != std::string::npos)
            return true;
    return false;
}

// Back to the page as the paste left it: select mode, the zoom at 100 %, the steps undone; a page a step cleared
// (leaving no undo) is pasted again.
inline bool Reset(Run& r, const QByteArray& record) {
    CZephraView& view = r.view;
    if (view.m_tabOrderMode)
        Command(view, FOCommand::TabOrder);
    view.OnSelectMode();
    view.OnZoom100();
    while (r.model->GetShapeCount() != r.nShapes && r.model->CanUndo())
        view.OnEditUndo();
    if (r.model->GetShapeCount() == 0) {
        Offer(record);
        view.OnEditPaste();
    }
    QCoreApplication::processEvents();
    return r.model->GetShapeCount() == r.nShapes;
}

// One round of the kept steps over one kind; false when the page could not be brought back between steps.
inline bool SweepRound(const QByteArray& record, const std::vector<Step>& steps, Sweep& sweep) {
    Stage stage;
    if (!stage.Show())
        return false;
    CZephraView& view = *stage.view;
    Offer(record);
    sweep.Time("paste (the peer)", [&] { view.OnEditPaste(); });
    Run run{stage, view, stage.Model(), stage.Model()->GetShapeCount()};
    if (run.nShapes == 0)
        return false;
    sweep.nAttachedLinks = 0;
    for (auto pos = run.model->GetShapes().GetHeadPosition(); pos;)
        if (auto* link = dynamic_cast<CFOLinkShape*>(run.model->GetShapes().GetNext(pos)))
            sweep.nAttachedLinks += link->GetStartPort() && link->GetEndPort() ? 1 : 0;
    for (const Step& step : steps) {
        if (step.flags & Selected)
            view.OnEditSelectAll();
        sweep.Time(step.name, [&] { step.run(run); });
        if (step.flags & Undoable) {
            sweep.Time("  undo of " + step.name, [&] { view.OnEditUndo(); });
            sweep.Time("  redo of " + step.name, [&] { view.OnEditRedo(); });
        }
        if (!Reset(run, record)) {
            std::fprintf(stderr, "failed: the page after %s\n", step.name.c_str());
            return false;
        }
    }
    // The undo and redo of the paste itself.
    view.OnSelectMode();
    sweep.Time("undo of the paste", [&] {
        while (run.model->GetShapeCount() != 0 && run.model->CanUndo())
            view.OnEditUndo();
    });
    sweep.Time("redo of the paste", [&] { view.OnEditRedo(); });
    return true;
}

inline std::vector<std::string> Words(const char* list) {
    std::vector<std::string> out;
    for (const QString& w : QString::fromUtf8(list).split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.push_back(w.toStdString());
    return out;
}

inline int RunSweep(int argc, char** argv) {
    std::vector<int> counts{20000, 40000};
    int nRounds = 1;
    std::vector<std::string> kindWords;
    std::vector<std::string> stepWords;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--shapes") == 0)
            counts = ParseIntList(argv[++i]);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            nRounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--kinds") == 0)
            kindWords = Words(argv[++i]);
        else if (std::strcmp(argv[i], "--steps") == 0)
            stepWords = Words(argv[++i]);
    }
    std::vector<Step> steps;
    for (Step& step : Steps())
        if (Holds(stepWords, step.name))
            steps.push_back(std::move(step));
    std::printf("every step over N shapes of each kind laid over each other, shown 1280x1024 viewer view (offscreen);\n"
                "median milliseconds of %d rounds, and the ratio to the paste of the same shapes; * above 2x\n",
                nRounds);
    bool ok = true;
    for (const Kind& kind : Kinds()) {
        if (!kindWords.empty() && std::find(kindWords.begin(), kindWords.end(), kind.name) == kindWords.end())
            continue;
        std::vector<Sweep> bySize;
        for (const int nShapes : counts) {
            const QByteArray record = KindRecord(kind, nShapes);
            // A record the paste refuses would stop the run at the presenter's message box.
            if (CFOCompList readable; !FOReadShapeRecord(record, readable)) {
                std::fprintf(stderr, "%s: a record of %d shapes is refused by the paste\n", kind.name, nShapes);
                ok = false;
                continue;
            }
            Sweep sweep;
            for (int r = 0; r < nRounds; ++r) {
                if (!SweepRound(record, steps, sweep)) {
                    std::fprintf(stderr, "%s: a step over %d shapes did not do what it should\n", kind.name, nShapes);
                    ok = false;
                    break;
                }
            }
            bySize.push_back(std::move(sweep));
        }
        if (bySize.size() != counts.size())
            continue;
        std::printf("\n%-34s", kind.name);
        for (const int nShapes : counts)
            std::printf(" %10d sh.  ratio", nShapes);
        std::printf("\n");
        if (bySize.front().nAttachedLinks > 0)
            std::printf("(links on ports after the paste: %d of the first size)\n", bySize.front().nAttachedLinks);
        for (const std::string& name : bySize.front().order) {
            std::printf("%-34s", name.c_str());
            for (size_t i = 0; i < bySize.size(); ++i) {
                const Sweep& sweep = bySize[i];
                const auto paste = sweep.times.find("paste (the peer)");
                const auto step = sweep.times.find(name);
                const double p = paste == sweep.times.end() ? 0.0 : Median(paste->second);
                const double ms = step == sweep.times.end() ? 0.0 : Median(step->second);
                const double ratio = p > 0 ? ms / p : 0.0;
                std::printf(" %14.1f %6.2f%s", ms, ratio, ratio > 2.0 ? "*" : " ");
                BenchRow(std::string("sweep ") + kind.name + ": " + name + " (" + std::to_string(counts[i]) + ")", ms,
                         "ms", p);
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}

} // namespace sweep

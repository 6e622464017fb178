// Group step benchmark: a property step over pasted groups, its undo and its redo, beside the paste of the same
// shapes in the same run. The shapes are N rectangles pasted into the viewer's page through the drawing view, as
// Ctrl+V does, in two records: one group holding all N, and N / 2 groups of two. Everything pasted is selected, then
// two steps run over the selection:
// - the Font bar's size step: the property macro the viewer's ChangeSelectedShapes makes (the model's empty property
//   action filled with the selection's font size, which a group passes on to its members, and executed); the
//   viewer's own view needs its main frame, so the step is built here on the drawing view's selection;
// - a width step: the same macro for the line width.
// Each step is undone and redone through the view (Ctrl+Z, Ctrl+Y). A group fits its frame to its members after the
// step; the step should cost a small multiple of the paste, growing in step with N. Medians of the runs (a new page
// each run).
// A second table groups N rectangles: pasted loose (the peer), then moved into one group by the model's
// GroupShapes, which fits the group to each member as it joins.
//
//   group_step_bench [--shapes N] [--runs R]
#include "BenchRows.h"
#include "BenchTiming.h"
#include "annotation/canvas/CFODrawView.h"
#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/model/CFOMultiShapePropAction.h"
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/Archive.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CExtDataModel.h"
#include "viewer/ViewerClasses.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using platform::Rect;
using Clock = BenchClock;

CFODrawShape* MakeRect(int i) {
    auto* pShape = new CFORectShape;
    const int x = (i * 37) % 1200;
    const int y = (i * 53) % 960;
    pShape->Create(Rect(x, y, x + 40, y + 30), QString());
    return pShape;
}

enum Layout { OneGroup, Pairs, LayoutCount };
const char* const kLayoutNames[LayoutCount] = {"one group", "pairs"};

// OneGroup: a single group whose members are the N rectangles. Pairs: N / 2 groups of two.
QByteArray MakeRecord(int nShapes, Layout layout) {
    CFOCompList list;
    if (layout == OneGroup) {
        CFOCompList members;
        for (int i = 0; i < nShapes; ++i)
            members.AddTail(MakeRect(i));
        platform::Archive record;
        members.Serialize(record);
        members.RemoveAll();
        auto* pGroup = new CFOGroupShape;
        pGroup->LoadMembers(record.Bytes());
        list.AddTail(pGroup);
    } else {
        for (int i = 0; i + 1 < nShapes; i += 2) {
            auto* pGroup = new CFOGroupShape;
            pGroup->AddMember(MakeRect(i));
            pGroup->AddMember(MakeRect(i + 1));
            list.AddTail(pGroup);
        }
    }
    return FOWriteShapeRecord(list);
}

// The N rectangles, loose.
QByteArray MakeLooseRecord(int nShapes) {
    CFOCompList list;
    for (int i = 0; i < nShapes; ++i)
        list.AddTail(MakeRect(i));
    return FOWriteShapeRecord(list);
}

class StepView : public CFODrawView {
public:
    platform::Point GetPointerPosition() const override { return platform::Point(100, 100); }
};

// A page of the viewer's size in a drawing view, the record pasted into it as Ctrl+V does; the paste's milliseconds.
struct PastedPage {
    explicit PastedPage(const QByteArray& record) : pPage(static_cast<CExtDataModel*>(manager.AddFirstModel())) {
        pPage->SetFormRect(Rect(0, 0, 1280, 1024));
        pPage->SetDesignMode(true);
        view.resize(1280, 1024);
        view.SetCurrentModel(pPage);
        view.OnInitialUpdate();
        auto* pData = new QMimeData;
        pData->setData(FOGetShapeClipFormat(), record);
        QApplication::clipboard()->setMimeData(pData);
        const Clock::time_point start = Clock::now();
        view.OnEditPaste();
        paste = MillisecondsSince(start);
    }
    CExtDataManager manager;
    CExtDataModel* pPage;
    StepView view;
    double paste = 0;
};

// The value a member of the first pasted group holds now.
int MemberValue(CExtDataModel& page, int nPropId) {
    const auto* pGroup = dynamic_cast<const CFOGroupShape*>(page.GetShapes().GetHead());
    FO_VALUE value;
    if (!pGroup || pGroup->GetMemberCount() == 0 || !pGroup->GetMembers().GetHead()->GetPropValue(value, nPropId))
        return -1;
    return value.m_nValue;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int nShapes[LayoutCount] = {20000, 10000};
    int nRuns = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--shapes") == 0)
            nShapes[OneGroup] = nShapes[Pairs] = std::max(2, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--runs") == 0)
            nRuns = std::max(1, std::atoi(argv[i + 1]));
    }
    RegisterViewerClasses();

    struct Step {
        const char* name;
        int nPropId;
        int values[2]; // alternating, so that every run changes the value
    };
    const Step steps[] = {{"font size", FOProp::FontPointSize, {24, 18}}, {"width", FOProp::LineWidth, {5, 3}}};
    constexpr int kSteps = 2;

    std::printf("property steps over pasted groups of rectangles, beside their paste; milliseconds, median of %d\n",
                nRuns);
    std::printf("%10s %8s %10s %10s %10s %10s %10s %8s\n", "layout", "shapes", "step", "paste", "step", "undo", "redo",
                "ratio");
    for (const Layout layout : {OneGroup, Pairs}) {
        const QByteArray record = MakeRecord(nShapes[layout], layout);
        std::vector<double> pastes, times[kSteps][3];
        for (int run = 0; run < nRuns; ++run) {
            PastedPage page(record);
            CExtDataModel* pPage = page.pPage;
            StepView& view = page.view;
            pastes.push_back(page.paste);
            view.OnEditSelectAll();
            if (view.GetSelection().GetCount() != pPage->GetShapeCount() || pPage->GetShapeCount() == 0) {
                std::fprintf(stderr, "the paste of %s did not select its groups\n", kLayoutNames[layout]);
                return 1;
            }

            for (int s = 0; s < kSteps; ++s) {
                const Step& step = steps[s];
                const int was = MemberValue(*pPage, step.nPropId);
                const int value = step.values[run % 2] == was ? step.values[(run + 1) % 2] : step.values[run % 2];
                Clock::time_point start = Clock::now();
                CFOMultiShapePropAction* pAction = pPage->CreatePropertyAction();
                const int added = pAction->AddShapesIntProperty(view.GetSelection(), value, step.nPropId);
                if (added > 0 && pPage->Execute(pAction))
                    pPage->SetModifiedFlag(true);
                else
                    delete pAction;
                times[s][0].push_back(MillisecondsSince(start));
                const bool bDone = MemberValue(*pPage, step.nPropId) == value;
                start = Clock::now();
                view.OnEditUndo();
                times[s][1].push_back(MillisecondsSince(start));
                const bool bUndone = MemberValue(*pPage, step.nPropId) == was;
                start = Clock::now();
                view.OnEditRedo();
                times[s][2].push_back(MillisecondsSince(start));
                if (!bDone || !bUndone || MemberValue(*pPage, step.nPropId) != value) {
                    std::fprintf(stderr, "the %s step over %s did not change, undo and redo the members\n", step.name,
                                 kLayoutNames[layout]);
                    return 1;
                }
            }
            view.SetCurrentModel(nullptr);
        }
        const double paste = Median(pastes);
        for (int s = 0; s < kSteps; ++s) {
            const double step = Median(times[s][0]);
            std::printf("%10s %8d %10s %10.1f %10.1f %10.1f %10.1f %8.2f\n", kLayoutNames[layout], nShapes[layout],
                        steps[s].name, paste, step, Median(times[s][1]), Median(times[s][2]),
                        paste > 0 ? step / paste : 0.0);
            const std::string row =
                std::string(kLayoutNames[layout]) + " " + std::to_string(nShapes[layout]) + " " + steps[s].name;
            BenchRow(row + ": step", step, "ms", paste);
            BenchRow(row + ": undo", Median(times[s][1]), "ms", paste);
            BenchRow(row + ": redo", Median(times[s][2]), "ms", paste);
        }
        BenchRow(std::string(kLayoutNames[layout]) + " " + std::to_string(nShapes[layout]) + ": paste", paste);
    }
    std::printf("ratio: the step beside the paste of the same shapes\n");

    // Grouping: the same rectangles pasted loose, then all of them grouped.
    std::vector<double> loosePastes, groupings;
    const QByteArray looseRecord = MakeLooseRecord(nShapes[OneGroup]);
    for (int run = 0; run < nRuns; ++run) {
        PastedPage page(looseRecord);
        CExtDataModel* pPage = page.pPage;
        StepView& view = page.view;
        loosePastes.push_back(page.paste);
        CFOCompList shapes;
        shapes.AddTailList(pPage->GetShapes());
        view.ClearSelection();
        auto* pGroup = new CFOGroupShape;
        pGroup->AddRef();
        const Clock::time_point groupStart = Clock::now();
        const bool bGrouped = pPage->GroupShapes(shapes, pGroup);
        groupings.push_back(MillisecondsSince(groupStart));
        const bool bAll = bGrouped && pGroup->GetMemberCount() == nShapes[OneGroup] && pPage->GetShapeCount() == 1;
        pGroup->Release();
        view.SetCurrentModel(nullptr);
        if (!bAll) {
            std::fprintf(stderr, "the pasted rectangles were not grouped\n");
            return 1;
        }
    }
    const double loosePaste = Median(loosePastes);
    const double grouping = Median(groupings);
    std::printf("\ngrouping pasted rectangles into one group, beside their paste; milliseconds, median of %d\n", nRuns);
    std::printf("%8s %10s %10s %8s\n", "shapes", "paste", "grouping", "ratio");
    std::printf("%8d %10.1f %10.1f %8.2f\n", nShapes[OneGroup], loosePaste, grouping,
                loosePaste > 0 ? grouping / loosePaste : 0.0);
    BenchRow("grouping " + std::to_string(nShapes[OneGroup]) + " pasted rectangles", grouping, "ms", loosePaste);
    BenchRow("paste of " + std::to_string(nShapes[OneGroup]) + " loose rectangles", loosePaste);
    std::printf("ratio: the grouping beside the paste of the same shapes loose\n");
    return 0;
}

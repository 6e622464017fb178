// Paste benchmark: offers a private shape record of N rectangles and ellipses (20,000 by default, the size any X
// client may offer) on the clipboard and pastes it into the viewer's page through the drawing view, as Ctrl+V does:
// the record read, every shape offset, named and numbered, the batch added as one undoable step. Each paste lands on
// a page that already holds the shapes of the pastes before it, so the second figure is a paste beside N shapes of
// the same names. The peer, measured in the same run, is reading the same record alone (FOReadShapeRecord), the
// work no paste can skip: the paste should cost a small multiple of it, growing in step with N. Then everything pasted
// is selected and deleted, and the delete undone (the shapes back at their places in the drawing and tab orders),
// timed beside the pastes that put the same shapes there; undoing the pastes (each removes its batch) is timed after.
//
// Each size is pasted three times over: the plain record; the same record with one group of two shapes at its end (a
// group on the page makes every name look into its members as well); and a record holding one group whose members
// are the same N shapes (its area, frame and offset are built over all of them). Each should cost about what the
// plain one does (within 1.5 times), the ratios printed at the end.
//
//   paste_bench [--shapes N[,N...]] [--pastes K]
#include "BenchArguments.h"
#include "BenchRows.h"
#include "BenchTiming.h"
#include "annotation/canvas/CFODrawView.h"
#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "platform/Archive.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CExtDataModel.h"
#include "viewer/ViewerClasses.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using platform::Rect;
using Clock = BenchClock;

CFODrawShape* MakeShape(int i) {
    CFODrawShape* pShape = i % 2 ? static_cast<CFODrawShape*>(new CFOEllipseShape) : new CFORectShape;
    const int x = (i * 37) % 1200;
    const int y = (i * 53) % 960;
    pShape->Create(Rect(x, y, x + 40, y + 30), QString());
    return pShape;
}

enum RecordKind { Plain, WithGroup, OneGroup, KindCount };
const char* const kKindNames[KindCount] = {"plain", "group", "members"};

// N shapes, rectangles and ellipses alternating, spread over a 1280 x 1024 page. WithGroup: one more shape at the
// end, a group of a rectangle and an ellipse. OneGroup: a single group whose members are the N shapes.
QByteArray MakeRecord(int nShapes, RecordKind kind) {
    CFOCompList list;
    for (int i = 0; i < nShapes; ++i)
        list.AddTail(MakeShape(i));
    if (kind == WithGroup) {
        auto* pGroup = new CFOGroupShape;
        pGroup->AddMember(MakeShape(0));
        pGroup->AddMember(MakeShape(1));
        list.AddTail(pGroup);
    } else if (kind == OneGroup) {
        platform::Archive members;
        list.Serialize(members);
        auto* pGroup = new CFOGroupShape;
        pGroup->LoadMembers(members.Bytes());
        list.RemoveAll();
        list.AddTail(pGroup);
    }
    return FOWriteShapeRecord(list);
}

class PasteView : public CFODrawView {
public:
    platform::Point GetPointerPosition() const override { return platform::Point(100, 100); }
};

// A row's name for the machine-readable rows: "20000 group: paste 2".
std::string Row(int nShapes, const char* kind, const std::string& what) {
    return std::to_string(nShapes) + " " + kind + ": " + what;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> counts{1000, 20000};
    int nPastes = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--shapes") == 0)
            counts = ParseIntList(argv[i + 1]);
        else if (std::strcmp(argv[i], "--pastes") == 0)
            nPastes = std::max(1, std::atoi(argv[i + 1]));
    }
    RegisterViewerClasses();

    std::printf("paste of a private shape record into the viewer's page; milliseconds\n");
    std::printf("%8s %6s %6s %12s %16s %8s\n", "shapes", "record", "paste", "paste", "peer: read only", "ratio");
    std::vector<std::tuple<int, int, double>> pastes[KindCount]; // size, paste, time; by kind
    struct DeleteAll {
        int nShapes;
        const char* kind;
        int nOnPage;
        double pasted, del, undo;
    };
    std::vector<DeleteAll> deletes;
    for (const int nShapes : counts) {
        for (const RecordKind recordKind : {Plain, WithGroup, OneGroup}) {
            const char* kind = kKindNames[recordKind];
            const int nTop = recordKind == OneGroup ? 1 : nShapes + (recordKind == WithGroup ? 1 : 0);
            const QByteArray record = MakeRecord(nShapes, recordKind);
            CExtDataManager manager;
            auto* pPage = static_cast<CExtDataModel*>(manager.AddFirstModel());
            pPage->SetFormRect(Rect(0, 0, 1280, 1024));
            pPage->SetDesignMode(true);
            PasteView view;
            view.resize(1280, 1024);
            view.SetCurrentModel(pPage);
            view.OnInitialUpdate();
            for (int k = 1; k <= nPastes; ++k) {
                auto* pData = new QMimeData;
                pData->setData(FOGetShapeClipFormat(), record);
                QApplication::clipboard()->setMimeData(pData);

                const Clock::time_point peerStart = Clock::now();
                CFOCompList read;
                const bool bRead = FOReadShapeRecord(record, read);
                const double peer = MillisecondsSince(peerStart);
                read.RemoveAll();

                const int before = pPage->GetShapeCount();
                const Clock::time_point start = Clock::now();
                view.OnEditPaste();
                const double ours = MillisecondsSince(start);
                if (!bRead || pPage->GetShapeCount() != before + nTop) {
                    std::fprintf(stderr, "paste %d of %d shapes (%s) did not add them all\n", k, nShapes, kind);
                    return 1;
                }
                pastes[recordKind].emplace_back(nShapes, k, ours);
                std::printf("%8d %6s %6d %12.1f %16.1f %8.1f\n", nShapes, kind, k, ours, peer,
                            peer > 0 ? ours / peer : 0.0);
                BenchRow(Row(nShapes, kind, "paste " + std::to_string(k)), ours, "ms", peer);
            }
            // Select All and Delete of everything pasted, then its undo, as Ctrl+A, Delete, Ctrl+Z: the shapes come
            // back at their places in the drawing order and under their tab numbers. Beside it: the pastes that put
            // the same shapes on the page.
            {
                const int nAll = pPage->GetShapeCount();
                const Clock::time_point start = Clock::now();
                view.OnEditSelectAll();
                view.OnEditDelete();
                const double del = MillisecondsSince(start);
                const Clock::time_point undoStart = Clock::now();
                view.OnEditUndo();
                const double undo = MillisecondsSince(undoStart);
                if (pPage->GetShapeCount() != nAll || pPage->GetMaxTabOrder() != nAll) {
                    std::fprintf(stderr, "the undo of deleting %d shapes (%s) did not bring them back\n", nAll, kind);
                    return 1;
                }
                double pasted = 0;
                for (const auto& paste : pastes[recordKind])
                    if (std::get<0>(paste) == nShapes)
                        pasted += std::get<2>(paste);
                deletes.push_back({nShapes, kind, nAll, pasted, del, undo});
                std::printf("%8d %6s %6s %12s   delete of all %d: %.1f, its undo: %.1f\n", nShapes, kind, "", "", nAll,
                            del, undo);
                BenchRow(Row(nShapes, kind, "delete of all"), del, "ms", pasted);
                BenchRow(Row(nShapes, kind, "undo of the delete"), undo, "ms", pasted);
            }
            // Undoing the pastes, the last first: each removes its batch, the tab numbers closing up.
            for (int k = nPastes; k >= 1; --k) {
                const Clock::time_point start = Clock::now();
                const bool bUndone = pPage->Undo() != nullptr;
                const double undo = MillisecondsSince(start);
                std::printf("%8d %6s %6d %12s   undo of the paste: %.1f%s\n", nShapes, kind, k, "", undo,
                            bUndone ? "" : " (nothing)");
                BenchRow(Row(nShapes, kind, "undo of paste " + std::to_string(k)), undo);
            }
            // And redoing them, the first first: each brings its batch back under the same names and numbers.
            for (int k = 1; k <= nPastes; ++k) {
                const Clock::time_point start = Clock::now();
                const bool bRedone = pPage->Redo() != nullptr;
                const double redo = MillisecondsSince(start);
                std::printf("%8d %6s %6d %12s   redo of the paste: %.1f%s\n", nShapes, kind, k, "", redo,
                            bRedone ? "" : " (nothing)");
                BenchRow(Row(nShapes, kind, "redo of paste " + std::to_string(k)), redo);
            }
            view.SetCurrentModel(nullptr);
        }
    }
    std::printf("paste with a group, and of one group of all the shapes, beside the plain one (goal: at most 1.5 "
                "times each)\n");
    std::printf("%8s %6s %12s %12s %8s %12s %8s\n", "shapes", "paste", "plain", "group", "ratio", "members", "ratio");
    for (size_t i = 0; i < pastes[Plain].size(); ++i) {
        const auto [nShapes, k, plain] = pastes[Plain][i];
        const double group = std::get<2>(pastes[WithGroup][i]);
        const double members = std::get<2>(pastes[OneGroup][i]);
        std::printf("%8d %6d %12.1f %12.1f %8.2f %12.1f %8.2f\n", nShapes, k, plain, group,
                    plain > 0 ? group / plain : 0.0, members, plain > 0 ? members / plain : 0.0);
    }
    std::printf("Select All, Delete and Ctrl+Z of the pasted shapes beside their pastes (goal: the undo at most "
                "the pastes' time)\n");
    std::printf("%8s %8s %8s %12s %12s %12s %8s\n", "shapes", "record", "on page", "pastes", "delete", "undo", "ratio");
    for (const DeleteAll& d : deletes)
        std::printf("%8d %8s %8d %12.1f %12.1f %12.1f %8.2f\n", d.nShapes, d.kind, d.nOnPage, d.pasted, d.del, d.undo,
                    d.pasted > 0 ? d.undo / d.pasted : 0.0);
    return 0;
}

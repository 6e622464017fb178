// Offers a group on the X clipboard as the drawing view's private shape record, for the screen test of a pane pick
// on a pasted group: no menu, bar or key of the viewer makes a group, but any program may offer one to paste. The
// group holds a red rectangle and a group holding a red ellipse, both hollow with pens 4 wide. Once the record is on
// the clipboard the program writes "offered" to the file named by its first argument, and keeps the clipboard (X
// asks its owner for the data at each paste) until it is ended.
//
// group_record_offer READY_FILE
#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFORectShape.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>

namespace {

void RedPen(CFODrawShape* pShape) {
    pShape->GetCompProperties()->SetLineColor(0x0000FF);
    pShape->GetCompProperties()->SetPenWidth(4);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    RegisterModelClasses();

    auto* rect = new CFORectShape;
    rect->Create(platform::Rect(40, 40, 340, 240), QString());
    RedPen(rect);
    auto* ellipse = new CFOEllipseShape;
    ellipse->Create(platform::Rect(90, 80, 290, 200), QString());
    RedPen(ellipse);
    auto* inner = new CFOGroupShape;
    inner->AddMember(ellipse);
    auto* outer = new CFOGroupShape;
    outer->AddMember(rect);
    outer->AddMember(inner);
    CFOCompList list;
    list.AddTail(outer);

    auto* data = new QMimeData;
    data->setData(FOGetShapeClipFormat(), FOWriteShapeRecord(list));
    QApplication::clipboard()->setMimeData(data);
    QFile ready(args.at(1));
    if (!ready.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    ready.write("offered\n");
    ready.close();
    return app.exec();
}

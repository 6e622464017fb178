// The bullet command of the drawing view in a window of its own, for the bullet dialog's screen test: no menu, bar or
// key of the viewer issues the command, so this program issues it the way a menu would (Dispatch) on a selected text
// of three lines, once the view shows. When the dialog has closed it writes "type colour steps" (the text's bullet
// type, its bullet colour as 0xBBGGRR in hex and the model's undo count) to the file named by its first argument, and
// keeps showing the text until it is ended.
//
// bullet_dialog_probe RESULT_FILE [X Y]: the window's top-left on the screen (100, 100 by default).
#include "annotation/canvas/CFODrawView.h"
#include "annotation/canvas/FOCanvasIds.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/ModelClasses.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    const QString resultPath = args.at(1);
    const int x = args.size() > 3 ? args.at(2).toInt() : 100;
    const int y = args.size() > 3 ? args.at(3).toInt() : 100;

    RegisterModelClasses();
    CFODataModel model;
    model.SetFormRect(platform::Rect(0, 0, 400, 300));
    model.SetDesignMode(true);
    auto* text = new CFOStaticShape;
    text->Create(platform::Rect(20, 20, 380, 200), QStringLiteral("First point\nSecond point\nThird point"));
    model.AddShape(text);

    CFODrawView view;
    view.setWindowTitle(QStringLiteral("Bullet Probe"));
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setGeometry(x, y, 400, 300);
    view.show();
    view.SetCurrentModel(&model);
    view.OnInitialUpdate();
    view.ApplyScale();
    view.AddToSelection(text);

    auto issue = [&] {
        view.GetCommandRouter().Dispatch(FOCommand::TextBullet);
        FO_VALUE type = model.GetShapeValue(text, FOProp::BulletType);
        FO_VALUE colour = model.GetShapeValue(text, FOProp::BulletColor);
        QFile result(resultPath);
        if (result.open(QIODevice::WriteOnly | QIODevice::Truncate))
            result.write(QStringLiteral("%1 %2 %3\n")
                             .arg(type.m_nValue)
                             .arg(colour.m_crValue, 6, 16, QLatin1Char('0'))
                             .arg(model.GetUndoCount())
                             .toLatin1());
    };
    // Once the window shows, as a presenter would pick the command from a menu.
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, &view, [&] {
        if (view.windowHandle() && view.windowHandle()->isExposed()) {
            shown.stop();
            issue();
        }
    });
    shown.start(50);
    return app.exec();
}

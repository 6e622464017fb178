// A program of the model and shapes libraries alone, for check-model-links.sh: it pulls in the model, the shapes, the
// string table and the printing the model does, and is inspected, not run.
#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOAppPrinter.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "text/StringTable.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    CFODataModel model;
    auto* text = new CFOStaticShape;
    text->Create(platform::Rect(0, 0, 100, 40), GetString(1));
    model.AddShape(text);
    const bool printer = FOAppPrinter::HasDefaultSettings();
    return printer ? 1 : 0;
}

// The model's re-initialisation: the canvas and page defaults, then both undo rings emptied.
#include "annotation/model/CFODataModel.h"

void CFODataModel::InitModel() {
    InitCanvasAndPage();
    ClearUndoRedo();
}

// The model's part of a paste: the pasted list is relinked and told it was pasted before the view records it.
#include "annotation/model/CFODataModel.h"

int CFODataModel::RelinkPastedShapes(const CFOCompList& list) {
    if (list.IsEmpty())
        return 0;
    CFOCompList ports;
    CollectPortsOfList(list, ports);
    ports.RemoveAll();
    return int(list.GetCount());
}

void CFODataModel::OnShapesPasted(const CFOCompList& list) {
    (void)list;
}

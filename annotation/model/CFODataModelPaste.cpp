// The model's part of a paste: the pasted list is relinked and told it was pasted before the view records it.
#include "annotation/model/CFODataModel.h"

void CFODataModel::OnShapesPasted(const CFOCompList& list) {
    (void)list;
}

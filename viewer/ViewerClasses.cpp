#include "viewer/ViewerClasses.h"

#include "annotation/model/ModelClasses.h"
#include "shared/COptions.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CExtDataModel.h"
#include "viewer/OBackShape.h"

void RegisterViewerClasses() {
    RegisterModelClasses();
    platform::ClassRegistry::Register(&OBackShape::classInfo);
    platform::ClassRegistry::Register(&COptions::classInfo);
    platform::ClassRegistry::Register(&CExtDataManager::classInfo);
    platform::ClassRegistry::Register(&CExtDataModel::classInfo);
}

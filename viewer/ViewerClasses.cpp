/*
 * Registers the viewer's archivable classes with the platform class registry, each through its
 * static class info, so archives can recreate them.
 */
#include "viewer/ViewerClasses.h"

#include "annotation/model/ModelClasses.h"
#include "shared/COptions.h"
#include "viewer/CEllipseNumberShape.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CExtDataModel.h"
#include "viewer/CRectNumberShape.h"
#include "viewer/OBackShape.h"
#include "viewer/OTextShape.h"

void RegisterViewerClasses() {
    // The model library's classes, which bring in the shapes', are registered before the viewer's
    // own.
    RegisterModelClasses();
    platform::ClassRegistry::Register(&OBackShape::classInfo);
    platform::ClassRegistry::Register(&COptions::classInfo);
    platform::ClassRegistry::Register(&CExtDataManager::classInfo);
    platform::ClassRegistry::Register(&CExtDataModel::classInfo);
    platform::ClassRegistry::Register(&OTextShape::classInfo);
    platform::ClassRegistry::Register(&CRectNumberShape::classInfo);
    platform::ClassRegistry::Register(&CEllipseNumberShape::classInfo);
}

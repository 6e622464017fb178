/*
 * Calls the shape library's registration, then registers each model class with
 * platform::ClassRegistry and adds the action and page texts to the string table.
 */
#include "annotation/model/ModelClasses.h"

#include "annotation/model/CFOBackShape.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/CFOMultiPageModel.h"
#include "annotation/model/CFOMultiPageModelManager.h"
#include "annotation/model/CFOPageProperties.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/model/FOPageTexts.h"
#include "annotation/shapes/ShapeClasses.h"

void RegisterModelClasses() {
    // The shape library's classes are registered first, ahead of the model classes.
    RegisterShapeClasses();
    platform::ClassRegistry::Register(&CFOFormProperties::classInfo);
    platform::ClassRegistry::Register(&CFOPageProperties::classInfo);
    platform::ClassRegistry::Register(&CFODataModel::classInfo);
    platform::ClassRegistry::Register(&CFOBackShape::classInfo);
    RegisterActionTexts();
    platform::ClassRegistry::Register(&CFOMultiPageModel::classInfo);
    platform::ClassRegistry::Register(&CFOMultiPageModelManager::classInfo);
    RegisterPageTexts();
}

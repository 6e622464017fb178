#include "annotation/model/ModelClasses.h"

#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/CFOPageProperties.h"
#include "annotation/shapes/ShapeClasses.h"

void RegisterModelClasses() {
    RegisterShapeClasses();
    platform::ClassRegistry::Register(&CFOFormProperties::classInfo);
    platform::ClassRegistry::Register(&CFOPageProperties::classInfo);
}

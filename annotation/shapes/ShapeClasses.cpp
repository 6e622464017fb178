#include "annotation/shapes/ShapeClasses.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOBaseProperties.h"
#include "annotation/shapes/CFOBaseShape.h"
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFODrawShape.h"
#include "annotation/shapes/CFOMatrix.h"
#include "annotation/shapes/CFOSmallArea.h"
#include "annotation/shapes/FOEndObjectKinds.h"
#include "annotation/shapes/FOIUnknown.h"

void RegisterShapeClasses() {
    platform::ClassRegistry::Register(&CFOBaseProperties::classInfo);
    platform::ClassRegistry::Register(&CFOCompProperties::classInfo);
    platform::ClassRegistry::Register(&FOIUnknown::classInfo);
    platform::ClassRegistry::Register(&CFOBaseShape::classInfo);
    platform::ClassRegistry::Register(&CFOMatrix::classInfo);
    platform::ClassRegistry::Register(&CFOArea::classInfo);
    platform::ClassRegistry::Register(&CFOSmallArea::classInfo);
    platform::ClassRegistry::Register(&CFOCompList::classInfo);
    platform::ClassRegistry::Register(&CFODrawShape::classInfo);
    RegisterEndObjectClasses();
}

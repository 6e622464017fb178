/*
 * Makes every shape-related class of the annotation layer known to platform::ClassRegistry in one
 * call, by handing it each class's static classInfo, and then leaves the end-object kinds to
 * RegisterEndObjectClasses. The headers are included only to reach those classInfo members. The
 * function keeps no state of its own and checks nothing; what a repeated call does is up to the
 * registry.
 */
#include "annotation/shapes/ShapeClasses.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOBaseProperties.h"
#include "annotation/shapes/CFOBaseShape.h"
#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFODimLineShape.h"
#include "annotation/shapes/CFODrawPortsShape.h"
#include "annotation/shapes/CFODrawShape.h"
#include "annotation/shapes/CFOEMFShape.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOFreeLineShape.h"
#include "annotation/shapes/CFOGridShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOImageShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOMatrix.h"
#include "annotation/shapes/CFOPolygonShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFORoundRectShape.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/CFOSmallArea.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/CFOTabShape.h"
#include "annotation/shapes/CFOWMFShape.h"
#include "annotation/shapes/FOEndObjectKinds.h"
#include "annotation/shapes/FOIUnknown.h"

void RegisterShapeClasses() {
    // The property records come first: CFOBaseProperties, then CFOCompProperties, the style record
    // every shape carries under record id 5001.
    platform::ClassRegistry::Register(&CFOBaseProperties::classInfo);
    platform::ClassRegistry::Register(&CFOCompProperties::classInfo);
    platform::ClassRegistry::Register(&FOIUnknown::classInfo);
    // Then the base shape with its matrix, area and component-list helpers, before the drawable
    // shapes.
    platform::ClassRegistry::Register(&CFOBaseShape::classInfo);
    platform::ClassRegistry::Register(&CFOMatrix::classInfo);
    platform::ClassRegistry::Register(&CFOArea::classInfo);
    platform::ClassRegistry::Register(&CFOSmallArea::classInfo);
    platform::ClassRegistry::Register(&CFOCompList::classInfo);
    platform::ClassRegistry::Register(&CFODrawShape::classInfo);
    platform::ClassRegistry::Register(&CFODrawPortsShape::classInfo);
    platform::ClassRegistry::Register(&CFOPortShape::classInfo);
    // The plain figures follow, rectangle, rounded rectangle and ellipse, then lines, polygons and
    // the Bezier, dimension, free and paint lines.
    platform::ClassRegistry::Register(&CFORectShape::classInfo);
    platform::ClassRegistry::Register(&CFORoundRectShape::classInfo);
    platform::ClassRegistry::Register(&CFOEllipseShape::classInfo);
    platform::ClassRegistry::Register(&CFOLineShape::classInfo);
    platform::ClassRegistry::Register(&CFOPolygonShape::classInfo);
    platform::ClassRegistry::Register(&CFOBezierLineShape::classInfo);
    platform::ClassRegistry::Register(&CFOCloseBezierShape::classInfo);
    platform::ClassRegistry::Register(&CFODimLineShape::classInfo);
    platform::ClassRegistry::Register(&CFOFreeLineShape::classInfo);
    platform::ClassRegistry::Register(&CFOPaintLineShape::classInfo);
    // Static, picture and tab shapes, then the group, composite and grid shapes, then the link
    // shape and its three link variants.
    platform::ClassRegistry::Register(&CFOStaticShape::classInfo);
    platform::ClassRegistry::Register(&CFOImageShape::classInfo);
    platform::ClassRegistry::Register(&CFOWMFShape::classInfo);
    platform::ClassRegistry::Register(&CFOEMFShape::classInfo);
    platform::ClassRegistry::Register(&CFOTabShape::classInfo);
    platform::ClassRegistry::Register(&CFOGroupShape::classInfo);
    platform::ClassRegistry::Register(&CFOCompositeShape::classInfo);
    platform::ClassRegistry::Register(&CFOGridShape::classInfo);
    platform::ClassRegistry::Register(&CFOLinkShape::classInfo);
    platform::ClassRegistry::Register(&CFOUpRightLinkShape::classInfo);
    platform::ClassRegistry::Register(&CFOCornerLinkShape::classInfo);
    platform::ClassRegistry::Register(&CFOBezierLinkShape::classInfo);
    // The end-object kinds are added last, by their own function rather than one by one in this
    // list.
    RegisterEndObjectClasses();
}

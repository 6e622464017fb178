/*
 * Maps line-end kind numbers to their classes and back through one fixed table, where the index is
 * the kind minus 1. FOGetEndObjectClass and FOCreateEndObject check the range and then index the
 * table. FOGetEndObjectKind searches the table by class pointer. RegisterEndObjectClasses
 * registers the base class and each table entry so that records naming them can be loaded.
 * Reordering the table changes the stored kind numbers, so entries must keep their positions.
 */
#include "annotation/shapes/FOEndObjectKinds.h"

#include "annotation/shapes/CFOAntennaArrowObject.h"
#include "annotation/shapes/CFOAntennaRoundArrowObject.h"
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/CFOBiCrossArrowObject.h"
#include "annotation/shapes/CFOBiNormalCrossArrowObject.h"
#include "annotation/shapes/CFOBiTriArrowObject.h"
#include "annotation/shapes/CFOCrossArrowObject.h"
#include "annotation/shapes/CFOEArrowObject.h"
#include "annotation/shapes/CFOEmptyArrowObject.h"
#include "annotation/shapes/CFOEmptyFlagArrowObject.h"
#include "annotation/shapes/CFOEmptyRTriArrowObject.h"
#include "annotation/shapes/CFOEmptyRectArrowObject.h"
#include "annotation/shapes/CFOEmptyRoundArrowObject.h"
#include "annotation/shapes/CFOEmptyTriArrowObject.h"
#include "annotation/shapes/CFONormalArrowObject.h"
#include "annotation/shapes/CFONormalCrossArrowObject.h"
#include "annotation/shapes/CFORounTriArrowObject.h"
#include "annotation/shapes/CFORounTriCrossArrowObject.h"
#include "annotation/shapes/CFORoundBiCrossArrowObject.h"
#include "annotation/shapes/CFORoundCrossArrowObject.h"
#include "annotation/shapes/CFORoundFlagArrowObject.h"
#include "annotation/shapes/CFORoundRTriArrowObject.h"
#include "annotation/shapes/CFOSBiTriArrowObject.h"
#include "annotation/shapes/CFOSRoundBiCrossArrowObject.h"
#include "annotation/shapes/CFOSRoundCrossObject.h"
#include "annotation/shapes/CFOSRoundFlagArrowObject.h"
#include "annotation/shapes/CFOSRoundRTriArrowObject.h"
#include "annotation/shapes/CFOSRoundTriArrowObject.h"
#include "annotation/shapes/CFOSRoundTriCrossObject.h"
#include "annotation/shapes/CFOSolidArrowObject.h"
#include "annotation/shapes/CFOSolidFlagArrowObject.h"
#include "annotation/shapes/CFOSolidRTriArrowObject.h"
#include "annotation/shapes/CFOSolidRectArrowObject.h"
#include "annotation/shapes/CFOSolidRoundArrowObject.h"
#include "annotation/shapes/CFOSolidTriArrowObject.h"
#include "annotation/shapes/CFOTArrowObject.h"
#include "annotation/shapes/CFOTRoundArrowObject.h"
#include "annotation/shapes/CFOTriCrossArrowObject.h"
#include "annotation/shapes/CFOXAntennaArrowObject.h"
#include "annotation/shapes/CFOXArrowObject.h"

namespace {

// Index = kind - 1.
const platform::RuntimeClass* const kKindClasses[FOEndObjectKindCount] = {
    &CFONormalArrowObject::classInfo,        // 1
    &CFOEmptyArrowObject::classInfo,         // 2
    &CFOSolidArrowObject::classInfo,         // 3
    &CFOEmptyTriArrowObject::classInfo,      // 4
    &CFOSolidTriArrowObject::classInfo,      // 5
    &CFOEmptyRTriArrowObject::classInfo,     // 6
    &CFOSolidRTriArrowObject::classInfo,     // 7
    &CFOEmptyRectArrowObject::classInfo,     // 8
    &CFOSolidRectArrowObject::classInfo,     // 9
    &CFOEmptyRoundArrowObject::classInfo,    // 10
    &CFOSolidRoundArrowObject::classInfo,    // 11
    &CFOEmptyFlagArrowObject::classInfo,     // 12
    &CFOSolidFlagArrowObject::classInfo,     // 13
    &CFOCrossArrowObject::classInfo,         // 14
    &CFOXArrowObject::classInfo,             // 15
    &CFOBiCrossArrowObject::classInfo,       // 16
    &CFOTriCrossArrowObject::classInfo,      // 17
    &CFOAntennaArrowObject::classInfo,       // 18
    &CFOXAntennaArrowObject::classInfo,      // 19
    &CFOAntennaRoundArrowObject::classInfo,  // 20
    &CFOTRoundArrowObject::classInfo,        // 21
    &CFORoundCrossArrowObject::classInfo,    // 22
    &CFORoundBiCrossArrowObject::classInfo,  // 23
    &CFORounTriCrossArrowObject::classInfo,  // 24
    &CFORoundFlagArrowObject::classInfo,     // 25
    &CFOSRoundCrossObject::classInfo,        // 26
    &CFOSRoundBiCrossArrowObject::classInfo, // 27
    &CFOSRoundTriCrossObject::classInfo,     // 28
    &CFOSRoundFlagArrowObject::classInfo,    // 29
    &CFOBiTriArrowObject::classInfo,         // 30
    &CFOSBiTriArrowObject::classInfo,        // 31
    &CFONormalCrossArrowObject::classInfo,   // 32
    &CFOBiNormalCrossArrowObject::classInfo, // 33
    &CFORounTriArrowObject::classInfo,       // 34
    &CFOSRoundTriArrowObject::classInfo,     // 35
    &CFORoundRTriArrowObject::classInfo,     // 36
    &CFOSRoundRTriArrowObject::classInfo,    // 37
    &CFOEArrowObject::classInfo,             // 38
    &CFOTArrowObject::classInfo,             // 39
};

} // namespace

// Numbers outside 1 to 39, including 0 for no line end, give null. For example, kind 17 reads
// kKindClasses[16], the three-bar class.
const platform::RuntimeClass* FOGetEndObjectClass(int nKind) {
    if (nKind < 1 || nKind > FOEndObjectKindCount)
        return nullptr;
    return kKindClasses[nKind - 1];
}

// Searches the 39 entries in order, comparing class pointers only, so a class derived from a
// listed class does not match. A null pointer, or the base class, finds no entry and gives 0.
int FOGetEndObjectKind(const platform::RuntimeClass* pClass) {
    for (int i = 0; i < FOEndObjectKindCount; ++i) {
        if (kKindClasses[i] == pClass)
            return i + 1;
    }
    return 0;
}

// Builds the object through the class's factory and casts it down without a check, which relies on
// every table entry being a CFOBaseEndObject class. An out-of-range kind gives null before
// anything is created.
CFOBaseEndObject* FOCreateEndObject(int nKind) {
    const platform::RuntimeClass* cls = FOGetEndObjectClass(nKind);
    if (!cls)
        return nullptr;
    return static_cast<CFOBaseEndObject*>(cls->create());
}

// The base class has no kind number but is registered first; the 39 kinds follow in table order.
void RegisterEndObjectClasses() {
    platform::ClassRegistry::Register(&CFOBaseEndObject::classInfo);
    for (const platform::RuntimeClass* cls : kKindClasses)
        platform::ClassRegistry::Register(cls);
}

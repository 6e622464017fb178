// The line-end kinds by number: the values of the start and end kind properties (0 none, 1 to 39 a kind). The
// numbers are stored in style records and the class names in shape records; neither ever changes.
#pragma once

#include "platform/Archive.h"

class CFOBaseEndObject;

constexpr int FOEndObjectKindCount = 39;

// The class of the kind; null for any other number (0 included).
const platform::RuntimeClass* FOGetEndObjectClass(int nKind);
// The kind of the class (1 to 39); 0 for the base class and every other class.
int FOGetEndObjectKind(const platform::RuntimeClass* pClass);
// A new line end of the kind, freshly constructed (length 8, width 4, the base's pen and brush), with no
// references yet; null for any other number (0 included).
CFOBaseEndObject* FOCreateEndObject(int nKind);
// Registers the base and the kinds for loading records.
void RegisterEndObjectClasses();

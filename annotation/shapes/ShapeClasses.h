// Registration of the archivable classes of the shapes library. Programs and test mains call it before they load
// any record that may hold these classes (see "Class registration" in platform/Archive.h). Every archivable class
// of this library is registered here.
#pragma once

void RegisterShapeClasses();

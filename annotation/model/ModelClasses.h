// Registration of the archivable classes of the model library. Programs and test mains call it before they load
// any record that may hold these classes (see "Class registration" in platform/Archive.h). Every archivable class
// of this library is registered here; the shape library's classes, which model records hold, are registered too.
#pragma once

void RegisterModelClasses();

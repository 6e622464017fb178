// Registration of the archivable classes the viewer's records may hold: the viewer's own (page model, model
// manager, page background, text box, numbered markers) and those of the libraries below it (the model's, which
// include the shapes', and the options record). The application calls it at start-up, before anything is loaded;
// see "Class registration" in platform/Archive.h.
#pragma once

void RegisterViewerClasses();

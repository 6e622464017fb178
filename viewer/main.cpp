/*
 * Program entry: start-up, the event loop and the exit code all come from RunViewer.
 */
#include "viewer/ViewerApp.h"

int main(int argc, char** argv) {
    return RunViewer(argc, argv);
}

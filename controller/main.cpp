/*
 * Entry point: hands the arguments to RunController and returns its exit code.
 */
#include "controller/ControllerApp.h"

int main(int argc, char** argv) {
    return RunController(argc, argv);
}

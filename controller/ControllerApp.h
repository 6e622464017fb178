// The controller program: start-up, the event loop and the end.
#pragma once

// Runs ORVControl. "--quit" initialises and ends at once (exit code 0), for tests and for checking an installation.
// SIGINT and SIGTERM end the event loop cleanly, as closing the program does.
int RunController(int argc, char** argv);

// The viewer program: start-up, the event loop and the end.
#pragma once

// Runs ORVViewer (CZephraApp). "--quit" initialises and ends at once (exit code 0), for tests and for checking an
// installation. SIGINT and SIGTERM end the viewer cleanly, as the Exit command does (presenting stops first).
int RunViewer(int argc, char** argv);

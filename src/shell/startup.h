#pragma once

// The program: the command line, start-up, the message loop and tear-down.
// Returns the exit code.
int DayloomMain(int argc, char** argv);

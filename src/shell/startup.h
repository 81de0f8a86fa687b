#pragma once

// The program: start-up, the message loop and tear-down. Returns the exit code.
int DayloomMain();

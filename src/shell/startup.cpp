#include "shell/startup.h"

int DayloomMain() { return 0; }

/*
 * Fills the record that start-up hands to the command-line reader; the initializers are
 * positional, so their order must follow CMDLINEUSAGE.
 */
#include "resources/usage.h"

const CMDLINEUSAGE ProgramUsage = {
    "dayloom",
    DAYLOOM_VERSION,
    "Shows the month with a clock line and the next holiday. Given files, it\n"
    "gives them a new last-write date and time instead: the first in the\n"
    "Change File Date dialog, then the others the same, or one at a time.",
    "[file...]",
    "Files to datestamp as one set, the first in Change File Date.",
};

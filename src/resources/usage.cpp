/*
 * Supplies the wording that PlatformReadCommandLine is given for its answers, with DAYLOOM_VERSION
 * compiled in.
 */
#include "resources/usage.h"

const CMDLINEUSAGE ProgramUsage = {
    "dayloom",
    DAYLOOM_VERSION,
    "Shows the month with a clock line and the next holiday. Given files, it\n"
    "gives each a new last-write date and time instead, one after the other.",
    "[file...]",
    "Files to datestamp: the Change File Date dialog opens for each in turn.",
};

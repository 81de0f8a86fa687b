// Every resource of the program, as the platform is handed them at start-up.
#pragma once

#include "platform/resource.h"

extern const ResourceDirectory ProgramResources;

// A test's own resources (dialog templates of its own), loadable beside the
// program's.
#pragma once

#include "platform/resource.h"

namespace test_resources {

// From now on the program's resources (module NULLHANDLE) hold the test's
// too, after the program's own, in place of any set used before.
void UseTestResources(const ResourceDirectory& resources);

}  // namespace test_resources

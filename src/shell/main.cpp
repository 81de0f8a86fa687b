/*
 * Registers the resources before DayloomMain, whose windows name them by id.
 */
#include "platform/resource.h"
#include "resources/directory.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  PlatformUseResources(ProgramResources);
  return DayloomMain(argc, argv);
}

/*
 * Sets up the machine and the resources before DayloomMain, whose exit code it returns.
 */
#include "platform/machine.h"
#include "platform/resource.h"
#include "resources/directory.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  PlatformUseMachine();
  PlatformUseResources(ProgramResources);
  return DayloomMain(argc, argv);
}

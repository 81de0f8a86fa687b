#include "platform/resource.h"
#include "resources/directory.h"
#include "shell/startup.h"

int main() {
  PlatformUseResources(ProgramResources);
  return DayloomMain();
}

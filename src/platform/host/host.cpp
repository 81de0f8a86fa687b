/*
 * Keeps a borrowed pointer to the one installed host; SetHost must run before host(), which aborts
 * otherwise, and the object must outlive its use.
 */
#include "platform/host/host.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

Host* current = nullptr;
unsigned installations = 0;

}  // namespace

Host& host() {
  if (current == nullptr) {
    std::fputs("the platform was asked for its machine before one was installed\n", stderr);
    std::abort();
  }
  return *current;
}

void SetHost(Host& installed) {
  current = &installed;
  ++installations;
}

unsigned HostInstallations() {
  return installations;
}

}  // namespace platform

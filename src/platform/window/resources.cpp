// Resource modules: module NULLHANDLE is the program's own set, the one
// there is.
#include "platform/window/resources.h"

namespace platform {
namespace {

const ResourceDirectory* programResources = nullptr;

}  // namespace

const ResourceDirectory* ResourcesOf(HMODULE hmod) {
  return hmod == NULLHANDLE ? programResources : nullptr;
}

}  // namespace platform

void PlatformUseResources(const ResourceDirectory& resources) {
  platform::programResources = &resources;
}

// Resource modules: module NULLHANDLE is the program's own set, further
// handles name sets registered later.
#include "platform/window/resources.h"

#include <vector>

namespace platform {
namespace {

struct Modules {
  const ResourceDirectory* program = nullptr;
  std::vector<const ResourceDirectory*> others;
};

Modules& modules() {
  static Modules m;
  return m;
}

}  // namespace

const ResourceDirectory* ResourcesOf(HMODULE hmod) {
  const auto& m = modules();
  if (hmod == NULLHANDLE) return m.program;
  return hmod <= m.others.size() ? m.others[hmod - 1] : nullptr;
}

HMODULE AddResourceModule(const ResourceDirectory* resources) {
  modules().others.push_back(resources);
  return static_cast<HMODULE>(modules().others.size());
}

}  // namespace platform

void PlatformUseResources(const ResourceDirectory& resources) {
  platform::modules().program = &resources;
}

/*
 * Holds the platform's one shared state and resolves module handles to resources.
 */
#include "platform/internal.h"

namespace platform {

Seams& seams() {
  static Seams state;
  return state;
}

const ResourceDirectory* ResourcesOf(HMODULE hmod) {
  if (hmod == NULLHANDLE) return &ProgramResources;
  const auto& modules = seams().modules;
  // Handle 1 is modules[0]; one past the end gives nullptr.
  return hmod <= modules.size() ? modules[hmod - 1] : nullptr;
}

}  // namespace platform

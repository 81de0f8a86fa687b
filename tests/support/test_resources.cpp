/*
 * Copies the program's resource tables and a test's into one static set, program entries first,
 * and points the platform at it.
 */
#include "support/test_resources.h"

#include <vector>

#include "resources/directory.h"

namespace test_resources {
namespace {

template <typename T>
std::vector<T> Joined(std::span<const T> first, std::span<const T> second) {
  std::vector<T> all(first.begin(), first.end());
  all.insert(all.end(), second.begin(), second.end());
  return all;
}

// The program's resources and a test's, as one set.
struct Joint {
  std::vector<MenuTemplate> menus;
  std::vector<AccelTable> accelTables;
  std::vector<IconResource> icons;
  std::vector<const DlgTemplate*> dialogs;
  ResourceDirectory directory;
};

}  // namespace

void UseTestResources(const ResourceDirectory& resources) {
  // Static because the directory's spans view these vectors, which must outlive this call.
  static Joint joint;
  const ResourceDirectory& program = ProgramResources;
  joint.menus = Joined(program.menus, resources.menus);
  joint.accelTables = Joined(program.accelTables, resources.accelTables);
  joint.icons = Joined(program.icons, resources.icons);
  joint.dialogs = Joined(program.dialogs, resources.dialogs);
  // Built after the four assignments, since each may move its vector's storage and leave earlier
  // spans dangling.
  joint.directory = {joint.menus, joint.accelTables, joint.icons, joint.dialogs};
  PlatformUseResources(joint.directory);
}

}  // namespace test_resources

/*
 * Keeps object templates in one map shared by the whole process, keyed by path; Instantiate looks
 * one up through Find, which logs a miss, while Has stays quiet.
 */
#include "engine/prefab_registry.h"

#include <map>

#include "engine/log.h"

namespace eng {
namespace {
// Built on first use, so registering from another file's static initialiser works.
std::map<std::string, Prefab, std::less<>>& Table() {
  static std::map<std::string, Prefab, std::less<>> t;
  return t;
}
}  // namespace

void PrefabRegistry::Register(const std::string& path, Prefab prefab) {
  if (prefab.name.empty()) prefab.name = path;
  Table()[path] = std::move(prefab);
}

const Prefab* PrefabRegistry::Find(std::string_view path) {
  auto it = Table().find(path);
  if (it == Table().end()) {
    Debug::LogWarning("[Resources] No object template at path '" + std::string(path) + "'");
    return nullptr;
  }
  // Stays valid as other paths are added; Clear ends it.
  return &it->second;
}

bool PrefabRegistry::Has(std::string_view path) { return Table().find(path) != Table().end(); }

GameObject* PrefabRegistry::Instantiate(std::string_view path, Transform* parent) {
  const Prefab* p = Find(path);
  return p ? GameObject::Instantiate(*p, parent) : nullptr;
}

void PrefabRegistry::Clear() { Table().clear(); }

}  // namespace eng

#pragma once
// A data asset of which one instance is loaded from the resources on first use. The asset is a
// plain record (a Visit template) stored as "<name>.json" under the resource root.
#include <memory>
#include <string>

#include "core/type_name.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace Kvo {

template <class T>
class SingletonScriptableObject {
 public:
  static T* Instance() {
    if (!instance) GetInstance(ShortTypeName<T>());
    return instance.get();
  }

  // A missing asset gives a fresh one in memory; nothing is written.
  static T* GetInstance(const std::string& name) {
    auto asset = std::make_unique<T>();
    if (!eng::Resources::Exists(name, ".json")) {
      eng::Debug::Log("Creating Resources/" + name + ".asset");
    } else if (!eng::Resources::LoadRecord(name, *asset)) {
      *asset = T();  // the engine has logged why; the defaults stand
    }
    instance = std::move(asset);
    return instance.get();
  }

 private:
  static inline std::unique_ptr<T> instance;
};

}  // namespace Kvo

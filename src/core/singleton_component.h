#pragma once
// Per-scene single component: registers itself when its scene creates it, unregisters when
// destroyed, so each scene that holds one has its own (Kvo::PopupManager).
#include <string>

#include "core/type_name.h"
#include "engine/log.h"
#include "engine/object.h"

namespace Kvo {

template <class T>
class SingletonComponent : public eng::Component {
 public:
  static T* Instance() {
    if (!instance) {
      T* found = eng::Object::FindObjectOfType<T>();
      instance = found;
      if (found) static_cast<SingletonComponent*>(found)->Initialize();
    }
    if (!instance) {
      eng::Debug::LogWarning("[SingletonComponent] Returning null instance for component of type " +
                             TypeName<T>() + ".");
      return nullptr;
    }
    return instance.get();
  }

  static bool Exists() { return static_cast<bool>(instance); }

  bool SetInstance() {
    T* mine = GetComponent<T>();
    if (instance && instance.get() != mine) {
      eng::Debug::LogWarning("[SingletonComponent] Instance already set for type " + TypeName<T>());
      return false;
    }
    instance = mine;
    if (mine) static_cast<SingletonComponent*>(mine)->Initialize();
    return true;
  }

  // Runs OnInitialize once for this object.
  void Initialize() {
    if (initialized) return;
    initialized = true;
    OnInitialize();
  }

  void Awake() override { SetInstance(); }
  void OnDestroy() override {
    if (instance && instance->gameObject() == gameObject()) instance.reset();
  }

  bool initialized = false;

 protected:
  SingletonComponent() = default;
  virtual void OnInitialize() {}

 private:
  static inline eng::Ref<T> instance;
};

}  // namespace Kvo

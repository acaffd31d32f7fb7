#pragma once
// App-wide component created on first use that lives across every scene load
// (GameManager, PlayManager, SoundManager).
//
// A run is the life of one engine: the shut-down flag and the cached instance belong to it, so a
// new engine (each test builds its own) starts with neither.
#include <memory>
#include <mutex>
#include <string>

#include "core/type_name.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

template <class T>
class Singleton : public eng::Component {
 public:
  static T* Instance() {
    // Reentrant like the lock the game was written with: T's own creation hooks may ask for it.
    std::unique_lock<std::recursive_mutex> lock(_lock);
    BeginRunIfNew();
    if (applicationIsQuitting) {
      lock.unlock();
      eng::Debug::LogWarning("[Singleton] Instance '" + TypeName<T>() +
                             "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    if (!_instance) {
      _instance = eng::Object::FindObjectOfType<T>();
      if (eng::Object::FindObjectsOfType<T>().size() > 1) {
        eng::Debug::LogError(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
            "Reopenning the scene might fix it.");
        return _instance.get();
      }
      if (!_instance) {
        eng::GameObject* singleton = eng::GameObject::Create("(Singleton) " + TypeName<T>());
        if (!singleton) return nullptr;  // no engine running
        // T's creation and enable hooks run inside AddComponent, before it survives loads.
        _instance = singleton->AddComponent<T>();
        eng::Object::DontDestroyOnLoad(singleton);
      }
    }
    return _instance.get();
  }

  // Whether Instance() would refuse to create (the type was shut down in this run).
  static bool IsShutDown() {
    std::lock_guard<std::recursive_mutex> lock(_lock);
    BeginRunIfNew();
    return applicationIsQuitting;
  }

  // A derived class that handles its own destruction overrides this without calling it.
  void OnDestroy() override { applicationIsQuitting = true; }

 protected:
  Singleton() = default;

 private:
  static void BeginRunIfNew() {
    if (!run_.expired()) return;
    eng::Engine* engine = eng::Engine::Instance();
    if (!engine) return;
    // The engine drops its hooks when it dies, and with them this token.
    auto token = std::make_shared<int>(0);
    engine->AddHook(eng::FramePhase::EndFrame, [token] {});
    run_ = token;
    _instance.reset();
    applicationIsQuitting = false;
  }

  static inline eng::Ref<T> _instance;
  static inline std::recursive_mutex _lock;
  static inline bool applicationIsQuitting = false;
  static inline std::weak_ptr<int> run_;
};

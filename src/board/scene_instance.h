#pragma once
// The one live component of a type in the loaded scene, found once and kept until it goes: the
// boards' instance() accessors.
#include "engine/object.h"

template <class T>
T* CachedSceneInstance() {
  static eng::Ref<T> cached;
  T* c = cached.get();
  if (!c || c->IsDestroyRequested()) {
    cached = eng::Object::FindObjectOfType<T>();
    c = cached.get();
  }
  return c;
}

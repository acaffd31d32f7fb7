#pragma once
// Where a screen of another subsystem offers its services to the shared code. The screen
// installs itself (usually in Awake) with the object it lives on; once that object is destroyed
// the slot reads as empty again, so a caller never reaches a dead screen.
#include <memory>

#include "engine/object.h"

template <class I>
class ServiceSlot {
 public:
  static void Install(const eng::Object* owner, I* impl) {
    impl_ = impl;
    owner_ = owner ? owner->LifeToken() : std::weak_ptr<int>();
    hasOwner_ = owner != nullptr;
  }
  // Clears the slot when `impl` is what it holds (a later screen may have replaced it).
  static void Uninstall(const I* impl) {
    if (impl_ != impl) return;
    impl_ = nullptr;
    owner_.reset();
    hasOwner_ = false;
  }
  // The installed services, or null when none are installed or their object is gone.
  static I* Installed() {
    if (!impl_) return nullptr;
    if (hasOwner_ && owner_.expired()) {
      impl_ = nullptr;
      hasOwner_ = false;
      return nullptr;
    }
    return impl_;
  }

 private:
  static inline I* impl_ = nullptr;
  static inline std::weak_ptr<int> owner_;
  static inline bool hasOwner_ = false;
};

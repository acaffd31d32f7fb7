/*
 * Works out which engine roles and event handlers a component's type has, and copies the result
 * into the component as two bit masks. The casts run for the first component of a type on each
 * thread, and later ones take the masks from the map.
 */
#include <typeinfo>
#include <unordered_map>

#include "engine/canvas.h"
#include "engine/collider_2d.h"
#include "engine/event_system.h"
#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/sprite_renderer.h"
#include "engine/world_text.h"

namespace eng {

namespace {
template <class H>
uint16_t HandlerBitOf(const Component* c) {
  // A failed pointer cast gives null and so contributes no bit, which lets the results be combined
  // with a plain OR.
  return dynamic_cast<const H*>(c) ? EventHandlerBit<H>() : uint16_t(0);
}
}  // namespace

// Must run on a fully built object: inside a base constructor, typeid and dynamic_cast would see
// the base type.
void Component::FindRoles() const {
  // Roles follow from the type alone: worked out once per type, not with ten casts for every
  // component of every new object, nor a cast per handler kind for every component an event
  // passes.
  struct Known {
    uint16_t roles = 0, handlers = 0;
  };
  // One map per thread, so no lock is needed.
  thread_local std::unordered_map<const std::type_info*, Known> byType;
  auto [known, fresh] = byType.try_emplace(&typeid(*this));
  if (fresh) {
    // Set even when no cast succeeds, so a type without roles still ends up with a nonzero mask.
    uint16_t r = kRolesKnown;
    // The casts are independent, so a type deriving from several of these classes gets several
    // bits.
    if (dynamic_cast<const Canvas*>(this)) r |= kCanvas;
    if (dynamic_cast<const CanvasGroup*>(this)) r |= kCanvasGroup;
    if (dynamic_cast<const RectMask2D*>(this)) r |= kRectMask;
    if (dynamic_cast<const Graphic*>(this)) r |= kGraphic;
    if (dynamic_cast<const SpriteRenderer*>(this)) r |= kSpriteRenderer;
    if (dynamic_cast<const WorldText*>(this)) r |= kWorldText;
    if (dynamic_cast<const Collider2D*>(this)) r |= kCollider;
    if (dynamic_cast<const Shadow*>(this)) r |= kShadow;
    if (dynamic_cast<const Outline*>(this)) r |= kOutline;
    if (dynamic_cast<const Image*>(this)) r |= kImage;
    known->second.roles = r;
    known->second.handlers =
        HandlerBitOf<IPointerDownHandler>(this) | HandlerBitOf<IPointerUpHandler>(this) |
        HandlerBitOf<IPointerClickHandler>(this) | HandlerBitOf<IPointerEnterHandler>(this) |
        HandlerBitOf<IPointerExitHandler>(this) | HandlerBitOf<IInitializePotentialDragHandler>(this) |
        HandlerBitOf<IBeginDragHandler>(this) | HandlerBitOf<IDragHandler>(this) | HandlerBitOf<IEndDragHandler>(this) |
        HandlerBitOf<IDropHandler>(this) | HandlerBitOf<IScrollHandler>(this) | HandlerBitOf<IPointerPressHandler>(this) |
        HandlerBitOf<ISelectHandler>(this) | HandlerBitOf<IDeselectHandler>(this);
  }
  handlers_ = known->second.handlers;
  roles_ = known->second.roles;
}

}  // namespace eng

#include <typeinfo>
#include <unordered_map>

#include "engine/canvas.h"
#include "engine/collider_2d.h"
#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/sprite_renderer.h"
#include "engine/world_text.h"

namespace eng {

uint16_t Component::FindRoles() const {
  // Roles follow from the type alone: worked out once per type, not with ten casts for every
  // component of every new object.
  thread_local std::unordered_map<const std::type_info*, uint16_t> byType;
  auto [known, fresh] = byType.try_emplace(&typeid(*this), uint16_t(0));
  if (!fresh) return known->second;
  uint16_t r = kRolesKnown;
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
  known->second = r;
  return r;
}

}  // namespace eng

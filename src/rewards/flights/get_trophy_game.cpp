/*
 * Flies trophy sprites to the trophy's place or to a given end point. GetTrophy_Game picks the
 * flight object for the medal, works out the shared target and forwards; the object takes its
 * count from flight_counts::Trophy and its prefab from `kind`. An empty Ref turns the call into a
 * no-op.
 */
#include "rewards/flights/get_trophy_game.h"

#include "core/sound_list.h"
#include "rewards/flights/flight_counts.h"
#include "rewards/flights/flight_support.h"

namespace {
flights::SpriteMotion Motion() {
  flights::SpriteMotion m;
  m.growTo = 2;
  m.settleTo = 0.98f;
  return m;
}
}  // namespace

const eng::Prefab& GetTrophy_GameObject::Template() const {
  // Values other than 3 and 2 fall through to bronze, so a `kind` of 0 also takes pItem_Bronze.
  return kind == 3 ? pItem_Gold : kind == 2 ? pItem_Silver : pItem_Bronze;
}

// The gold, silver and bronze wrappers all forward here, so the prefab depends on the object's
// `kind` and not on the wrapper called.
void GetTrophy_GameObject::GetTrophy(int value, eng::Vector2 f, eng::Vector2 target) {
  count = flight_counts::Trophy(value);
  if (Trophy_GameGetType == 0) {
    last = target;
    flights::PlaySound(SoundList::sound_play_sfx_coin);
  }
  StartSprites(count, Template(), f, std::nullopt, Motion());
}

void GetTrophy_GameObject::GetTrophy_End(int value, eng::Vector2 f, eng::Vector2 target, eng::Vector2 end) {
  count = flight_counts::Trophy(value);
  if (Trophy_GameGetType == 0) {
    last = target;
    flights::PlaySound(SoundList::sound_play_sfx_coin);
  }
  // The sprites go to `end`; `target` serves only to refresh `last`.
  StartSprites(count, Template(), f, end, Motion());
}

// `o` is dereferenced, so callers must pass a live object.
eng::Vector2 GetTrophy_Game::Target(const GetTrophy_GameObject* o) const { return flights::PositionOf(posTrophy_Gold, o->last); }

void GetTrophy_Game::GetItemTrophy_Gold(int value, eng::Vector2 firstPos) {
  if (auto* o = _itemTrophy_Gold.get()) o->GetTrophy_Gold(value, firstPos, Target(o));
}
// Relies on the silver object's `kind` being 2: the field starts at 3, which would fly gold
// sprites.
void GetTrophy_Game::GetItemTrophy_Silver(int value, eng::Vector2 firstPos) {
  if (auto* o = _itemTrophy_Silver.get()) o->GetTrophy_Silver(value, firstPos, Target(o));
}
void GetTrophy_Game::GetItemTrophy_Bronze(int value, eng::Vector2 firstPos) {
  if (auto* o = _itemTrophy_Bronze.get()) o->GetTrophy_Bronze(value, firstPos, Target(o));
}
void GetTrophy_Game::GetItemTrophy_Gold_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos) {
  if (auto* o = _itemTrophy_Gold.get()) o->GetTrophy_End(value, firstPos, Target(o), endPos);
}
void GetTrophy_Game::GetItemTrophy_Silver_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos) {
  if (auto* o = _itemTrophy_Silver.get()) o->GetTrophy_End(value, firstPos, Target(o), endPos);
}
void GetTrophy_Game::GetItemTrophy_Bronze_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos) {
  if (auto* o = _itemTrophy_Bronze.get()) o->GetTrophy_End(value, firstPos, Target(o), endPos);
}

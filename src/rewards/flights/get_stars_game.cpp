/*
 * Sends stars, stones, multi-star badges and next-brick stars to their counters. GetStars_Game
 * resolves the destination and forwards to the one flight object, whose methods set `count`, call
 * Aim to refresh the target and play the sound, and then start the sprites. The kinds differ in
 * prefab, sprite count and timing.
 */
#include "rewards/flights/get_stars_game.h"

#include <algorithm>

#include "core/sound_list.h"
#include "rewards/flights/flight_counts.h"
#include "rewards/flights/flight_support.h"

namespace {
flights::SpriteMotion StarMotion(float delayMin, float delayMax) {
  flights::SpriteMotion m;
  m.preWait = 0.1f;
  m.delayMin = delayMin;
  m.delayMax = delayMax;
  m.afterFlight = 0.5f;
  m.settleWait = 0;
  return m;
}
}  // namespace

// For a type other than 0 the old target stays and no sound plays, but the callers still start
// their sprites.
void GetStars_GameObject::Aim(eng::Vector2 target, const char* sound) {
  if (stars_GameGetType != 0) return;
  last = target;
  flights::PlaySound(sound);
}

void GetStars_GameObject::GetStars_Game(int value, eng::Vector2 firstPos, eng::Vector2 target) {
  count = value;
  Aim(target, SoundList::special_6.c_str());
  StartSprites(count, pItem, firstPos, std::nullopt, StarMotion(0, 0.05f), false);
}

void GetStars_GameObject::GetStone_Game(int value, eng::Vector2 firstPos, eng::Vector2 target) {
  count = value;
  Aim(target, SoundList::special_6.c_str());
  StartSprites(count, pItem_Stone, firstPos, std::nullopt, StarMotion(0.025f, 0.05f), false);
}

void GetStars_GameObject::GetStars_Multiple(int value, eng::Vector2 firstPos, eng::Vector2 target) {
  // Returns before `count`, target or sound change: there is no badge for fewer than two stars.
  if (value < 2) return;
  // A single badge stands for the whole group, whatever `value` is.
  count = 1;
  Aim(target, SoundList::special_6.c_str());
  // The target and sound have been handled by now; only the sprite is skipped. The check also
  // keeps size() - 1 below from wrapping round.
  if (pItem_Multiple.empty()) return;
  // Larger groups share the last badge: with three prefabs, 2 stars give index 0, and 5 stars give
  // min(3, 2) = 2.
  const size_t index = std::min(static_cast<size_t>(value - 2), pItem_Multiple.size() - 1);
  flights::SpriteMotion m = StarMotion(0, 0.05f);
  m.burst = false;  // the badge heads for the counter at once
  StartSprites(count, pItem_Multiple[index], firstPos, std::nullopt, m, false);
}

void GetStars_GameObject::GetStars_NextBrick(int value, eng::Vector2 firstPos, eng::Vector2 target) {
  count = flight_counts::NextBrick(value);
  Aim(target, SoundList::sound_play_sfx_star.c_str());
  flights::SpriteMotion m = StarMotion(0, 0.15f);
  m.afterFlight = 0.2f;
  m.settleWait = 0.15f;
  StartSprites(count, pItem, firstPos, std::nullopt, m, false);
}

eng::Vector2 GetStars_Game::Counter() const {
  // The callers below check the object first, so the zero vector only covers a call without one.
  const eng::Vector2 fallback = _itemStars_Game ? _itemStars_Game->last : eng::Vector2{};
  return flights::PositionOf(flights::DailyChallenge() ? posStars_Game_Right : posStars_Game, fallback);
}

void GetStars_Game::GetItemStars_Game(int value, eng::Vector2 firstPos) {
  if (auto* o = _itemStars_Game.get()) o->GetStars_Game(value, firstPos, Counter());
}

void GetStars_Game::GetItemStone_Game(int value, eng::Vector2 firstPos) {
  if (auto* o = _itemStars_Game.get()) o->GetStone_Game(value, firstPos, Counter());
}

void GetStars_Game::GetItemStars_Multiple(int value, eng::Vector2 firstPos) {
  if (auto* o = _itemStars_Game.get()) o->GetStars_Multiple(value, firstPos, Counter());
}

void GetStars_Game::GetItemStars_NextBrick(int value, eng::Vector2 firstPos, eng::Vector2 endPos) {
  (void)endPos;
  // This target is the same in and out of the Daily challenge, so Counter() is not asked.
  if (auto* o = _itemStars_Game.get())
    o->GetStars_NextBrick(value, firstPos, flights::PositionOf(posStars_NextBrick, o->last));
}

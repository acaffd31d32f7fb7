/*
 * Flies lightning and tutorial-hand sprites, and strikes bolts beside the lightning's end flight.
 * The components resolve the target and forward to their flight objects, which turn the value into
 * a sprite count, refresh `last` and start the sprites. Only GetItemLightning_End also starts a
 * coroutine that creates the bolts, so bolts and sprite run independently of each other.
 */
#include "rewards/flights/get_lightning.h"

#include "core/sound_list.h"
#include "rewards/flights/flight_counts.h"
#include "rewards/flights/flight_support.h"
#include "rewards/flights/lightning.h"

flights::SpriteMotion StraightMotion() {
  flights::SpriteMotion m;
  m.spawnScale = 1.2f;
  m.growTo = 1;
  // With the burst off the sprite heads straight for its end, which keeps it near the line of the
  // bolts when both ends lie close together.
  m.burst = false;
  m.flightTime = 1.f;
  m.afterFlight = 1.f;
  m.settleWait = 0.25f;
  return m;
}

flights::SpriteMotion PlainBoosterMotion() {
  flights::SpriteMotion m;
  m.growTo = 2;
  m.settleTo = 1;
  return m;
}

void GetLightning_Object::GetItemLightning(int value, eng::Vector2 firstPos, eng::Vector2 target) {
  // The sprite count comes from flight_counts::Booster and need not equal `value`.
  count = flight_counts::Booster(value);
  if (GetLightning_GetType == 0) {
    last = target;
    flights::PlaySound(SoundList::sound_play_sfx_coin);
  }
  StartSprites(count, pItem, firstPos, std::nullopt, PlainBoosterMotion());
}

// No sound of its own: the level's end plays its lightning sounds itself.
void GetLightning_Object::GetItemLightning_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos,
                                               eng::Vector2 endPos_Lightning, eng::Vector2 target) {
  count = flight_counts::Booster(value);
  // `last` follows the counter even though these sprites go to `endPos`, because later calls use
  // it as their fallback position.
  if (GetLightning_GetType == 0) last = target;
  StartSprites(count, pItem, firstPos, endPos, StraightMotion());
  StartCoroutine(_UpdateLightning(firstPos, endPos_Lightning));
}

// Strikes eight bolts: one after 0.01 s, then seven more 0.2 s apart, the last at about 1.41 s. A
// bolt lives 0.5 s, so up to three overlap and the line flickers without a gap.
eng::Task GetLightning_Object::_UpdateLightning(eng::Vector2 f, eng::Vector2 end) {
  co_await eng::Delay(0.01f);
  CreateLightning({f.x, f.y, 0}, {end.x, end.y, 0});
  for (int i = 0; i < 7; ++i) {
    co_await eng::Delay(0.2f);
    CreateLightning({f.x, f.y, 0}, {end.x, end.y, 0});
  }
}

// Bolts are drawn in the overlay, over the board, and are not pooled.
void GetLightning_Object::CreateLightning(eng::Vector3 pos1, eng::Vector3 pos2) {
  // Without a template there are no bolts, but the sprite flight goes on.
  if (!LightningTemplate) return;
  eng::GameObject* bolt = eng::GameObject::Instantiate(LightningTemplate, transform());
  if (!bolt) return;
  // The timer that removes a bolt belongs to Lightning, so an instance lacking that component is
  // destroyed here or it would stay in the overlay.
  if (Lightning* l = bolt->GetComponent<Lightning>())
    l->SetLight(pos1, pos2);
  else
    eng::Object::Destroy(bolt);
}

void GetLightning::GetItemLightning(int value, eng::Vector2 firstPos) {
  if (auto* o = _itemGetLightning.get()) o->GetItemLightning(value, firstPos, flights::PositionOf(posLightning, o->last));
}

void GetLightning::GetItemLightning_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos,
                                        eng::Vector2 endPos_Lightning) {
  if (auto* o = _itemGetLightning.get())
    o->GetItemLightning_End(value, firstPos, endPos, endPos_Lightning, flights::PositionOf(posLightning, o->last));
}

void GetTutorialHand_Object::GetItemTutorialHand(int value, eng::Vector2 firstPos, eng::Vector2 target) {
  count = flight_counts::Booster(value);
  if (GetTutorialHand_GetType == 0) {
    last = target;
    flights::PlaySound(SoundList::sound_play_sfx_coin);
  }
  StartSprites(count, pItem, firstPos, std::nullopt, PlainBoosterMotion());
}

void GetTutorialHand_Object::GetItemTutorialHand_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos,
                                                     eng::Vector2 target) {
  count = flight_counts::Booster(value);
  if (GetTutorialHand_GetType == 0) {
    last = target;
    // Unlike the lightning's end flight, this one plays the coin sound itself.
    flights::PlaySound(SoundList::sound_play_sfx_coin);
  }
  StartSprites(count, pItem, firstPos, endPos, StraightMotion());
}

void GetTutorialHand::GetItemTutorialHand(int value, eng::Vector2 firstPos) {
  if (auto* o = _itemGetTutorialHand.get())
    o->GetItemTutorialHand(value, firstPos, flights::PositionOf(posTutorialHand, o->last));
}

void GetTutorialHand::GetItemTutorialHand_End(int value, eng::Vector2 firstPos, eng::Vector2 endPos) {
  if (auto* o = _itemGetTutorialHand.get())
    o->GetItemTutorialHand_End(value, firstPos, endPos, flights::PositionOf(posTutorialHand, o->last));
}

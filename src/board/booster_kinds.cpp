/*
 * Links each booster kind to the player's stock behind it. Stock goes from the kind through Find
 * to the row's stock number and reads the matching progress field, while SetStock starts from that
 * number directly.
 */
#include "board/booster_kinds.h"

#include "core/services_store.h"
#include "core/user_progress.h"

namespace BoosterKinds {

namespace {
// Find returns the first match, so a type belongs in one row only. Two rows may share a stock
// number: setting stock 3 to 5 makes Stock return 5 for both ClearNumber and RemoveFigure.
constexpr BoosterKind kKinds[] = {
    {BoosterType::Explosion, 1, "booster_1", "FirstBooster", StoreServices::kCategoryBoosterExplosion, 1},
    {BoosterType::ClearBrick, 2, "booster_2", "SecondBooster", StoreServices::kCategoryBoosterClearBrick, 2},
    {BoosterType::ClearNumber, 3, "booster_3", "ThirdBooster", StoreServices::kCategoryBoosterClearNumber, 3},
    {BoosterType::RemoveFigure, 3, "booster_3", "ThirdBooster", StoreServices::kCategoryBoosterClearNumber, 0},
};
}  // namespace

std::span<const BoosterKind> All() { return kKinds; }

const BoosterKind* Find(BoosterType type) {
  for (const BoosterKind& k : kKinds)
    if (k.type == type) return &k;
  return nullptr;
}

int Stock(const UserProgress& progress, BoosterType type) {
  const BoosterKind* kind = Find(type);
  if (!kind) return 0;
  switch (kind->stock) {
    case 1: return progress.Booster_1();
    case 2: return progress.Booster_2();
    case 3: return progress.Booster_3();
    default: return 0;
  }
}

// Takes the row's stock number, not a BoosterType; a number outside 1 to 3 changes nothing.
void SetStock(UserProgress& progress, int stock, int value) {
  switch (stock) {
    case 1: progress.SetBooster_1(value); break;
    case 2: progress.SetBooster_2(value); break;
    case 3: progress.SetBooster_3(value); break;
    default: break;
  }
}

}  // namespace BoosterKinds

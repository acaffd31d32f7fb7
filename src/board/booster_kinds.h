#pragma once
// The one table of booster kinds: which of the player's stocks a kind draws on, the name its
// spend is reported under, the store page that sells that stock, and the HUD hint that
// describes it. Kinds that are not listed have no stock of the player's own.
//
// ClearNumber (the merge boards) and RemoveFigure (the figure boards) both draw on booster_3:
// no preset offers both, so one stock serves whichever of the two a board has, and both are
// sold on the third booster's store page.
#include <span>

#include "board/booster_type.h"

class UserProgress;

struct BoosterKind {
  BoosterType type;
  int stock;                  // 1, 2 or 3: UserProgress booster_1 .. booster_3
  const char* stockKey;       // the field of the progress record
  const char* analyticsName;  // the currency of the booster-spent event
  int storePage;              // GameManager::indexShopCategory of the page that sells it
  int hint;                   // 1 .. 3: the HUD's popupBooster_N; 0 for none
};

namespace BoosterKinds {

std::span<const BoosterKind> All();
// The kind's row, or null for a kind without a stock of the player's own.
const BoosterKind* Find(BoosterType type);
// The player's stock of a kind (0 without one), and setting it.
int Stock(const UserProgress& progress, BoosterType type);
void SetStock(UserProgress& progress, int stock, int value);

}  // namespace BoosterKinds

/*
 * Picks one of three looks for a brick from its number, asking Block1010Rules which applies; parts
 * that are not set are skipped.
 */
#include "modes/block1010/block1010_look.h"

#include <string>

#include "modes/block1010/block1010_rules.h"

std::string Block1010Look::LabelFor(int number) {
  // Numbers 0 to 4 read "1" to "5"; number 6 has no label and shows "+2" instead.
  if (number < 0 || Block1010Rules::StarsFor(number) > 0) return "";
  return std::to_string(number + 1);
}

std::string Block1010Look::StarsFor(int number) {
  const int stars = Block1010Rules::StarsFor(number);
  return stars > 0 ? "+" + std::to_string(stars) : "";
}

void Block1010Look::Show(int number) {
  if (eng::Text* t = label.get()) t->text = LabelFor(number);
  if (eng::GameObject* s = stone.get()) s->SetActive(Block1010Rules::IsStone(number));
  const bool merged = Block1010Rules::StarsFor(number) > 0;
  if (eng::GameObject* s = star.get()) s->SetActive(merged);
  if (eng::Text* t = starText.get()) t->text = StarsFor(number);
}

/*
 * Hands turns to MoveHelper and colour changes to the NumberedBrick base, adding nothing itself.
 */
#include "board/merged_brick.h"

#include "board/move_helper.h"

void MergedBrick::DoRotate(float angle, Completion completion) {
  MoveHelper::DoRotation(transform(), angle, std::move(completion));
}

void MergedBrick::UpdateColors(const ThemePreset& theme) { NumberedBrick::UpdateColors(theme); }

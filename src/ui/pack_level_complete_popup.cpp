/*
 * Implements the level-up animation as a plain wait of waitDelay.
 */
#include "ui/pack_level_complete_popup.h"

namespace Kvo {

eng::Task PackLevelCompletePopup::StartLevelUpAnimation(float waitDelay) { co_await eng::Delay(waitDelay); }

}  // namespace Kvo

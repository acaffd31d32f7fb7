#pragma once
// Puts the daily bonuses into the scenes: the reward-granted popup into the home and play
// scenes' popup layers, and into the home the seven-day reward, the spin wheel and the weekly
// reward with their buttons. Run each right after its scene is built.
void AddRewardsToHomeScene();
void AddRewardsToPlayScene();

#pragma once
// The game's ready-made screen effects, built from images, tweens and particle emitters. Each builder
// makes a UI object (a RectTransform root) that plays at once and looks right at any size:
// its layers stretch over the root and its particles scale with the root's height.
#include "engine/object.h"

namespace art {

using eng::GameObject;
using eng::Transform;

class EffectLibrary {
 public:
  // A bright flash with a shock ring, sparks, embers and chunks flying out. Made for a
  // 450 x 450 root (three cells); `hex` throws hexagonal shards in cooler light.
  static GameObject* Explosion(Transform* parent, bool hex);
  // Coins popping up and falling with a golden sparkle; 220 x 220.
  static GameObject* CoinBurst(Transform* parent);
  // Gold stars bursting out and spinning away; 260 x 260.
  static GameObject* StarBurst(Transform* parent);
  // A glowing streak along the root's height (70 x 1200, vertical: turn it for other
  // directions). Its root Image takes the line's colour; the hot core stays white.
  static GameObject* LineStreak(Transform* parent);
  // Confetti shot from both lower corners of the parent it stretches over, then fluttering
  // down; runs on real time, so it plays over a paused game.
  static GameObject* Confetti(Transform* parent);

  // Registers the effects under the game's resource paths: "DestroyVFX", "DestroyVFX_Hex",
  // "CoinVFX", "StarVFX_3", "LineVFX" and "ConfettiVFX", with their lifetimes.
  static void RegisterStandardEffects();
  // Starts a kept copy of Explosion, CoinBurst or StarBurst again from its first look (the
  // renew hook they are registered with).
  static void PlayAgain(GameObject* root);
};

}  // namespace art

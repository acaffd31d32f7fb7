/*
 * Checks the particle emitter by advancing it in chosen time steps and reading back its particles
 * and the child objects that draw them. Make() builds an emitter with a fixed seed and no emission
 * set, and the tests add a burst or a rate to it. Simulate(0) starts the play and releases the
 * burst without ageing it, which gives the tests a known starting point. Where pausing, stopping
 * or scaled time matters, the engine steps the emitter instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/particle_emitter.h"
#include "engine/random.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"

using namespace eng;

namespace {

class Particles : public ::testing::Test {
 protected:
  ParticleEmitter* Make(bool ui = true) {
    GameObject* go = ui ? GameObject::CreateUI("Fx") : GameObject::Create("Fx");
    auto* e = go->AddComponent<ParticleEmitter>();
    // Tests that emit over time set a duration of their own.
    e->duration = 0;
    e->lifetime = {0.5f, 1.5f};
    e->speed = {100, 200};
    e->randomSeed = 42;
    return e;
  }
  // Lifetimes are drawn at random, so the list serves as a fingerprint of the random sequence an
  // emitter used.
  static std::vector<float> Lifetimes(const ParticleEmitter* e) {
    std::vector<float> out;
    for (const auto& p : e->particles()) out.push_back(p.lifetime);
    return out;
  }
  Engine engine;
};

TEST_F(Particles, SeededBurstIsRepeatableAndParticlesDieAtTheirLifetime) {
  ParticleEmitter* e = Make();
  e->burstCount = 12;
  e->Simulate(0);
  ASSERT_EQ(e->particleCount(), 12);
  const std::vector<float> life = Lifetimes(e);
  for (float l : life) {
    EXPECT_GE(l, 0.5f);
    EXPECT_LE(l, 1.5f);
  }
  // Guards against a constant lifetime, which would pass the range checks above.
  EXPECT_GT(*std::max_element(life.begin(), life.end()) - *std::min_element(life.begin(), life.end()), 0.1f);

  // Alive exactly while age < lifetime.
  float t = 0;
  // Sixteen steps of 0.1 reach 1.6 s, past the longest lifetime of 1.5 s, so the pool must be
  // empty afterwards.
  for (int i = 0; i < 16; ++i) {
    e->Simulate(0.1f);
    t += 0.1f;
    const auto alive = std::count_if(life.begin(), life.end(), [&](float l) { return l > t + 1e-5f; });
    ASSERT_EQ(e->particleCount(), alive) << "at " << t;
  }
  EXPECT_FALSE(e->IsAlive());

  // The same seed draws the same particles; another seed others.
  ParticleEmitter* same = Make();
  same->burstCount = 12;
  same->Simulate(0);
  EXPECT_EQ(Lifetimes(same), life);
  ParticleEmitter* other = Make();
  other->burstCount = 12;
  other->randomSeed = 43;
  other->Simulate(0);
  EXPECT_NE(Lifetimes(other), life);
}

TEST_F(Particles, UnseededPlayTakesOneDrawFromTheGameRandom) {
  Random::Seed(7);
  ParticleEmitter* a = Make();
  // A seed of 0 means unseeded: the emitter takes its randomness from the shared generator, so
  // reseeding that generator repeats the particles.
  a->randomSeed = 0;
  a->burstCount = 5;
  a->Simulate(0);
  // The next value shows how far the play moved the shared generator; the second play must leave
  // it at the same point.
  const uint64_t afterOne = Random::Next();
  Random::Seed(7);
  ParticleEmitter* b = Make();
  b->randomSeed = 0;
  b->burstCount = 5;
  b->Simulate(0);
  EXPECT_EQ(Lifetimes(a), Lifetimes(b));
  EXPECT_EQ(Random::Next(), afterOne);
}

TEST_F(Particles, RateEmitsOverTheDurationOnly) {
  ParticleEmitter* e = Make();
  // Longer than the 1.5 s simulated, so nothing dies and the count is everything emitted: 20 per
  // second for 1 s.
  e->lifetime = 10.f;
  e->rateOverTime = 20;
  e->duration = 1;
  for (int i = 0; i < 90; ++i) e->Simulate(1.f / 60.f);  // 1.5 s
  EXPECT_EQ(e->particleCount(), 20);
  EXPECT_FALSE(e->isEmitting());
  EXPECT_TRUE(e->IsAlive());
}

TEST_F(Particles, StartDelayHoldsTheBurst) {
  ParticleEmitter* e = Make();
  e->burstCount = 3;
  e->startDelay = 0.25f;
  e->Simulate(0.2f);
  EXPECT_EQ(e->particleCount(), 0);
  e->Simulate(0.1f);
  EXPECT_EQ(e->particleCount(), 3);
}

TEST_F(Particles, MaxParticlesCapsTheBurstAndThePool) {
  ParticleEmitter* e = Make();
  e->burstCount = 50;
  e->maxParticles = 10;
  e->Simulate(0);
  EXPECT_EQ(e->particleCount(), 10);
  // Each particle has a child object that draws it, so the cap limits objects as well as
  // particles.
  EXPECT_EQ(e->transform()->childCount(), 10);
  // A second play reuses the pool.
  e->Clear();
  for (Transform* c : e->transform()->children()) EXPECT_FALSE(c->gameObject()->activeSelf());
  e->Play();
  e->Simulate(0);
  EXPECT_EQ(e->particleCount(), 10);
  EXPECT_EQ(e->transform()->childCount(), 10);
}

TEST_F(Particles, GravityDragAndLookOverLifetime) {
  ParticleEmitter* e = Make();
  e->burstCount = 1;
  e->lifetime = 2.f;
  // With no starting speed, gravity alone moves the particle.
  e->speed = 0.f;
  e->gravity = {0, -100};
  e->startSize = 40.f;
  e->endSize = 0.f;
  e->startColor = Color::white();
  e->endColor = Color::white().WithAlpha(0);
  e->palette = {Color{1, 0, 0, 1}};
  e->Simulate(0);
  // Sixty steps make one second, half of the two-second life.
  for (int i = 0; i < 60; ++i) e->Simulate(1.f / 60.f);
  const auto& p = e->particles().at(0);
  EXPECT_NEAR(p.velocity.y, -100.f, 1e-3f);
  // Adding up sixty steps gives about 0.83 more or less than the exact 50, depending on whether
  // velocity or position advances first; the tolerance covers both.
  EXPECT_NEAR(p.position.y, -50.f, 1.5f);  // about g t^2 / 2
  EXPECT_NEAR(p.position.x, 0.f, 1e-4f);
  // Half-way through its life: half the size, half the alpha, tinted red.
  auto* img = e->transform()->GetChild(0)->gameObject()->GetComponent<ParticleImage>();
  ASSERT_NE(img, nullptr);
  EXPECT_FALSE(img->raycastTarget);
  EXPECT_NEAR(img->rectTransform()->sizeDelta.x, 20.f, 0.1f);
  EXPECT_NEAR(img->color.a, 0.5f, 0.01f);
  EXPECT_EQ(img->color.g, 0.f);

  e->drag = 1;
  // About 100 by now, so one step gives (100 + 10) / 1.1, again about 100.
  const float before = e->particles().at(0).velocity.Magnitude();
  e->Simulate(0.1f);
  // gravity adds 10, drag then divides by 1.1
  EXPECT_NEAR(e->particles().at(0).velocity.Magnitude(), (before + 10.f) / 1.1f, 1e-2f);
}

TEST_F(Particles, ConeAndReferenceSizeScaleTheFlight) {
  ParticleEmitter* e = Make();
  e->burstCount = 40;
  e->direction = 90;
  // The full width of the cone: 30 degrees to either side of 90, hence 60 to 120. Speeds of 100 to
  // 200 double to 200 to 400.
  e->spread = 60;
  e->referenceSize = 100;
  e->rectTransform()->sizeDelta = {200, 200};  // twice the reference: twice the speed
  e->Simulate(0);
  for (const auto& p : e->particles()) {
    const float angle = std::atan2(p.velocity.y, p.velocity.x) * Mathf::Rad2Deg;
    EXPECT_GE(angle, 60.f - 1e-3f);
    EXPECT_LE(angle, 120.f + 1e-3f);
    EXPECT_GE(p.velocity.Magnitude(), 200.f - 1e-2f);
    EXPECT_LE(p.velocity.Magnitude(), 400.f + 1e-2f);
  }
}

TEST_F(Particles, StopEndsEmissionAndUnscaledRunsWhileTimeStops) {
  ParticleEmitter* e = Make();
  e->lifetime = 10.f;
  e->rateOverTime = 60;
  e->duration = 0.25f;
  // Looping carries emission past the 0.25 s duration; without it about 15 particles would appear
  // instead of 30.
  e->looping = true;
  engine.StepFrames(31);
  const int n = e->particleCount();
  EXPECT_NEAR(n, 30, 1);
  e->Stop();
  engine.StepFrames(30);
  // The 10 s lifetime rules out deaths, so an equal count means nothing was added after Stop().
  EXPECT_EQ(e->particleCount(), n);

  Time::SetTimeScale(0);
  ParticleEmitter* scaled = Make();
  scaled->burstCount = 1;
  scaled->lifetime = 0.2f;
  ParticleEmitter* real = Make();
  real->burstCount = 1;
  real->lifetime = 0.2f;
  real->unscaledTime = true;
  // Half a second of frames, well past the 0.2 s lifetime of both emitters.
  engine.StepFrames(30);
  EXPECT_EQ(scaled->particleCount(), 1);  // frozen with the game
  EXPECT_EQ(real->particleCount(), 0);
  // The scale is set through a static call and not on this engine, so it is put back.
  Time::SetTimeScale(1);
}

TEST_F(Particles, WorldEmitterDrawsSpriteRenderers) {
  ParticleEmitter* e = Make(false);
  e->burstCount = 4;
  e->sortingOrder = 5;
  e->startSize = 0.5f;
  // Equal to the start size, so the scale checked below does not depend on age.
  e->endSize = 0.5f;
  e->Simulate(0);
  ASSERT_EQ(e->transform()->childCount(), 4);
  auto* sr = e->transform()->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(sr->sortingOrder, 5);
  // 0.5 world units of a sprite of 100 px per unit
  ASSERT_TRUE(sr->sprite);
  // A sprite 50 px wide already covers 0.5 units and would need a scale of 1; one of 100 px needs
  // 0.5.
  EXPECT_NEAR(sr->transform()->localScale().x, 0.5f / (sr->sprite.size().x / 100.f), 1e-3f);
}

}  // namespace

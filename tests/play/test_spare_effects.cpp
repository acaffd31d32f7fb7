// The spare effects of the play screen's kit.
#include "engine/canvas.h"
#include "engine/ui_builder.h"
#include "play/all_clear.h"
#include "play/hud_fixture.h"
#include "play/rocket_area.h"
#include "play/text_damage.h"
#include "play/tilt_camera.h"

namespace {

using UB = eng::UIBuilder;

// Builds each effect by hand on a bare canvas, or as a lone object, and checks it without opening
// the play scene. The effects are animated, so a test triggers one, steps the clock and then reads
// scale, position, colour or active state. Objects with parts to wire are mostly kept inactive
// until those parts are in place. The times stepped are tied to the lengths of the effects, so a
// change of timing there needs a change here.
class SpareEffectsTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    canvas = UB::CreateCanvas("Canvas");
  }
  TextDamage* MakeTextDamage() {
    eng::GameObject* go = UB::CreateObject("TextDamage", canvas->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {200, 80}));
    // Inactive while it is put together, so the CanvasGroup and the three named texts exist before
    // the object is first active.
    go->SetActive(false);
    go->AddComponent<eng::CanvasGroup>();
    for (const char* n : {"Plain", "Critical", "Magic"}) UB::AddText(n, go->transform(), UB::Stretch(), "", 40);
    auto* td = go->AddComponent<TextDamage>();
    go->SetActive(true);
    return td;
  }
};

TEST_F(SpareEffectsTest, DamageShowsOnlyItsKindOfText) {
  TextDamage* td = MakeTextDamage();
  // The critical flag wins over the number: {true, 1} shows the critical text. Without it, 0 gives
  // the plain text and 2 the magic one.
  const struct {
    bool critical;
    int num;
    bool plain, cri, magic;
  } cases[] = {{true, 1, false, true, false}, {false, 0, true, false, false}, {false, 2, false, false, true}};
  for (const auto& c : cases) {
    // The same object serves all three cases, so each call must also turn off the text that the
    // one before left on.
    td->Damage(120, c.critical, c.num);
    EXPECT_EQ(td->textDamage->gameObject()->activeSelf(), c.plain);
    EXPECT_EQ(td->textDamageCri->gameObject()->activeSelf(), c.cri);
    EXPECT_EQ(td->textDamageMagic->gameObject()->activeSelf(), c.magic);
    eng::Text* shown = c.cri ? td->textDamageCri.get() : c.magic ? td->textDamageMagic.get() : td->textDamage.get();
    EXPECT_EQ(shown->text, "120");
  }
}

TEST_F(SpareEffectsTest, DamageNumberIsGoneAfterItsFade) {
  TextDamage* td = MakeTextDamage();
  // The rise is measured from where the text stood before the hit.
  const float y = td->rectTransform()->anchoredPosition.y;
  td->Damage(45, false, 0);
  Seconds(0.3f);
  EXPECT_TRUE(td->gameObject()->activeSelf());
  EXPECT_NEAR(td->rectTransform()->anchoredPosition.y, y + TextDamage::kRise, 0.5f);
  Seconds(0.3f);
  EXPECT_TRUE(td->gameObject()->activeSelf());  // 0.6 s: still fading
  Seconds(0.1f);
  EXPECT_FALSE(td->gameObject()->activeSelf());  // gone by 0.65 s
}

TEST_F(SpareEffectsTest, TiltCameraStaysPinnedUntilItShakes) {
  eng::GameObject* go = eng::GameObject::Create("Shaker");
  go->transform()->SetLocalPosition({3, 4, -10});
  auto* tilt = go->AddComponent<TiltCamera>();
  // One frame for the camera to take its home position, (3, 4, -10), before it is moved away.
  Frame();
  go->transform()->SetLocalPosition({9, 9, 9});  // pulled away: put back next frame
  Frame(3);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 3.f);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 4.f);
  tilt->Shaking(0.5f);
  Frame(3);
  const eng::Vector3 p = go->transform()->localPosition();
  // The strength passed to Shaking bounds the shift on x and y, here 2.5 to 3.5 and 3.5 to 4.5.
  // The checks do not ask for a shift, since a shake may pass through its centre. Depth must stay
  // exact.
  EXPECT_LE(std::abs(p.x - 3.f), 0.5f);
  EXPECT_LE(std::abs(p.y - 4.f), 0.5f);
  EXPECT_FLOAT_EQ(p.z, -10.f);
  // Long enough for the shake to end by itself; the camera must then be back exactly at home, not
  // merely near it.
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 3.f);
  EXPECT_FALSE(tilt->isShaking);
}

TEST_F(SpareEffectsTest, AllClearShowsItsBonus) {
  eng::GameObject* go = UB::CreateObject("AllClear", canvas->transform(), UB::Stretch());
  go->SetActive(false);
  auto* ac = go->AddComponent<AllClear>();
  ac->textAllClear = UB::AddImage("Title", go->transform(), UB::Stretch(), eng::Sprite::Get("white"));
  ac->textScore = UB::AddText("Score", go->transform(), UB::Stretch(), "", 40);
  // The reset shrinks the panel to nothing, the size from which Show makes it grow to full scale
  // within 0.3 s.
  ac->UIReset();
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.f);
  ac->Show();
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(ac->textScore->text, "+100");
  Seconds(0.3f);
  EXPECT_NEAR(go->transform()->localScale().x, 1.f, 0.01f);
}

TEST_F(SpareEffectsTest, RocketAreaPulsesAndClearsItsArrowsWhenDisabled) {
  eng::GameObject* go = UB::CreateObject("RocketArea", canvas->transform(), UB::Stretch());
  go->SetActive(false);
  auto* area = go->AddComponent<RocketArea>();
  area->backImage = UB::AddImage("Back", go->transform(), UB::Stretch(), eng::Sprite::Get("white"));
  // The arrows begin with alpha 0, so any alpha seen later comes from the pulse.
  for (int i = 0; i < 3; ++i)
    area->arrow.emplace_back(UB::AddImage("Arrow", go->transform(), UB::Stretch(), eng::Sprite::Get("arrow_up"),
                                          eng::Color(1, 1, 1, 0)));
  go->SetActive(true);
  // Enabling sets the backdrop to half alpha at once, before any frame is stepped.
  EXPECT_FLOAT_EQ(area->backImage->color.a, 0.5f);
  Seconds(0.2f);
  EXPECT_GT(area->arrow[2]->color.a, 0.f);  // the last arrow first
  EXPECT_FLOAT_EQ(area->arrow[0]->color.a, 0.f);
  // No frame follows, so the clean-up must happen in the disabling itself. It resets the tint as
  // well as the alpha.
  go->SetActive(false);
  for (auto& a : area->arrow) {
    EXPECT_FLOAT_EQ(a->color.a, 0.f);
    EXPECT_NEAR(a->color.r, 0.9758455f, 1e-6);
  }
}

}  // namespace

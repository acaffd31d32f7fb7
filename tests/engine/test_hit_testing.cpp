/*
 * Checks which object a pointer position reaches when images, canvases, masks, groups and world
 * colliders overlap. Positions are given in canvas units and converted to screen coordinates
 * before the raycast, so an expected hit can be worked out from the positions and sizes in the
 * test. The usual pattern is to stack objects over one point, ask for the hit, change one property
 * and ask again. Two tests send whole taps as well and read what an EventProbe recorded, which
 * covers delivery of events on top of the raycast.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/collider_2d.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/sprite_renderer.h"
#include "event_probe.h"
#include "ui_fixture.h"

using namespace eng;
using eng::testing::EventProbe;
using eng::testing::UiTest;

class HitTest : public UiTest {
 protected:
  // A miss gives nullptr, so empty space is tested with the same comparison as an object.
  GameObject* Hit(float x, float y) { return EventSystem::Raycast(Input::CanvasToScreen({x, y})).gameObject; }
};

TEST_F(HitTest, LaterSiblingIsOnTopAndChildrenOverParents) {
  Image* back = ImageAt("back", 500, 500, 400, 400);
  Image* front = ImageAt("front", 600, 600, 200, 200);
  // Child positions count from the parent's top-left (300, 300): this one sits at canvas (400, 400).
  Image* child = ImageAt("child", 100, 100, 100, 100, Color::white(), back->transform());
  // (620, 620) lies inside both images: back spans 300 to 700 on each axis and front 500 to 700.
  EXPECT_EQ(Hit(620, 620), front->gameObject());
  EXPECT_EQ(Hit(320, 320), back->gameObject());
  EXPECT_EQ(Hit(400, 400), child->gameObject());
  EXPECT_EQ(Hit(50, 50), nullptr);
  front->transform()->SetAsFirstSibling();  // now under back
  EXPECT_EQ(Hit(620, 620), back->gameObject());
}

TEST_F(HitTest, HigherCanvasSortingOrderWinsWhateverTheHierarchy) {
  GameObject* top = UIBuilder::CreateCanvas("Top", 5);
  Image* over = ImageAt("over", 540, 960, 300, 300, Color::white(), top->transform());
  Image* under = ImageAt("under", 540, 960, 300, 300);  // created later, but on the lower canvas
  EXPECT_EQ(Hit(540, 960), over->gameObject());
  // A nested canvas that overrides sorting lifts its object above both.
  auto* lifted = ImageAt("lifted", 150, 150, 100, 100, Color::white(), under->transform());
  auto* cv = lifted->gameObject()->AddComponent<Canvas>();
  // The nested canvas changes nothing by itself: until overrideSorting is set, lifted still sorts
  // with the lower canvas and loses to order 5.
  EXPECT_EQ(Hit(540, 960), over->gameObject());
  cv->overrideSorting = true;
  cv->sortingOrder = 10;
  EXPECT_EQ(Hit(540, 960), lifted->gameObject());
}

TEST_F(HitTest, RaycastTargetOffAndInactiveObjectsLetThePointerThrough) {
  Image* back = ImageAt("back", 540, 960, 400, 400);
  Image* front = ImageAt("front", 540, 960, 400, 400);
  EXPECT_EQ(Hit(540, 960), front->gameObject());
  front->raycastTarget = false;
  EXPECT_EQ(Hit(540, 960), back->gameObject());
  // Each switch is turned back on before the next one is tried, so a hit on back has a single
  // cause.
  front->raycastTarget = true;
  front->gameObject()->SetActive(false);
  EXPECT_EQ(Hit(540, 960), back->gameObject());
  front->gameObject()->SetActive(true);
  front->SetEnabled(false);
  EXPECT_EQ(Hit(540, 960), back->gameObject());
}

TEST_F(HitTest, MaskClipsHitTestingOfItsChildren) {
  GameObject* mask = Box("mask", 540, 960, 200, 200);
  mask->AddComponent<RectMask2D>();
  Image* big = ImageAt("big", 100, 100, 600, 600, Color::white(), mask->transform());  // centred on the mask
  Image* back = ImageAt("back", 540, 960, 1000, 1000);
  // back was created last and would otherwise cover big.
  back->transform()->SetAsFirstSibling();
  EXPECT_EQ(Hit(540, 960), big->gameObject());
  // The mask spans x 440 to 640 and big spans 240 to 840, so x = 690 falls in the clipped part.
  EXPECT_EQ(Hit(540 + 150, 960), back->gameObject());  // inside the child, outside the mask
  EXPECT_EQ(Hit(540 + 99, 960 - 99), big->gameObject());
}

TEST_F(HitTest, CanvasGroupBlocksRaycastsOrNot) {
  Image* back = ImageAt("back", 540, 960, 400, 400);
  GameObject* group = Box("group", 540, 960, 400, 400);
  Image* front = ImageAt("front", 200, 200, 400, 400, Color::white(), group->transform());
  auto* cg = group->AddComponent<CanvasGroup>();
  EXPECT_EQ(Hit(540, 960), front->gameObject());
  cg->blocksRaycasts = false;
  EXPECT_EQ(Hit(540, 960), back->gameObject());
  // A nested group that ignores its parents blocks again.
  auto* inner = front->gameObject()->AddComponent<CanvasGroup>();
  // The inner group keeps its default blocksRaycasts, which blocks, and no longer takes the outer
  // group's false into account.
  inner->ignoreParentGroups = true;
  EXPECT_EQ(Hit(540, 960), front->gameObject());
  // Alpha alone does not change hit testing.
  cg->blocksRaycasts = true;
  cg->alpha = 0;
  inner->ignoreParentGroups = false;
  EXPECT_EQ(Hit(540, 960), front->gameObject());
}

TEST_F(HitTest, EventsBubbleToTheFirstParentWithAHandler) {
  Image* panel = ImageAt("panel", 540, 960, 400, 400);
  auto* probe = panel->gameObject()->AddComponent<EventProbe>();
  Image* icon = ImageAt("icon", 200, 200, 100, 100, Color::white(), panel->transform());
  (void)icon;
  Tap({540, 960});
  // icon is centred on panel and lies on top, but has no handler, so the events climb to the probe
  // on its parent.
  EXPECT_EQ(probe->log, (std::vector<std::string>{"down", "up", "click"}));
  probe->SetEnabled(false);  // a disabled handler is skipped
  probe->log.clear();
  Tap({540, 960});
  EXPECT_TRUE(probe->log.empty());
}

TEST_F(HitTest, WorldCollidersGetEventsWhenNoUiIsOnTop) {
  GameObject* camGo = GameObject::Create("cam");
  camGo->AddComponent<Camera>()->orthographicSize = 5;  // 192 px per unit
  GameObject* piece = GameObject::Create("piece");
  piece->transform()->SetPosition({1, 0, 0});
  piece->AddComponent<BoxCollider2D>();
  auto* probe = piece->AddComponent<EventProbe>();
  GameObject* disc = GameObject::Create("disc");
  disc->transform()->SetPosition({-1, 0, 0});
  auto* circle = disc->AddComponent<CircleCollider2D>();
  circle->radius = 0.5f;
  // world (1,0) -> canvas (540 + 192, 960)
  EXPECT_EQ(Hit(732, 960), piece);
  // The default box is one unit wide, 96 canvas units to each side of its centre: 90 is inside,
  // 100 is outside.
  EXPECT_EQ(Hit(732 + 90, 960 + 90), piece);
  EXPECT_EQ(Hit(732 + 100, 960), nullptr);
  EXPECT_EQ(Hit(348, 960), disc);
  // Each offset of 80 is below the radius of 96, but the distance is about 113.
  EXPECT_EQ(Hit(348 + 80, 960 + 80), nullptr);  // box corner, outside the circle
  Tap({732, 960});
  EXPECT_EQ(probe->Count("click"), 1);
  // A UI element on top takes the pointer.
  ImageAt("cover", 732, 960, 50, 50);
  EXPECT_FALSE(EventSystem::Raycast(Input::CanvasToScreen({732, 960})).gameObject == piece);
  Tap({732, 960});
  EXPECT_EQ(probe->Count("click"), 1);
  // Higher sorting order of the sprite wins among overlapping colliders.
  GameObject* over = GameObject::Create("over");
  over->transform()->SetPosition({1.3f, 0, 0});
  over->AddComponent<BoxCollider2D>();
  piece->AddComponent<SpriteRenderer>()->sortingOrder = 3;
  over->AddComponent<SpriteRenderer>()->sortingOrder = 1;
  // x = 792 is inside both boxes (piece 636 to 828, over about 694 to 886) and clear of cover,
  // which ends at 757.
  EXPECT_EQ(Hit(732 + 60, 960 + 40), piece);
}

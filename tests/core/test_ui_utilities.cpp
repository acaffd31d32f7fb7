/*
 * Checks the UI helpers of Kvo::Utilities and Utility against a running engine: canvas and camera
 * lookup, screen and world sizes, pointer state, rectangle conversion, grid cells, sprites and
 * plain textures. The tests share one fixture that builds a canvas and a camera before each test,
 * and their expected numbers follow from that pair. Pointer and rectangle checks need a fixed
 * order: inject the input or place the objects, step the engine, then ask the helper.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/utilities.h"
#include "core/utility.h"
#include "core_fixture.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/layout_group.h"
#include "engine/ui_builder.h"

namespace {

// The base set-up runs first; the canvas and the camera are then built on top of it, new for each
// test.
class UiUtilitiesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    canvas = eng::UIBuilder::CreateCanvas("Canvas");
    eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camera = camGo->AddComponent<eng::Camera>();
    // This is half the visible height, so the world is 2 * 5 = 10 units high, as
    // ScreenAndWorldSizes expects.
    camera->orthographicSize = 5;
  }
  eng::GameObject* canvas = nullptr;
  eng::Camera* camera = nullptr;
};

}  // namespace

// The lookup starts at the object itself and climbs to the nearest canvas; an object with none
// above it gives null.
TEST_F(UiUtilitiesTest, TheCanvasAboveAnObjectAndItsCamera) {
  eng::GameObject* panel = eng::UIBuilder::CreateObject("Panel", canvas->transform(), {});
  eng::GameObject* label = eng::UIBuilder::CreateObject("Label", panel->transform(), {});
  auto* root = canvas->GetComponent<eng::Canvas>();
  EXPECT_EQ(Kvo::Utilities::GetCanvas(label->transform()), root);
  EXPECT_EQ(Kvo::Utilities::GetCanvas(canvas->transform()), root);
  EXPECT_EQ(Kvo::Utilities::GetCanvas(eng::GameObject::Create("loose")->transform()), nullptr);
  EXPECT_EQ(Kvo::Utilities::GetCanvasCamera(label->transform()), nullptr);  // overlay canvas

  // The panel lies between label and root, so its new canvas is the nearer one and both answers
  // for the label change.
  auto* nested = panel->AddComponent<eng::Canvas>();
  nested->renderMode = eng::RenderMode::WorldSpace;
  nested->worldCamera = camera;
  EXPECT_EQ(Kvo::Utilities::GetCanvas(label->transform()), nested);
  EXPECT_EQ(Kvo::Utilities::GetCanvasCamera(label->transform()), camera);
}

TEST_F(UiUtilitiesTest, ScreenAndWorldSizes) {
  EXPECT_FLOAT_EQ(Kvo::Utilities::WorldHeight(), 10.f);
  EXPECT_FLOAT_EQ(Kvo::Utilities::WorldWidth(), 10.f * camera->aspect());
  EXPECT_FLOAT_EQ(Kvo::Utilities::XScale(), 1.f);
  EXPECT_FLOAT_EQ(Kvo::Utilities::YScale(), 1.f);
  // The middle of the 1920 pixel high screen lands on world x = 0 and y = 0.
  const eng::Vector3 centre = Utility::GetScreenToWorldPosition(canvas->GetComponent<eng::Canvas>(), {540, 960});
  EXPECT_NEAR(centre.x, 0, 1e-4);
  EXPECT_NEAR(centre.y, 0, 1e-4);
  EXPECT_NEAR(centre.z, 100, 1e-4);
}

// Press and release are each reported for one step; between them the finger is held, and neither
// MouseDown nor MouseNone is true.
TEST_F(UiUtilitiesTest, TheFingerFromPressToRelease) {
  engine.Step(1 / 60.f);
  EXPECT_TRUE(Kvo::Utilities::MouseNone());
  EXPECT_EQ(Kvo::Utilities::MousePosition(), eng::Vector2::zero());

  eng::Input::InjectPointerDown({100, 1820});  // canvas pixels, top-left origin
  engine.Step(1 / 60.f);
  EXPECT_TRUE(Kvo::Utilities::MouseDown());
  EXPECT_FALSE(Kvo::Utilities::MouseNone());
  // Injected y counts from the top and MousePosition from the bottom: 1920 - 1820 = 100.
  EXPECT_EQ(Kvo::Utilities::MousePosition(), eng::Vector2(100, 100));
  engine.Step(1 / 60.f);
  EXPECT_FALSE(Kvo::Utilities::MouseDown());
  EXPECT_FALSE(Kvo::Utilities::MouseNone());

  eng::Input::InjectPointerUp({100, 1820});
  engine.Step(1 / 60.f);
  EXPECT_TRUE(Kvo::Utilities::MouseUp());
  EXPECT_EQ(Kvo::Utilities::MousePosition(), eng::Vector2(100, 100));
  engine.Step(1 / 60.f);
  EXPECT_TRUE(Kvo::Utilities::MouseNone());
  EXPECT_FALSE(Kvo::Utilities::MouseUp());
}

TEST_F(UiUtilitiesTest, RectanglesGraphicsAndGrids) {
  // Canvas pixels, top-left origin: 'from' centred at (640, 860), 'to' at (540, 960).
  auto* from = eng::UIBuilder::CreateObject("from", canvas->transform(), eng::UIBuilder::FromTopLeft(640, 860, 80, 40));
  auto* to = eng::UIBuilder::CreateObject("to", canvas->transform(), eng::UIBuilder::FromTopLeft(540, 960, 300, 300));
  engine.Step(1 / 60.f);
  // The result is the centre of 'from' as seen from 'to', with y up: 640 - 540 = 100 and 960 - 860
  // = 100.
  const eng::Vector2 local = Kvo::Utilities::SwitchToRectTransform(from->rectTransform(), to->rectTransform());
  EXPECT_NEAR(local.x, 100, 1e-3);
  EXPECT_NEAR(local.y, 100, 1e-3);

  eng::Image* image = eng::UIBuilder::AddImage("img", canvas->transform(), {}, {}, eng::Color(0.2f, 0.4f, 0.6f, 1));
  Kvo::Utilities::SetAlpha(image, 0.25f);
  EXPECT_EQ(image->color, eng::Color(0.2f, 0.4f, 0.6f, 0.25f));

  auto* gridGo = eng::UIBuilder::CreateObject("grid", canvas->transform(),
                                              eng::UIBuilder::Anchored({0.5f, 0.5f}, {}, {1000, 500}));
  auto* grid = gridGo->AddComponent<eng::GridLayoutGroup>();
  grid->padding = {10, 20, 30, 40};  // left, right, top, bottom
  grid->spacing = {5, 6};
  grid->constraintCount = 3;
  grid->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
  Kvo::Utilities::SetGridCellSize(grid);
  // Three columns leave two gaps: 1000 - (10 + 20) - 2 * 5 = 960, so a cell is 320 wide, and its
  // height is set to match.
  EXPECT_FLOAT_EQ(grid->cellSize.x, (1000.f - 30 - 10) / 3);
  EXPECT_EQ(grid->cellSize.x, grid->cellSize.y);
  grid->constraint = eng::GridLayoutGroup::Constraint::FixedRowCount;
  Kvo::Utilities::SetGridCellSize(grid);
  // With fixed rows the height decides: 500 - (30 + 40) - 2 * 6 = 418, divided by 3.
  EXPECT_FLOAT_EQ(grid->cellSize.y, (500.f - 70 - 12) / 3);
}

TEST_F(UiUtilitiesTest, SpritesByNameAndPlainTextures) {
  const std::vector<eng::Sprite> sprites{eng::Sprite::Get("Coin"), eng::Sprite::Get("Star"), eng::Sprite::Get("Star")};
  EXPECT_EQ(Utility::GetItemSprite(sprites, "Star"), sprites[1]);
  // A name that is not in the list gives an empty sprite, which tests false.
  EXPECT_FALSE(Utility::GetItemSprite(sprites, "Gem"));

  eng::Sprite tex = Kvo::Utilities::CreateTexture(4, 2, eng::Color(1, 0, 0, 1));
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex.size(), eng::Vector2(4, 2));
}

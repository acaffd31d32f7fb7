// Pooled bricks: a kept brick shows nothing and takes no touch; shown again it looks and behaves
// as one the template has just made, whatever it went through before, and nothing of its earlier
// use runs on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/brick_pool.h"
#include "board/move_helper.h"
#include "board_engine_fixture.h"

namespace {

// What a spawned brick shows and carries.
struct Look {
  eng::Vector3 scale;
  float rotation = 0;
  bool coin = false, star = false, fixed = false, crown = false;
  bool label = false, labelImage = false, emblem = false;
  std::string text, clip;
  float delay = 0;
  bool flagsCoin = false, flagsStar = false, flagsFixed = false;
  bool shown = false, last = false;
  eng::Vector2 position;
  bool operator==(const Look&) const = default;
};

Look LookOf(NumberedBrick* b) {
  eng::Transform* t = b->transform();
  eng::Transform* parent = t->parent();
  return {t->localScale(),
          t->localRotation(),
          b->itemImage_Coin->enabled(),
          b->itemImage_Star->enabled(),
          b->itemImage_Fixed->enabled(),
          b->itemImage_Crown->enabled(),
          b->label->gameObject()->activeSelf(),
          b->labelImage->gameObject()->activeSelf(),
          b->starEmblem->gameObject()->activeSelf(),
          b->label->text,
          b->animator->CurrentClip(),
          b->DelayTime(),
          b->IsItemCoin(),
          b->IsItemStar(),
          b->IsFixed(),
          b->gameObject()->activeInHierarchy(),
          parent && parent->GetChild(parent->childCount() - 1) == t,
          b->Rect()->anchoredPosition};
}

class BrickPoolTest : public BoardEngineTest {
 protected:
  void SetUp() override {
    BoardEngineTest::SetUp();
    if (HasFatalFailure()) return;
    board = MakeBoard();
    field = board->fieldTransform.get();
  }

  NumberedBrick* Make() {
    eng::GameObject* go = eng::GameObject::Instantiate(BrickTemplates::Numbered(), field);
    return go->GetComponent<NumberedBrick>();
  }

  // The field's pixels, every 10th in both directions, in a frame drawn now.
  static std::vector<eng::Color> FieldPixels() {
    EXPECT_TRUE(eng::Display::RenderFrame());
    std::vector<eng::Color> px;
    for (int y = 700; y <= 1220; y += 10)
      for (int x = 280; x <= 800; x += 10) px.push_back(eng::Display::ReadPixel(x, y));
    return px;
  }

  // A touch anywhere on the field reaches the brick or one of its parts.
  static bool TouchReaches(NumberedBrick* b) {
    for (int y = 700; y <= 1220; y += 20)
      for (int x = 280; x <= 800; x += 20)
        for (const eng::RaycastResult& r : eng::EventSystem::RaycastAll({static_cast<float>(x), static_cast<float>(y)}))
          if (r.gameObject && r.gameObject->transform()->IsChildOf(b->transform())) return true;
    return false;
  }

  // What a board's spawn sets on any brick, new or pooled.
  static void Spawned(NumberedBrick* b) {
    b->Rect()->anchoredPosition = {150, 250};
    b->SetNumber(5);
    b->SetColorIndex(2);
  }

  TestBoard* board = nullptr;
  eng::RectTransform* field = nullptr;
  BrickPool pool;
};

TEST_F(BrickPoolTest, ARenewedBrickLooksNewAndNothingOfItsEarlierUseRunsOn) {
  struct Case {
    const char* name;
    // Uses the brick; `late` counts what its use still had to do when it was put away.
    std::function<void(NumberedBrick*, int& late)> use;
  };
  const Case cases[] = {
      {"paid and destroyed by its clip",
       [this](NumberedBrick* b, int&) {
         b->SetNumber(board->numberForStars);
         b->DoDestroyAnimation({}, [this, b] { pool.Put(b); });
         Frame(30);
       }},
      {"marked and put away in the middle of its merge clip",
       [this](NumberedBrick* b, int& late) {
         b->SetIsFixed(true);
         b->SetIsItemCoin(true);
         b->SetIsItemStar(true);
         b->SetDelayTime(0.6f);
         b->DoMergingAnimation([&late] { ++late; });
         Frame(3);
         pool.Put(b);
       }},
      {"put away while walking",
       [this](NumberedBrick* b, int& late) {
         b->moveDuration = 0.3f;
         b->DoLocalMove({400, 0}, [&late] { ++late; });
         b->DoLocalPath({{0, 400}, {400, 400}}, [&late] { ++late; });
         Frame(2);
         pool.Put(b);
       }},
      {"a star number without its label, turned and squashed",
       [this](NumberedBrick* b, int& late) {
         b->SetNumber(board->numberForStars + 1);
         b->DisableNumber();
         b->transform()->SetLocalScale({0.f, 0.4f, 1.f});
         b->transform()->SetLocalRotation(30.f);
         b->DoBlinkingAnimation();
         MoveHelper::DelayedCall(b, 0.2f, [&late] { ++late; });
         Frame();
         pool.Put(b);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<eng::Color> bare = FieldPixels();
    NumberedBrick* used = Make();
    int late = 0;
    c.use(used, late);
    ASSERT_EQ(pool.Kept(), 1u);
    EXPECT_EQ(FieldPixels(), bare) << "a kept brick draws nothing";
    EXPECT_FALSE(TouchReaches(used)) << "and takes no touch";

    // a later brick under the spawn's cell: the renewed one is drawn over it, as a new one would be
    NumberedBrick* later = Make();
    later->Rect()->anchoredPosition = {170, 270};
    NumberedBrick* renewed = pool.Take(field);
    ASSERT_EQ(renewed, used);
    Spawned(renewed);
    const std::vector<eng::Color> shown = FieldPixels();
    NumberedBrick* fresh = Make();
    Spawned(fresh);
    renewed->Rect()->anchoredPosition = {-3000, 0};
    EXPECT_EQ(FieldPixels(), shown) << "a new brick in its place draws the same";
    EXPECT_TRUE(TouchReaches(fresh));
    Spawned(renewed);
    EXPECT_TRUE(TouchReaches(renewed));
    eng::Object::Destroy(later->gameObject());
    fresh->transform()->SetAsFirstSibling();
    Look expected = LookOf(fresh);
    expected.last = true;
    EXPECT_EQ(LookOf(renewed), expected);
    Frame(60);
    expected = LookOf(fresh);
    expected.last = true;
    EXPECT_EQ(LookOf(renewed), expected);
    EXPECT_EQ(late, 0);
    // and it plays its clips again like a new one
    renewed->DoLandingAnimation();
    fresh->DoLandingAnimation();
    Frame(3);
    EXPECT_EQ(renewed->transform()->localScale(), fresh->transform()->localScale());
    EXPECT_EQ(renewed->animator->CurrentClip(), "Land");
    eng::Object::Destroy(renewed->gameObject());
    eng::Object::Destroy(fresh->gameObject());
    Frame();
  }
}

TEST_F(BrickPoolTest, APoolKeepsABoundedNumberAndHandsBackTheLongestKeptFirst) {
  EXPECT_EQ(pool.Take(field), nullptr);
  std::vector<NumberedBrick*> put;
  int uses = -1;
  for (std::size_t i = 0; i <= BrickPool::kMaxKept; ++i) {
    put.push_back(Make());
    if (i == 0) uses = put.back()->Uses();
    pool.Put(put.back());
  }
  EXPECT_EQ(pool.Kept(), BrickPool::kMaxKept);
  // one too many is destroyed, not kept
  EXPECT_TRUE(put.back()->gameObject()->IsDestroyRequested());
  Frame();
  EXPECT_EQ(field->childCount(), static_cast<int>(BrickPool::kMaxKept)) << "kept bricks wait in the field";
  EXPECT_EQ(put[0]->Uses(), uses + 1) << "its use ends when it is put away";
  NumberedBrick* first = pool.Take(field);
  EXPECT_EQ(first, put[0]);
  // a kept brick destroyed from outside is passed over
  eng::Object::Destroy(put[1]->gameObject());
  EXPECT_EQ(pool.Take(field), put[2]);
}

// Bricks handed back one after another end up in the order a board making them new would leave
// them (each over everything shown), and where that is already so the scene keeps its shape.
TEST_F(BrickPoolTest, HandedBackBricksAreDrawnOverWhatIsShownAndMoveOnlyWhenTheyMust) {
  struct Case {
    const char* name;
    // after two bricks of three shown are put away: what the board does before taking them back
    std::function<void(std::vector<NumberedBrick*>& shown)> between;
    bool otherParent;
    bool shapeKept;  // the takes leave the scene's shape as it was
  };
  const Case cases[] = {
      {"nothing", [](std::vector<NumberedBrick*>&) {}, false, true},
      {"a shown brick raised over its neighbours", [this](std::vector<NumberedBrick*>& shown) { pool.Raise(shown[0]->transform()); }, false, true},
      {"a shown brick sent last by hand", [](std::vector<NumberedBrick*>& shown) { shown[0]->transform()->SetAsLastSibling(); }, false, false},
      {"a brick made meanwhile", [this](std::vector<NumberedBrick*>& shown) { shown.push_back(Make()); }, false, false},
      {"taken into another parent", [](std::vector<NumberedBrick*>&) {}, true, false},
  };
  eng::GameObject* other = eng::GameObject::CreateUI("Other", field->parent());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NumberedBrick*> shown = {Make(), Make()};
    NumberedBrick* a = Make();
    NumberedBrick* b = Make();
    pool.Put(a);
    pool.Put(b);
    c.between(shown);
    eng::Transform* parent = c.otherParent ? other->transform() : field;
    const uint64_t shape = eng::Engine::sceneEpoch();
    EXPECT_EQ(pool.Take(parent), a);
    EXPECT_EQ(pool.Take(parent), b);
    EXPECT_EQ(eng::Engine::sceneEpoch() == shape, c.shapeKept);
    // a, then b, over every brick shown, as two new bricks would be
    ASSERT_GE(parent->childCount(), 2);
    EXPECT_EQ(parent->GetChild(parent->childCount() - 2), a->transform());
    EXPECT_EQ(parent->GetChild(parent->childCount() - 1), b->transform());
    for (NumberedBrick* x : shown) eng::Object::Destroy(x->gameObject());
    eng::Object::Destroy(a->gameObject());
    eng::Object::Destroy(b->gameObject());
    Frame();
  }
}

}  // namespace

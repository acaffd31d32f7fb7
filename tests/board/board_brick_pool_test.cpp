// Pooled bricks: a brick kept by a board's pool and shown again looks and behaves as one the
// template has just made, whatever it went through before; nothing of its earlier use runs on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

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
         b->DoDestroyAnimation({}, [this, b] { pool.Put(b, board->transform()); });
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
         pool.Put(b, board->transform());
       }},
      {"put away while walking",
       [this](NumberedBrick* b, int& late) {
         b->moveDuration = 0.3f;
         b->DoLocalMove({400, 0}, [&late] { ++late; });
         b->DoLocalPath({{0, 400}, {400, 400}}, [&late] { ++late; });
         Frame(2);
         pool.Put(b, board->transform());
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
         pool.Put(b, board->transform());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NumberedBrick* used = Make();
    int late = 0;
    c.use(used, late);
    ASSERT_EQ(pool.Kept(), 1u);
    EXPECT_FALSE(used->gameObject()->activeInHierarchy());
    EXPECT_NE(used->transform()->parent(), field);

    Make();  // a later brick: the renewed one goes after it, as a new one would
    NumberedBrick* renewed = pool.Take(field);
    ASSERT_EQ(renewed, used);
    NumberedBrick* fresh = Make();
    fresh->transform()->SetAsFirstSibling();
    Spawned(renewed);
    Spawned(fresh);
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

TEST_F(BrickPoolTest, APoolKeepsABoundedNumberAndHandsThemBackLastInFirstOut) {
  EXPECT_EQ(pool.Take(field), nullptr);
  std::vector<NumberedBrick*> put;
  for (std::size_t i = 0; i <= BrickPool::kMaxKept; ++i) {
    put.push_back(Make());
    pool.Put(put.back(), board->transform());
  }
  EXPECT_EQ(pool.Kept(), BrickPool::kMaxKept);
  // one too many is destroyed, not kept
  EXPECT_TRUE(put.back()->gameObject()->IsDestroyRequested());
  Frame();
  EXPECT_EQ(field->childCount(), 0);
  const int uses = put[BrickPool::kMaxKept - 1]->Uses();
  NumberedBrick* first = pool.Take(field);
  EXPECT_EQ(first, put[BrickPool::kMaxKept - 1]);
  EXPECT_EQ(first->Uses(), uses + 1);
  EXPECT_EQ(field->childCount(), 1);
  // a kept brick destroyed from outside is passed over
  eng::Object::Destroy(put[BrickPool::kMaxKept - 2]->gameObject());
  EXPECT_EQ(pool.Take(field), put[BrickPool::kMaxKept - 3]);
}

}  // namespace

/*
 * Checks the small list helpers: walking, shuffling, random picks, guarded index access, removal
 * of duplicates and null filtering. The cases concentrate on the edges, such as empty lists,
 * indexes just outside the range and objects destroyed while still referenced. Tests that need
 * game objects use the CoreTest fixture; the others work on plain values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/popup_linq_utils.h"
#include "core_fixture.h"
#include "engine/random.h"

namespace plu = popupLinqUtils;

TEST_F(CoreTest, ForEachYWalksACopyAndReturnsTheSameList) {
  std::vector<eng::GameObject*> icons;
  for (const char* n : {"coin", "booster", "gem"}) icons.push_back(eng::GameObject::Create(n));
  auto& same = plu::ForEachY(icons, [](eng::GameObject* g) { g->SetActive(false); });
  // Compares addresses: only the walk uses a copy, and the caller gets its own list back for
  // chaining.
  EXPECT_EQ(&same, &icons);
  ASSERT_EQ(icons.size(), 3u);
  for (eng::GameObject* g : icons) EXPECT_FALSE(g->activeSelf());

  // The action may change the list without disturbing the walk.
  std::vector<int> numbers{1, 2, 3};
  std::vector<int> seen;
  plu::ForEachY(numbers, [&](int v) {
    seen.push_back(v);
    // Growing a vector may move its storage and invalidate iterators, so a walk over the list
    // itself would break here. With the copy, three calls add three items, which gives six.
    numbers.push_back(v * 10);
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(numbers.size(), 6u);

  std::vector<int> none;
  int calls = 0;
  plu::ForEachY(none, [&](int) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(PopupLinqUtils, RandomOrdersKeepEveryElement) {
  EXPECT_TRUE(plu::Randomize(std::vector<int>{}).empty());
  EXPECT_EQ(plu::Randomize(std::vector<int>{5}), std::vector<int>{5});
  EXPECT_TRUE(plu::SelectRandom(std::vector<int>{}).empty());
  const std::vector<int> src{1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (auto order : {plu::Randomize(src), plu::SelectRandom(src)}) {
    std::sort(order.begin(), order.end());
    // Sorting undoes the shuffle, so equality shows that no element was lost or repeated in either
    // order.
    EXPECT_EQ(order, src);
  }
  eng::Random::Seed(7);
  const auto first = plu::Randomize(src);
  eng::Random::Seed(7);
  // The same seed must give the same order, so the shuffle may draw only on eng::Random.
  EXPECT_EQ(plu::Randomize(src), first);
}

TEST(PopupLinqUtils, NextRandomCanPickEveryElement) {
  const std::vector<char> src{'a', 'b', 'c', 'd'};
  std::set<char> picked;
  eng::Random::Seed(1);
  for (int i = 0; i < 200; ++i) picked.insert(plu::NextRandom(src));
  // With 200 draws from four elements, a missing letter points to a wrong range, such as one that
  // leaves out the last index.
  EXPECT_EQ(picked, (std::set<char>{'a', 'b', 'c', 'd'}));
  EXPECT_EQ(plu::NextRandom(std::vector<char>{'z'}), 'z');
  eng::Debug::BeginCapture();
  // An empty list has nothing to pick, so the type's default value comes back with a log line.
  EXPECT_EQ(plu::NextRandom(std::vector<int>{}), 0);
  EXPECT_TRUE(eng::Debug::CapturedContains("[popupLinqUtils]"));
  eng::Debug::EndCapture();
}

TEST(PopupLinqUtils, IndexedLookupsFallBackOutsideTheList) {
  const std::vector<int> list{10, 20, 30};
  struct Case {
    int index;
    int expected;
    bool inside;
  };
  // Covers both sides of each end: -1 and 0, then 2 (the last element) and 3 (the size). The
  // fallback -7 is not in the list, so it cannot pass for an element.
  for (const Case& c : std::vector<Case>{{-1, -7, false}, {0, 10, true}, {2, 30, true}, {3, -7, false}}) {
    EXPECT_EQ(plu::ElementAtOrDefault(list, c.index, -7), c.expected) << c.index;
    EXPECT_EQ(plu::TryGetElement(list, c.index, -7), c.expected) << c.index;
    EXPECT_EQ(plu::InsideBounds(list, c.index), c.inside) << c.index;
  }
}

TEST(PopupLinqUtils, DistinctByKeepsTheFirstOfEachKey) {
  // The keys are 1, 0, 1, 0, so 3 and 4 repeat keys already seen and the first two values remain
  // in order.
  EXPECT_EQ(plu::DistinctBy(std::vector<int>{1, 2, 3, 4}, [](int v) { return v % 2; }), (std::vector<int>{1, 2}));
  EXPECT_EQ(plu::DistinctBy(std::vector<std::string>{"apple", "avocado", "beet"}, [](const std::string& s) { return s[0]; }),
            (std::vector<std::string>{"apple", "beet"}));
}

TEST(PopupLinqUtils, AdddReturnsTheItem) {
  std::vector<std::string> list;
  EXPECT_EQ(plu::Addd(list, std::string("x")), "x");
  EXPECT_EQ(list, std::vector<std::string>{"x"});
}

TEST_F(CoreTest, NullChecksCountDestroyedObjectsAsNull) {
  eng::GameObject* kept = eng::GameObject::Create("kept");
  eng::GameObject* gone = eng::GameObject::Create("gone");
  std::vector<eng::Ref<eng::GameObject>> refs{kept, gone, nullptr};
  eng::Object::Destroy(gone);
  // Destruction is complete only after a frame; from then on the reference to "gone" counts as
  // null, like the literal nullptr.
  engine.Step(1 / 60.f);
  const auto alive = plu::WhereNotNull(refs);
  ASSERT_EQ(alive.size(), 1u);
  EXPECT_EQ(alive[0].get(), kept);
  EXPECT_FALSE(plu::AllNull(refs));
  eng::Object::Destroy(kept);
  engine.Step(1 / 60.f);
  EXPECT_TRUE(plu::AllNull(refs));
  // An empty list has no element that is not null, so the answer is true.
  EXPECT_TRUE(plu::AllNull(std::vector<int*>{}));
  // A plain int is never null, not even when its value is 0.
  EXPECT_FALSE(plu::AllNull(std::vector<int>{0}));
}

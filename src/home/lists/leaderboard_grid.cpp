/*
 * Shows a leaderboard without a stored list of players: the name, score and flag of every other
 * row are computed from its rank, and the player's row comes from the stored score. Binding a row
 * first refreshes the player's rank in the stored keys and in GameManager, then writes the texts,
 * then the flag. That order matters, because each step reads what the one before has set. The
 * header is filled on the same path, at once or, in some play modes, by a count-up.
 */
#include "home/lists/leaderboard_grid.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/play_manager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "home/lists/your_row_count_up.h"
#include "platform/data_table.h"

namespace lists {
namespace {
using P = eng::PlayerPrefs;

constexpr const char* kFirstNames = "Leaderboard_Template_FirstName";
constexpr const char* kLastNames = "Leaderboard_Template_LastName";

// A null root, a missing child and a missing component all end in one logged error and a null
// result, which is why the row code tests each view before using it.
template <class T>
T* Find(eng::GameObject* root, const std::string& path) {
  eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
  T* c = t ? t->gameObject()->GetComponent<T>() : nullptr;
  if (!c) eng::Debug::LogError("[Leaderboard] The row has no '" + path + "'");
  return c;
}

// An index raised to at least 1 and lowered to at most n - 1 (0 with a single entity).
int NameIndex(long long k, int n) {
  // With n = 100, k = 98 gives 99, and k = 99 gives 100, which is lowered to 99. Entry 0 is used
  // only when the table has a single entry.
  const int i = static_cast<int>(k % n) + 1;
  return std::min(std::max(i, 1), n - 1);
}

// Rank k of the rows other than the player's: rows below the player close the gap.
int OtherIndex(int r, int rankForYou) { return r >= rankForYou ? r - 1 : r; }
}  // namespace

// Two points are worth one rank, and the integer division drops an odd point, so scores 10 and 11
// give the same rank.
int LeaderboardGridLumo::RankForScore(int score) {
  // A score past two million would give rank 0 or below: the best rank is 1.
  return std::max(1, kRankedPlayers - score / 2);
}

// Serves only to log the problem once at start; NameFor tests the counts again and returns an
// empty name.
bool LeaderboardGridLumo::NameTablesUsable() {
  const bool ok = platform::DataTable::Get(kFirstNames).Count() > 0 && platform::DataTable::Get(kLastNames).Count() > 0;
  if (!ok) eng::Debug::LogError("[Leaderboard] A name table is empty; the other players' rows show no names");
  return ok;
}

// The same k gives the same name as long as the tables do not change, so nothing has to be stored.
// Last names advance 11 entries per rank and first names one: with 100 entries in each table, k =
// 3 takes first name 4 and last name 34.
std::string LeaderboardGridLumo::NameFor(int k) {
  const platform::DataTable& first = platform::DataTable::Get(kFirstNames);
  const platform::DataTable& last = platform::DataTable::Get(kLastNames);
  if (first.Count() <= 0 || last.Count() <= 0) return "";
  return first.GetString(NameIndex(k, first.Count()), "FirstName") + " " +
         last.GetString(NameIndex(11LL * k, last.Count()), "LastName");
}

// Falls by 2 per rank, in step with RankForScore: k = 1 has 1999998 and k = 1000000 has 0.
int LeaderboardGridLumo::ScoreFor(int k) { return 2000000 - 2 * k; }

void LeaderboardViewsHolder::CollectViews() {
  eng::GameObject* r = root.get();
  backgroundImage = Find<eng::Image>(r, "Background");
  rankText = Find<eng::Text>(r, "TitlePanel/RankText");
  nameText = Find<eng::Text>(r, "TitlePanel/NameText");
  scoreText = Find<eng::Text>(r, "TitlePanel/ScoreText");
  flagImage = Find<eng::Image>(r, "TitlePanel/FlagImage");
  UpdateRankForYou();
}

// Gives the holder values to fall back on when there is no GameManager; otherwise binding replaces
// them with the manager's.
void LeaderboardViewsHolder::UpdateRankForYou() {
  scoreForYou = P::GetInt("Leaderboard_scoreForYou", 0);
  rankForYou = LeaderboardGridLumo::RankForScore(scoreForYou);
}

void LeaderboardViewsHolder::UpdateTitleByItemIndex(const MyModel&) {
  GameManager* gm = GameManager::Instance();
  const int r = ItemIndex + 1;
  rankForYou = gm ? gm->rankForYou_Lederboard : rankForYou;
  scoreForYou = gm ? gm->scoreForYou_Lederboard : scoreForYou;
  if (r == rankForYou) {
    if (rankText) rankText->text = "#" + std::to_string(r);
    if (nameText) nameText->text = "You";
    if (scoreText) scoreText->text = " " + std::to_string(scoreForYou);
    if (backgroundImage) backgroundImage->color = {1, 0.75f, 0, 1};
    return;
  }
  // With the player at rank 10, rank 9 shows k = 9 and rank 11 shows k = 10. If the player climbs
  // to 8, k = 8 moves down to rank 9 but keeps its name and score.
  const int k = OtherIndex(r, rankForYou);
  if (nameText) nameText->text = LeaderboardGridLumo::NameFor(k);
  if (rankText) rankText->text = "#" + std::to_string(r);
  if (scoreText) scoreText->text = std::to_string(LeaderboardGridLumo::ScoreFor(k));
}

// `indexForRank` is the rank counted from 1, not the item index. It is compared with rankForYou,
// so UpdateTitleByItemIndex has to run first.
void LeaderboardViewsHolder::UpdateViewsFlags(const LeaderboardParams& p, int indexForRank) {
  if (!flagImage) return;
  if (indexForRank == rankForYou || p.countryFlags.empty()) {
    flagImage->gameObject()->SetActive(false);
    return;
  }
  flagImage->gameObject()->SetActive(true);
  const int n = static_cast<int>(p.countryFlags.size());
  // Closes the gap at the player's row just as OtherIndex does, so a flag stays with its name when
  // the player's rank changes.
  const int k = rankForYou <= indexForRank ? indexForRank - 1 : indexForRank;
  // The remainder by 727 keeps the product small, at most 726 * 239. With 12 flags, k = 1 gives m
  // = 11, which wraps to index 0, and k = 2 gives m = 10, so index 11.
  const int m = static_cast<int>(((static_cast<long long>(k) % 727) * 239) % n);
  const int index = m + 1 == n ? 0 : m + 1;
  flagImage->sprite = p.countryFlags[static_cast<size_t>(index)].sprite;
  flagImage->color = p.countryFlags[static_cast<size_t>(index)].color;
}

void LeaderboardGridLumo::Start() {
  if (!Data) Data = std::make_unique<ListData<MyModel>>(this, true);
  NameTablesUsable();
  if (params.countryFlags.empty()) eng::Debug::LogError("[Leaderboard] No country flags; the rows show none");
  ListAdapter::Start();
}

void LeaderboardGridLumo::ChangeItemsCount(ItemCountChangeMode mode, int count, int index, bool endEdgeStationary,
                                           bool keepVelocity) {
  ListAdapter::ChangeItemsCount(mode, count, index, endEdgeStationary, keepVelocity);
  // Raised after the base class has applied the change, so listeners run once it is done.
  OnItemsUpdated.Raise();
}

std::unique_ptr<ViewsHolder> LeaderboardGridLumo::CreateViewsHolder(int) {
  auto h = std::make_unique<LeaderboardViewsHolder>();
  h->root = InstantiateItem();
  if (!h->root) return nullptr;
  h->CollectViews();
  return h;
}

void LeaderboardGridLumo::UpdateViewsHolder(ViewsHolder& holder) {
  auto& h = static_cast<LeaderboardViewsHolder&>(holder);
  const MyModel model = Data && h.ItemIndex < Data->Count() ? (*Data)[h.ItemIndex] : MyModel{};
  // Holders are reused, so the colour is reset first; otherwise a row that once showed the player
  // would keep the highlight.
  if (h.backgroundImage) h.backgroundImage->color = model.color;
  UpdateRankForYouText();
  h.UpdateTitleByItemIndex(model);
  h.UpdateViewsFlags(params, h.ItemIndex + 1);
}

void LeaderboardGridLumo::OnItemIndexChangedDueInsertOrRemove(ViewsHolder& shifted, int, bool, int) {
  auto& h = static_cast<LeaderboardViewsHolder&>(shifted);
  h.UpdateTitleByItemIndex(Data && h.ItemIndex < Data->Count() ? (*Data)[h.ItemIndex] : MyModel{});
}

void LeaderboardGridLumo::ShowHeader(int rank, int score) {
  if (rankForYouText) rankForYouText->text = "#" + std::to_string(rank);
  if (scoreForYouText) scoreForYouText->text = std::to_string(score);
}

// Runs for every bound row, so it must be cheap to repeat. GameManager is updated here, before the
// row's texts read it.
void LeaderboardGridLumo::UpdateRankForYouText() {
  GameManager* gm = GameManager::Instance();
  const int S = P::GetInt("Leaderboard_scoreForYou", 0);
  const int R = RankForScore(S);
  // Every row binding comes here: the keys are written only when they change.
  if (SetIfChanged("Leaderboard_rankForYou", R)) P::Save();
  if (gm) {
    gm->rankForYou_Lederboard = R;
    gm->scoreForYou_Lederboard = S;
  }
  PlayManager* pm = PlayManager::Instance();
  const bool play = pm && pm->sceneType == SceneType::Play;
  // Only a play scene in game mode 0 or 2 goes on to the count-up; everywhere else the header is
  // set at once and the current values are stored as the old ones.
  if (!play || !gm || (gm->game_mode != 0 && gm->game_mode != 2)) {
    ShowHeader(R, S);
    StoreYourRow("Leaderboard_rankForYou_old", R, "Leaderboard_scoreForYou_old", S);
    return;
  }
  // Many rows bind in quick succession, and this flag lets only the first of them start the
  // count-up. It is cleared after a fixed 2.5 seconds, not when the count ends.
  if (onShowingRankScore) return;
  onShowingRankScore = true;
  StartCoroutine(_Update_TextRankScoreForYou(R, S));
  StartCoroutine(_Update_EffectDelay(2.5f));
}

eng::Task LeaderboardGridLumo::_Update_TextRankScoreForYou(int T, int U) {
  return CountUpYourRow("Leaderboard_rankForYou_old", "Leaderboard_scoreForYou_old", T, U, [this](int a, int b) { ShowHeader(a, b); });
}

eng::Task LeaderboardGridLumo::_Update_EffectDelay(float delayTime) {
  co_await eng::Delay(delayTime);
  onShowingRankScore = false;
}

}  // namespace lists

/*
 * Fills ranking rows from the cached leaderboard entries. PanelRanking::Open activates the panel
 * and calls SetData, which pairs row i with entry i and passes it to SetList; rows without an
 * entry are hidden, and entries beyond the last row are not shown. A row may lack parts, since
 * SetList tests each reference before writing to it.
 */
#include "home/profile/ranking_list.h"

#include <algorithm>
#include <cstdint>

#include "core/utility.h"
#include "engine/resources.h"
#include "home/profile/leaderboard_cache.h"

namespace {
void Show(const eng::Ref<eng::Text>& t, bool on) {
  if (t) t->gameObject()->SetActive(on);
}
void Put(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (t) t->text = s;
}
std::string PlainOrDash(int v) { return v == 0 ? "-" : std::to_string(v); }
}  // namespace

void RankingList_Tournament::SetList(int rank, const eng::Sprite& flag, int avatar, const std::string& name, int score,
                                     int level, int coin, int trophy) {
  (void)flag;
  (void)avatar;
  // Rows are reused, so old medals go first: a row refilled from rank 1 to rank 5 must lose its
  // medal.
  for (auto& m : medal)
    if (m) m->gameObject()->SetActive(false);
  // A medal needs a rank from 1 to 3 and a score of at least 1; medal[0] is rank 1. Rank 2 with
  // score 0 takes the other branch and shows a dash.
  if (rank >= 1 && rank <= 3 && score >= 1) {
    Show(textRank, false);
    if (medal[static_cast<size_t>(rank - 1)]) medal[static_cast<size_t>(rank - 1)]->gameObject()->SetActive(true);
  } else {
    Show(textRank, true);
    Put(textRank, rank == 0 || score == 0 ? "-" : std::to_string(rank));
  }
  if (textName) {
    textName->richText = false;
    textName->text = name;
  }
  if (score != 0) {
    Put(textScore, Utility::ChangeThousandsSeparator(score));
    Put(textLevel, "Lv." + std::to_string(level));
  } else {
    Put(textScore, "-");
    Put(textLevel, "-");
  }
  Put(textCoin, PlainOrDash(coin));
  Put(textTrophy, PlainOrDash(trophy));
  gameObject()->SetActive(true);
}

void PanelRanking::Awake() {
  // The row lists start empty on construction; the scene fills them before this runs.
  streamingPath = eng::Resources::Root().string();
}

void PanelRanking::Open() {
  gameObject()->SetActive(true);
  SetData();
  PanelBase::Open();
}

void PanelRanking::Close() {
  if (!isOpen) return;
  PanelBase::Close();
  gameObject()->SetActive(false);
}

void PanelRanking::ShowLoading(bool on) {
  if (loading) loading->SetActive(on);
}

void PanelRanking::SetData() {
  const std::vector<LeaderboardCache::Entry> entries = LeaderboardCache::Read();
  for (size_t i = 0; i < rankingLists_Tournament.size(); ++i) {
    RankingList_Tournament* row = rankingLists_Tournament[i].get();
    if (!row) continue;
    if (i >= entries.size()) {
      row->gameObject()->SetActive(false);
      continue;
    }
    // The score is capped before it is narrowed to int: 3,000,000,000 becomes 2,147,483,647 and
    // does not wrap.
    const LeaderboardCache::Entry& e = entries[i];
    // The services hand out no level, coins or trophies: this panel's rows have no such columns.
    row->SetList(e.rank, {}, 0, e.userName, static_cast<int>(std::min<long long>(e.score, INT32_MAX)), 0, 0, 0);
  }
  if (textEmpty) textEmpty->gameObject()->SetActive(entries.empty());
}

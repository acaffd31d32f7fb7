#pragma once
// Ranking rows and records: a row view that fills itself from rank data, its look-alike with no
// behaviour, the ranking panel that holds two lists of rows, and the plain records behind them.
#include <array>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "ui/panel_base.h"

// One player's entry of a game-services leaderboard.
class G_UserRankingData : public eng::Component {
 public:
  int iRank = 0;
  long long iScore = 0;
  std::string strFormattedScore;
  std::string strName;  // typed by that player: shown as plain text only
  eng::Sprite vProfile;
  bool WantsUpdate() const override { return false; }
};

struct RankingData_Tournament {
  int rank = 0;
  std::string countryName;
  int avatar = 0;
  std::string userName;
  int score = 0;
  int level = 0;
};

// A row's parts; the plain view has nothing more.
class RankingList : public eng::Component {
 public:
  std::array<eng::Ref<eng::Image>, 3> medal;  // ranks 1, 2, 3
  eng::Ref<eng::Text> textRank;
  eng::Ref<eng::Image> imageFlag;
  eng::Ref<eng::Image> imageAvatar;
  eng::Ref<eng::Text> textName;
  eng::Ref<eng::Text> textScore;
  eng::Ref<eng::Text> textLevel;
  eng::Ref<eng::Text> textCoin;
  eng::Ref<eng::Text> textTrophy;
  bool WantsUpdate() const override { return false; }
};

class RankingList_Tournament : public RankingList {
 public:
  // The flag and the avatar are taken and not shown: the row keeps its own images.
  void SetList(int rank, const eng::Sprite& flag, int avatar, const std::string& name, int score, int level, int coin,
               int trophy);
};

// The full-screen ranking panel: the rows of the players the game services last handed out.
class PanelRanking : public PanelBase {
 public:
  std::vector<eng::Ref<RankingList>> rankingLists;
  std::vector<eng::Ref<RankingList_Tournament>> rankingLists_Tournament;
  eng::Ref<RankingList_Tournament> myRankingList_Tournament;
  eng::Ref<eng::GameObject> loading;   // shown while the services answer
  eng::Ref<eng::Text> textEmpty;       // shown when nothing is cached
  std::string streamingPath;

  void Awake() override;
  void Open() override;
  void Close() override;
  // Fills the rows from the cached leaderboard entries; rows past them are hidden.
  void SetData() override;
  void ShowLoading(bool on);
};

#pragma once
// The result screen of a finished game: the score counts up, the bests follow with a ribbon
// on a record, then the stars, the stage level and the bonus coins (the game's stars) that the
// player claims plain or multiplied by a rewarded video, and last home and replay.
#include <string>

#include "core/ctr_base.h"
#include "engine/button.h"
#include "engine/object.h"
#include "engine/slider.h"
#include "engine/task.h"
#include "engine/text.h"

class CtrResult : public CtrBase {
 public:
  static CtrResult* instance();

  eng::Ref<eng::GameObject> Leaderboard_Normal;
  eng::Ref<eng::GameObject> Object_Normal;
  eng::Ref<eng::GameObject> objRibon;
  eng::Ref<eng::Text> textBestScore, textBestLevel, textScore, textMyRank;
  eng::Ref<eng::GameObject> starObject;
  eng::Ref<eng::Text> textStars;
  eng::Ref<eng::GameObject> StageLevelObject;
  eng::Ref<eng::Text> textStageLevel;
  eng::Ref<eng::GameObject> Group_BonusCoins, coinObject;
  eng::Ref<eng::Text> textBonusCoin;
  eng::Ref<eng::Button> buttonClaim, buttonClaim_Ads, buttonHome, buttonRestart;
  eng::Ref<eng::Text> textBonusCoin_Claim, textBonusCoin_Claim_Ads;
  int switch_coinObject_Ads = 0;
  bool gotBonusCoins = false;
  eng::Ref<eng::Text> textBonusCoin_Ads_Ratio;
  int BonusCoin_Ads_Ratio = 2;
  int score = 0, bestScore = 0, stars = 0, stageLevel = 0, bestStageLevel = 0;
  int bonusCoins = 0;
  int gameMode = 0;
  bool sliderAnim = false, isExpAnimation = false;
  eng::Ref<eng::Text> levelupText;
  eng::Ref<eng::Slider> slideExpBar;
  eng::Ref<eng::Text> textLv;
  bool isShow = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- buttons ----
  void Button_ClickReplay() { RePlay(); }
  void Button_ClickHome() { Click_Home(); }
  void Click_Play();
  void Claim_bonusCoins();
  void Click_ClaimRewardAds();
  void ShowLeaderBoard_High_Scores();

  // ---- rank and leaderboard ----
  void CheckMyRank();
  static std::string AddOrdinal(int n);
  void Check_MyRank_Leaderboard_High_Scores();
  void ScoreLoaded(long long value);
  void RankLoaded(long long rank);
  void SubmitComplete(bool success);

  void UpdateGetCoins(int amount);
  void GetBonusCoins_Ads_Reward();
  void CompleteMethod(bool completed);
  void RePlay();
  void Click_Home();
  // The experience bar: adds to "PlayerExp", carrying a full bar into a level-up.
  void GetExp(float amount);
  void LevelUp();

 private:
  eng::Task ShowSequence();
  eng::Task ShowButtomHomeRestart();
  eng::Task ExpRoutine(float amount);
  // `prefix` by value: the coroutine reads it after its caller's temporaries are gone.
  eng::Task CountTo(eng::Text* text, int from, int to, std::string prefix);
  void PayBonus(int amount);
  void ShowLevelUp(int level);
  void StopAnimations();
  void LeaveTo(const std::string& scene);
  bool left_ = false;
};

#pragma once
// The holder of a scene's template popups, with the full-screen fader behind them and a cut-out
// frame that can be laid over a region of the screen.
#include <functional>
#include <string>

#include "engine/image.h"
#include "engine/math.h"
#include "ui/game_popup.h"

class GamePopupManager : public eng::Component {
 public:
  static GamePopupManager* Instance() { return instance_.get(); }

  GamePopupTemplate popup_coins_shop;
  GamePopupTemplate popup_boosters_shop;
  GamePopupTemplate popup_setting;
  GamePopupTemplate popup_gamePause;
  GamePopupTemplate popup_gameRestart;
  GamePopupTemplate popup_gameResult;
  GamePopupTemplate popup_gameContinue;
  GamePopupTemplate popup_rewardPopup;
  GamePopupTemplate popup_bonusSpin;
  GamePopupTemplate popup_dailyReward;
  bool noFade = false;
  bool halfFade = false;
  eng::Ref<eng::Image> fader;
  eng::Ref<eng::RectTransform> unmask;
  std::string lastPopup;

  // Shows the template held by the field of that name; an unknown name or an empty field is
  // logged and nothing opens.
  void Show(const std::string& menuName);
  GamePopupTemplate* Field(const std::string& menuName);

  void FadeIn();
  void FadeOut(const std::string& popupName, std::function<void()> callback);
  void FadeOut_Half(const std::string& popupName, std::function<void()> callback);
  void FadeOut_GameStart();
  void FadeOut_GameClose();
  void FadeIn_GameStart(const std::string& popupName, std::function<void()> callback);
  void FadeOut_TournamentStart();
  bool IsAnyPopupOpen() const;
  void SetUnMask(eng::Rect rect);
  void HideMask();
  void ShowDailyReward();

  // The manager's object with its fader and unmask, under `parent`, inactive so the caller can
  // fill the fields before activating it.
  static GamePopupManager* Build(eng::Transform* parent);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  void FadeTo(float alpha, float duration, bool activate, std::function<void()> done);
  void SyncFaderHits();
  static inline eng::Ref<GamePopupManager> instance_;
  EventToken showToken_ = 0;
  EventToken dateToken_ = 0;
};

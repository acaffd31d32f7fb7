/*
 * Builds three overlays out of engine widgets: a placeholder video, a leaderboard list and a
 * rating dialog. Open destroys the root a view may still hold, creates a new canvas and puts the
 * widgets under it, so Close and the destructor only have to destroy that root. Presses leave
 * through the functions given to Open, and no view closes itself on a press. InstallOverlayViews
 * hands the services a factory for each view, not a finished view.
 */
#include "platform/overlay_views.h"

#include <algorithm>
#include <string>

#include "engine/canvas.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/ui_builder.h"
#include "platform/rewarded_ads.h"

namespace platform {
namespace {

using eng::Color;
using eng::UIBuilder;
using eng::Vector2;

constexpr Color kBackdrop{0.f, 0.f, 0.f, 0.72f};
constexpr Color kVideo{0.07f, 0.08f, 0.12f, 1.f};
constexpr Color kPanel{0.97f, 0.96f, 0.93f, 1.f};
constexpr Color kInk{0.15f, 0.15f, 0.2f, 1.f};
constexpr Color kAccent{0.16f, 0.55f, 0.95f, 1.f};
constexpr Color kGold{1.f, 0.75f, 0.f, 1.f};

// A root canvas of its own above everything, kept across scene loads while it is up.
eng::GameObject* OverlayRoot(const std::string& name) {
  eng::GameObject* root = UIBuilder::CreateCanvas(name, kOverlaySortingOrder);
  eng::Object::DontDestroyOnLoad(root);
  return root;
}

// May be called with no root, and more than once: the reference is emptied after the destroy, so a
// Close followed by the destructor destroys the canvas only once.
void DestroyRoot(eng::Ref<eng::GameObject>& root) {
  if (root) eng::Object::Destroy(root.get());
  root.reset();
}

// Open creates the widgets once; Refresh then changes only the countdown, the status line and the
// bar. RewardedAds calls Refresh on each frame of the video, so nothing is rebuilt there.
class AdView : public IAdView {
 public:
  ~AdView() override { DestroyRoot(root_); }

  void Open(const AdViewState& state, Callbacks cb) override {
    DestroyRoot(root_);
    eng::GameObject* root = OverlayRoot("(Platform) RewardedVideo");
    root_ = root;
    eng::Transform* t = root->transform();
    // The whole screen is the video: a press on it is an ad click.
    UIBuilder::AddButton("Video", t, UIBuilder::Stretch(), eng::Sprite::Get("white"), kVideo, "", cb.click);
    UIBuilder::AddText("Title", t, UIBuilder::FromTopLeft(540, 260, 900, 100), "Rewarded video", 64, Color::white());
    countdown_ = UIBuilder::AddText("Countdown", t, UIBuilder::FromTopLeft(540, 900, 600, 260), "", 200, Color::white());
    status_ = UIBuilder::AddText("Status", t, UIBuilder::FromTopLeft(540, 1120, 960, 90), "", 44, Color::white());
    UIBuilder::AddImage("ProgressBar", t, UIBuilder::FromTopLeft(540, 1700, 900, 48), eng::Sprite::Get("bar_bg"));
    // The fill has the same rectangle as the bar behind it, so fillAmount alone decides how much
    // is covered: 0.25 covers 225 of the 900 units.
    eng::Image* fill =
        UIBuilder::AddImage("ProgressFill", t, UIBuilder::FromTopLeft(540, 1700, 900, 48), eng::Sprite::Get("bar_fill"), kAccent);
    fill->type = eng::Image::Type::Filled;
    fill->fillMethod = eng::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    bar_ = fill;
    UIBuilder::AddButton("Close", t, UIBuilder::FromTopLeft(990, 90, 120, 120), eng::Sprite::Get("close"), Color::white(),
                         "", cb.close);
    // The countdown and status were created with empty texts; this fills them at once instead of
    // waiting for the first frame of playback.
    Refresh(state);
  }

  void Refresh(const AdViewState& state) override {
    if (countdown_) countdown_->text = state.ended ? "" : std::to_string(state.countdown);
    if (status_) status_->text = state.ended ? "Reward earned: close to collect it" : "Closing now gives no reward";
    // Progress is limited to the range of the bar, so 1.2 would be drawn as a full bar and a
    // negative value as an empty one.
    if (bar_) bar_->fillAmount = std::clamp(state.progress, 0.f, 1.f);
  }

  void Close() override { DestroyRoot(root_); }

 private:
  eng::Ref<eng::GameObject> root_;
  eng::Ref<eng::Text> countdown_, status_;
  eng::Ref<eng::Image> bar_;
};

// Shows the boards as they were when Open was called; there is no refresh, so newer scores need
// another Open. The layout is one column driven by a running y that each heading, row and gap
// moves down.
class LeaderboardView : public ILeaderboardView {
 public:
  ~LeaderboardView() override { DestroyRoot(root_); }

  void Open(const std::vector<LeaderboardBoard>& boards, std::function<void()> close) override {
    DestroyRoot(root_);
    eng::GameObject* root = OverlayRoot("(Platform) Leaderboards");
    root_ = root;
    eng::Transform* t = root->transform();
    UIBuilder::AddImage("Backdrop", t, UIBuilder::Stretch(), eng::Sprite::Get("white"), kBackdrop);
    eng::Image* panel = UIBuilder::AddImage("Panel", t, UIBuilder::FromTopLeft(540, 960, 960, 1500),
                                            eng::Sprite::Get("rounded_panel"), kPanel);
    panel->type = eng::Image::Type::Sliced;
    UIBuilder::AddText("Title", t, UIBuilder::FromTopLeft(540, 300, 900, 90), "Leaderboards", 64, kInk);
    // The first heading sits at 410 and its rows start at 490. A board with eight rows takes 80 +
    // 8 * 64 + 30 = 622, so the second heading goes to 1032.
    float y = 410;
    constexpr int kRowsShown = 8;
    if (boards.empty())
      UIBuilder::AddText("Empty", t, UIBuilder::FromTopLeft(540, y + 40, 860, 70), "No scores yet", 44, kInk);
    // The limit is tested only before a heading, so a board that has been started gets all its
    // shown rows. With full boards the headings fall at 410 and 1032; the third would be at 1654
    // and is left out.
    for (size_t b = 0; b < boards.size() && y < 1500; ++b) {
      const auto& board = boards[b];
      std::string prefix = "Board" + std::to_string(b);
      UIBuilder::AddText(prefix + "_Name", t, UIBuilder::FromTopLeft(540, y, 860, 70), board.id, 48, kAccent);
      y += 80;
      if (board.rows.empty()) {
        UIBuilder::AddText(prefix + "_Empty", t, UIBuilder::FromTopLeft(540, y, 860, 60), "No scores yet", 40, kInk);
        y += 70;
      }
      for (size_t r = 0; r < board.rows.size() && static_cast<int>(r) < kRowsShown; ++r) {
        const auto& row = board.rows[r];
        // Widget names count from 0 within the board, while the visible rank comes from the row
        // itself. The first score of the first board is Board0_Row0_Score whatever its rank is.
        std::string name = prefix + "_Row" + std::to_string(r);
        Color ink = row.isPlayer ? kGold : kInk;
        UIBuilder::AddText(name + "_Rank", t, UIBuilder::FromTopLeft(170, y, 140, 60), "#" + std::to_string(row.rank), 40,
                           ink, eng::TextAnchor::MiddleLeft);
        UIBuilder::AddText(name + "_Name", t, UIBuilder::FromTopLeft(520, y, 520, 60), row.name, 40, ink,
                           eng::TextAnchor::MiddleLeft);
        UIBuilder::AddText(name + "_Score", t, UIBuilder::FromTopLeft(880, y, 220, 60), std::to_string(row.score), 40, ink,
                           eng::TextAnchor::MiddleRight);
        y += 64;
      }
      y += 30;
    }
    // The button owns the caller's function from here on. A press only calls it, and the canvas
    // stays up until the owner calls Close or destroys the view.
    UIBuilder::AddButton("Close", t, UIBuilder::FromTopLeft(540, 1600, 420, 130), eng::Sprite::Get("button"), kAccent,
                         "Close", std::move(close));
  }

  void Close() override { DestroyRoot(root_); }

 private:
  eng::Ref<eng::GameObject> root_;
};

// Reports the pressed choice and stays on screen. RatingPrompt closes it later from the frame
// loop, so the canvas is not destroyed while one of its own buttons is still handling the press.
class RatingView : public IRatingView {
 public:
  ~RatingView() override { DestroyRoot(root_); }

  void Open(std::function<void(RatePopupResult)> answer) override {
    DestroyRoot(root_);
    eng::GameObject* root = OverlayRoot("(Platform) RatePrompt");
    root_ = root;
    eng::Transform* t = root->transform();
    UIBuilder::AddImage("Backdrop", t, UIBuilder::Stretch(), eng::Sprite::Get("white"), kBackdrop);
    eng::Image* panel = UIBuilder::AddImage("Panel", t, UIBuilder::FromTopLeft(540, 960, 900, 760),
                                            eng::Sprite::Get("rounded_panel"), kPanel);
    panel->type = eng::Image::Type::Sliced;
    UIBuilder::AddText("Question", t, UIBuilder::FromTopLeft(540, 740, 800, 200), "Enjoying the game?\nPlease rate it!", 56,
                       kInk);
    struct Choice {
      const char* name;
      const char* label;
      RatePopupResult result;
      float y;
    };
    // The buttons are 140 apart and 112 high, which leaves 28 between neighbours. A further choice
    // needs its own y and room in the panel.
    for (const Choice& c : {Choice{"Rate", "Rate", RatePopupResult::Rated, 930},
                            Choice{"NotNow", "Not now", RatePopupResult::NotNow, 1070},
                            Choice{"Never", "Never", RatePopupResult::Never, 1210}}) {
      // The result is copied because c refers to a temporary list that ends with the loop, while
      // the button's function lives on. Each button also gets its own copy of answer for the same
      // reason.
      RatePopupResult r = c.result;
      UIBuilder::AddButton(c.name, t, UIBuilder::FromTopLeft(540, c.y, 560, 112), eng::Sprite::Get("button"),
                           r == RatePopupResult::Rated ? kAccent : Color{0.55f, 0.57f, 0.62f, 1.f}, c.label,
                           [answer, r] { answer(r); });
    }
  }

  void Close() override { DestroyRoot(root_); }

 private:
  eng::Ref<eng::GameObject> root_;
};

}  // namespace

std::unique_ptr<IAdView> MakeAdView() { return std::make_unique<AdView>(); }
std::unique_ptr<ILeaderboardView> MakeLeaderboardView() { return std::make_unique<LeaderboardView>(); }
std::unique_ptr<IRatingView> MakeRatingView() { return std::make_unique<RatingView>(); }

// Nothing is drawn here. RewardedAds and RatingPrompt call their factory at each show, so a new
// factory affects the next show and not a screen that is already up.
void InstallOverlayViews() {
  RewardedAds::SetViewFactory(MakeAdView);
  GameServices::SetViewFactory(MakeLeaderboardView);
  RatingPrompt::SetViewFactory(MakeRatingView);
}

}  // namespace platform

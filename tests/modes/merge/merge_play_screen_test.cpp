// The merge board in the real play scene, HUD and all: what the player sees of the piece.
#include "engine/scene_manager.h"
#include "merge_board_fixture.h"
#include "platform/localization.h"
#include "support/covered_texts.h"
#include "ui/common_ui.h"

namespace {

// These tests load the real play scene, let its own HUD draw, and then measure what ends up on the
// canvas. An opening helper must run first in each test, because it fills `board` and `ui`, which
// the measurements read. One test compares the piece's numbers with whatever is drawn later. The
// other compares the caption's letters with the pill and the icon around them.
class MergePlayScreen : public MergeBoardTest {
 protected:
  void OpenClassic() {
    OpenClassicAtTapToPlay();
    ui->Close_ScreenTapToPlay();
    Frame();
  }
  void OpenClassicAtTapToPlay() {
    RegisterCommonUIPrefab();
    eng::SceneManager::Register("2_Home", [] {});
    BoardScreens::Slot::Uninstall(&screens);
    RegisterPlayScene();
    App()->game_mode = 0;
    PlayManager::Instance();
    eng::SceneManager::LoadScene("3_Play");
    Frame();
    board = dynamic_cast<GameController_Merged*>(BaseGameController::Current());
    ASSERT_NE(board, nullptr);
    // The board exists only once the scene has run a frame, so the scripted draws can take over no
    // earlier than here.
    board->SetRandomSource(&random);
    Frame();
    ui = eng::Object::FindObjectOfType<CtrUI>();
    ASSERT_NE(ui, nullptr);
    Seconds(0.6f);
  }

  // The piece's numbers that something drawn after them hides.
  std::vector<std::string> HiddenPieceNumbers() const {
    // Relies on the child order of the canvas being the draw order: a graphic later in `all` is
    // painted over an earlier one. A 2 beneath a later panel named X is reported as "2 under X".
    std::vector<std::string> out;
    const eng::GameObject* canvas = eng::GameObject::Find("Canvas");
    // A missing canvas returns an entry rather than an empty list, which would pass as "nothing
    // hidden".
    if (!canvas) return {"no canvas"};
    const std::vector<eng::Graphic*> all = canvas->GetComponentsInChildren<eng::Graphic>();
    const eng::Transform* holder = board->nextBrickController->transform();
    for (size_t i = 0; i < all.size(); ++i) {
      const auto* number = dynamic_cast<const eng::Text*>(all[i]);
      if (!number || number->text.empty() || !covered_texts::Drawn(number) ||
          !covered_texts::Related(number->transform(), holder))
        continue;
      const covered_texts::Box letters = covered_texts::LetterBox(number);
      for (size_t j = i + 1; j < all.size(); ++j) {
        const eng::Graphic* over = all[j];
        // The piece's own graphics are skipped, since a brick may overlap its neighbour without
        // hiding it from the player.
        if (!covered_texts::Drawn(over) || covered_texts::Related(over->transform(), holder)) continue;
        if (letters.Crosses(covered_texts::WorldBox(over->rectTransform(), over->rectTransform()->rect()), 2.f))
          out.push_back(number->text + " under " + over->gameObject()->name);
      }
    }
    return out;
  }

  CtrUI* ui = nullptr;
};

// A pair turned upright at rest reaches down to the booster tray; both its numbers stay in sight.
TEST_F(MergePlayScreen, ATurnedPairRestingOverTheBoosterTrayStaysInSight) {
  SaveBoard("Merged_Classic", {". . . . .", ". . . . .", ". . . . .", ". . . . .", "1 . . . ."}, {2, 3});
  random.Push(1);
  random.Push(2);
  OpenClassic();
  ASSERT_TRUE(ui->Boosters_Panel->activeInHierarchy());
  ASSERT_EQ(PieceOnScreen(), (std::vector<int>{2, 3}));
  EXPECT_EQ(HiddenPieceNumbers(), std::vector<std::string>{});

  const eng::Vector2 home = PieceHome();
  // Press and release at one point, a frame apart, make a tap rather than a drag.
  eng::Input::InjectPointerDown(home);
  Frame();
  eng::Input::InjectPointerUp(home);
  Frame();
  Seconds(0.4f);  // the quarter turn
  // Without this check a tap that did nothing would leave the second look repeating the first.
  ASSERT_NE(board->nextBrickController->transform()->localRotation(), 0.f) << "the tap turned the pair";
  EXPECT_EQ(HiddenPieceNumbers(), std::vector<std::string>{});
}

// "Tap to play" in every language: the caption stays on its pill and clear of the play icon.
TEST_F(MergePlayScreen, TheTapToPlayCaptionFitsBesideItsIconInEveryLanguage) {
  OpenClassicAtTapToPlay();
  ASSERT_TRUE(ui->ScreenTapToPlay->activeInHierarchy());
  eng::Transform* pill = ui->ScreenTapToPlay->transform()->Find("Pill/Face");
  ASSERT_NE(pill, nullptr);
  eng::Transform* icon = pill->Find("Play");
  eng::Transform* caption = pill->Find("Text");
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(caption, nullptr);
  for (platform::Language language : platform::Localization::SupportedLanguages()) {
    platform::Localization::SetCurrentLanguage(language);
    Frame();
    eng::Text* text = caption->GetComponent<eng::Text>();
    SCOPED_TRACE(text->text);
    ASSERT_FALSE(text->text.empty());
    eng::Vector2 p[4], i[4], c[4];
    pill->gameObject()->rectTransform()->GetWorldCorners(p);
    icon->gameObject()->rectTransform()->GetWorldCorners(i);
    caption->gameObject()->rectTransform()->GetWorldCorners(c);
    // Layout width is in the text's local units and the corners are in world units. A rect 200
    // wide that spans 100 in the world gives 0.5, so a line of 120 covers 60. The letters are
    // measured, not the rect, because text can be wider or narrower than its box.
    const float scale = (c[2].x - c[0].x) / caption->gameObject()->rectTransform()->rect().width;
    const float letters = text->CurrentLayout()->width * scale, centre = (c[0].x + c[2].x) / 2;
    EXPECT_GE(centre - letters / 2, i[2].x - 0.5f) << "runs under the play icon";
    EXPECT_LE(centre + letters / 2, p[2].x + 0.5f) << "runs off the pill";
  }
}

}  // namespace

// Scripted flows played in a child process that is killed as it is about to make its Nth store
// commit, for N = 1, 2, ...: what the store holds afterwards must open, hold every coin, booster,
// star and claim either fully before or fully after its event, hold no half-merged board, and
// start the game, which pays a claim left open exactly once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/data.h"
#include "app/game_scenes.h"
#include "core/game_manager.h"
#include "core/last_chance_claim.h"
#include "core/pending_claim.h"
#include "board/game_selector.h"
#include "board/game_state_2048_bricks.h"
#include "core/pref_keys.h"
#include "core/play_manager.h"
#include "core/user_progress.h"
#include "engine/audio.h"
#include "engine/date_time.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "home/ctr_home.h"
#include "home/lists/level_map_grid.h"
#include "home/profile/avatar_carousel.h"
#include "engine/event_system.h"
#include "board/game_starter.h"
#include "modes/get11/game_controller_get11.h"
#include "modes/block1010/game_controller_1010.h"
#include "modes/merge/game_controller_merged.h"
#include "modes/rings/game_controller_rings.h"
#include "platform/platform.h"
#include "play/game_complete_rules.h"
#include "play/play_scene.h"
#include "store/store_screen.h"
#include "support/temp_dir.h"

// the store's kill lever is built into developer builds only
#ifdef MERGEBOARD_DEVELOPER

namespace fs = std::filesystem;
using P = eng::PlayerPrefs;

namespace {

// The step that Frame and Seconds hand to the engine. With a fixed step a flow takes the same
// number of frames on a slow machine as on a fast one, which the repeated runs need: commit N has
// to be the same event each time.
constexpr float kDt = 1.f / 60.f;

// The game as the executable runs it, played by taps and drags through the input system.
class Player {
 public:
  // The platform layer, prefab registry, progress and input are process-wide, so they are reset
  // before the engine is built. The scenes have to be registered before the splash scene can be
  // loaded by its name.
  Player() {
    platform::ResetAll();
    eng::PrefabRegistry::Clear();
    UserProgress::ResetCurrent();
    eng::Input::Reset();
    engine_ = std::make_unique<eng::Engine>();
    RegisterGameScenes();
    eng::SceneManager::LoadScene(Data::scene_splash);
    Frame();
  }
  // The engine goes before the progress and the prefabs are reset, so that whatever its teardown
  // reaches still finds them in place.
  ~Player() {
    platform::ResetAll();
    engine_.reset();
    UserProgress::ResetCurrent();
    eng::PrefabRegistry::Clear();
  }

  void Frame(int n = 1) { engine_->StepFrames(n, kDt); }
  void Seconds(float s) { engine_->StepSeconds(s, kDt); }
  // Asks before each frame and once more after the last one, so a condition that already holds
  // costs no frame. The time is simulated, not real: 8 seconds are about 480 steps of 1/60.
  bool Until(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  static std::string Scene() { return eng::SceneManager::GetActiveSceneName(); }
  // An object that exists but is inactive, itself or through a parent, counts as not shown, and so
  // does a name that is not found.
  static bool Shown(const char* name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  // The centre of a board's cell, in canvas units.
  static eng::Vector2 CellOf(const BaseGameController* b, Vector2Int cell) {
    // corners[0] is the outer corner of cell (0, 0), and the added half leads to the middle of a
    // cell: with bricks 100 wide, x = 2 lies 250 from that corner. The sum is made in world units,
    // the unit of both the corners and the brick size, and converted only at the end.
    eng::Vector2 corners[4];
    b->fieldTransform->GetWorldCorners(corners);
    const eng::Vector2 size = b->GetWorldBrickSize();
    return eng::Input::ScreenToCanvas({corners[0].x + size.x * (cell.x + 0.5f), corners[0].y + size.y * (cell.y + 0.5f)});
  }
  // From the home screen's `button` into the board that `entered` finds, past its tap-to-play
  // screen until `ready` says it takes a move; the failures name the button and the board.
  bool EnterBoard(const std::string& button, const std::string& buttonWhat, const std::function<bool()>& entered,
                  const std::function<bool()>& ready, const std::string& boardWhat, const std::string& takesNo) {
    // The button must be shown on the home scene and not merely exist. The wait is long because it
    // begins right after the splash scene was loaded, so it covers the whole start-up.
    if (!Until([&] { return Scene() == Data::scene_home && Shown(button.c_str()); }, 25.f))
      return Failed("no " + buttonWhat + " at home, scene " + Scene());
    Seconds(1.f);
    Tap(button);
    if (!Until(entered, 8.f)) return Failed("no " + boardWhat + " board, scene " + Scene());
    // Each round asks `ready` before it taps, because a tap on a board that already takes moves
    // could be a move itself, as on the tap-to-merge board. It is asked again after the tap so
    // that no further frame passes once the board is ready.
    const bool done = Until([&] {
      if (ready()) return true;
      TapAt({540, 1040});  // the tap-to-play screen
      return ready();
    }, 10.f);
    return done || Failed("the " + boardWhat + " board takes no " + takesNo);
  }
  // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle of the rectangle
  // wherever its pivot is.
  static eng::Vector2 Centre(eng::GameObject* go) {
    eng::Vector2 corners[4];
    go->rectTransform()->GetWorldCorners(corners);
    return eng::Input::ScreenToCanvas((corners[0] + corners[2]) * 0.5f);
  }
  // False means only that no object of this name was found. True says nothing about what the tap
  // did, so flows go on to wait for the screen or state that should follow.
  bool Tap(const std::string& name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    if (!go) return false;
    TapAt(Centre(go));
    return true;
  }
  // Steps frames until the queued press and release have been played, then one more, so that the
  // game has reacted to the release before the caller looks at it.
  void TapAt(eng::Vector2 canvasPoint) {
    eng::Input::QueueTap(canvasPoint);
    while (!eng::Input::QueueIdle()) Frame();
    Frame();
  }

  static GameController_Merged* Board() { return GameController_Merged::instance(); }
  // Used both to see that a board has started and that a move has settled. The null test comes
  // first because there is no board until its scene is up, and an empty next piece means that
  // there is nothing to drag yet.
  static bool Ready() {
    const GameController_Merged* b = Board();
    return b && !b->IsPlayingBack() && !b->isTapToPlay && !b->isLevelComplete && !b->isUsingBooster &&
           !b->Board().nextBricks.empty();
  }
  eng::Vector2 CellCentre(Vector2Int cell) const { return CellOf(Board(), cell); }
  // A single-brick piece dragged onto `cell` as a finger would, nudged until it sits over it.
  void DropOn(Vector2Int cell) {
    // Uses the board and its waiting piece unchecked, so Ready must hold before the call. The
    // gesture is press, short move, long move, correction and release, with frames between them so
    // that the game sees each as a separate event.
    GameController_Merged* b = Board();
    eng::Vector2 target = CellCentre(cell);
    // A dragged piece is held apart from the finger by verticalOffset, so the finger has to aim
    // that far off the cell for the piece to cover it.
    target.y += b->nextBrickController->verticalOffset;
    const eng::Vector2 home = eng::Input::ScreenToCanvas(b->nextBrickController->transform()->position());
    eng::Input::InjectPointerDown(home);
    Frame();
    // A short first move gets the drag going before the finger makes its way to the target.
    eng::Input::InjectPointerMove({home.x + 30, home.y - 30});
    Frame();
    eng::Input::InjectPointerMove(target);
    Seconds(0.15f);
    // Once the piece has followed the finger, what is still missing between the cell and its first
    // brick is added to the finger's position. A brick resting 12 units right of the cell moves
    // the finger 12 to the left. A piece without bricks keeps the first target.
    if (const Brick* first = b->nextBrickController->bricks.empty() ? nullptr : b->nextBrickController->bricks[0].get()) {
      target = target + (CellCentre(cell) - eng::Input::ScreenToCanvas(first->transform()->position()));
      eng::Input::InjectPointerMove(target);
      Seconds(0.15f);
    }
    eng::Input::InjectPointerUp(target);
    Frame();
  }
  // The 1010 board: chosen in the carousel, started from the home screen's Classic button.
  static GameController1010* Board1010() { return GameController1010::instance(); }
  // TakesDrops is not enough by itself: the tap-to-play screen and a chosen booster are asked for
  // separately, since with either of them up a drag would not be an ordinary move.
  static bool Ready1010() {
    const GameController1010* b = Board1010();
    return b && b->TakesDrops() && !b->isTapToPlay && !b->isUsingBooster;
  }
  // The same Classic button opens whichever board is chosen in the carousel, so the name of the
  // controller's object confirms that the seeded choice took effect and that this is the Classic
  // game of that board.
  bool Play1010() {
    return EnterBoard(
        "Btn_Play_Classic", "Classic button", [] { return Board1010() && Board1010()->gameObject()->name == "Block1010_Classic"; }, [] { return Ready1010(); }, "1010", "figure");
  }
  // Slot `slot`'s figure dragged by a finger so that its lowest-left brick lands on `cell`.
  void DragFigure(int slot, Vector2Int cell) {
    // `slot` is used as an index without a check and must name an existing figure. Unlike DropOn,
    // this makes no correction after the long move: verticalOffset alone has to bring the figure
    // over the cell.
    GameController1010* b = Board1010();
    FigureController* figure = b->figureControllers[static_cast<std::size_t>(slot)].get();
    eng::Vector2 target = CellOf(b, cell);
    target.y += figure->verticalOffset;
    const eng::Vector2 home = eng::Input::ScreenToCanvas(figure->transform()->position());
    eng::Input::InjectPointerDown(home);
    Frame();
    eng::Input::InjectPointerMove({home.x + 20, home.y - 30});
    Frame();
    eng::Input::InjectPointerMove(target);
    Seconds(0.2f);
    eng::Input::InjectPointerUp(target);
    Frame();
  }
  // From the home screen into a Classic game that takes pieces.
  bool PlayClassic() {
    return EnterBoard(
        "Btn_Play_Classic", "Classic button", [] { return Board() && Board()->gameObject()->name == "Merged_Classic"; }, [] { return Ready(); }, "Classic", "piece");
  }
  // From the home screen into the board a home button opens, past its tap-to-play screen.
  bool PlayFromHome(const std::string& button, const std::string& boardName) {
    // The Daily and Journey boards are both a GameController_Merged, so only the name of the
    // object tells which one has opened. The button's name also serves as its description in a
    // failure.
    return EnterBoard(
        button, button, [&] { return Board() && Board()->gameObject()->name == boardName; }, [] { return Ready(); },
        boardName, "piece");
  }
  // A piece of one `number` dropped where two of it lie side by side on an empty run of three
  // cells: the merge makes number + 1.
  bool MergeIntoStar(int number) {
    // Two bricks are put straight on the board and only the third is dropped by the finger, so the
    // merge still goes through the game's own handling of a move. True means that the piece was
    // dropped, not that the merge paid, which the caller must wait for.
    GameController_Merged* b = Board();
    const Grid<int>& f = b->Board().field;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x + 2 < f.width; ++x) {
        // The loop keeps x + 2 below the width, so on a board 5 wide x runs from 0 to 2. All three
        // cells have to be empty, as the third one takes the dropped piece.
        if (f[{x, y}] || f[{x + 1, y}] || f[{x + 2, y}]) continue;
        b->SpawnBrick({x, y}, number);
        b->SpawnBrick({x + 1, y}, number);
        // The piece that was waiting is replaced by a single brick of the same number, so the drop
        // completes the group of three whatever the game had dealt.
        const std::vector<int> piece{number};
        b->SpawnNextBricks(&piece);
        Seconds(0.3f);
        DropOn({x + 2, y});
        return true;
      }
    return Failed("no empty run of three cells");
  }
  // The tap-to-merge board, once the carousel has made it the home screen's board.
  static GameController_Get11* Get11() { return GameController_Get11::instance(); }
  static bool Get11Ready() {
    const GameController_Get11* b = Get11();
    // started (its board dealt or resumed), at rest, and past the tap-to-play screen
    return b && b->gameState && !b->field.cells.empty() && b->field.cells.front() && !b->IsBusy() && !b->isTapToPlay;
  }
  eng::Vector2 Get11Cell(Vector2Int cell) const { return CellOf(Get11(), cell); }
  bool PlayGet11Classic() {
    return EnterBoard(
        "Btn_Play_Classic", "Classic button", [] { return Get11() && Get11()->gameObject()->name == "Get11_Classic"; }, [] { return Get11Ready(); }, "tap-to-merge", "tap");
  }
  // The rings board, once the carousel has made it the home screen's board.
  static GameController_Rings* Rings() { return dynamic_cast<GameController_Rings*>(BaseGameController::Current()); }
  // Rings gives null while the current board is of another kind, so this stays false until the
  // rings board is up. nextRing is part of the condition because DropRingOn uses it without
  // asking.
  static bool RingsReady() {
    const GameController_Rings* b = Rings();
    return b && b->gameState && !b->isAnimating && !b->isTapToPlay && b->nextRing;
  }
  eng::Vector2 RingsCell(Vector2Int cell) const { return CellOf(Rings(), cell); }
  bool PlayRingsClassic() {
    return EnterBoard(
        "Btn_Play_Classic", "Classic button", [] { return Rings() && Rings()->gameObject()->name == "Rings_Classic"; }, [] { return RingsReady(); }, "rings", "piece");
  }
  // The ring piece dragged onto `cell` as a finger would.
  void DropRingOn(Vector2Int cell) {
    // The gesture of DropOn without its correcting second move. RingsReady has to hold first,
    // since both the board and its waiting piece are used unchecked.
    GameController_Rings* b = Rings();
    eng::Vector2 target = RingsCell(cell);
    target.y += b->nextRing->verticalOffset;
    const eng::Vector2 home = eng::Input::ScreenToCanvas(b->nextRing->transform()->position());
    eng::Input::InjectPointerDown(home);
    Frame();
    eng::Input::InjectPointerMove({home.x + 30, home.y - 30});
    Frame();
    eng::Input::InjectPointerMove(target);
    Seconds(0.15f);
    eng::Input::InjectPointerUp(target);
    Frame();
  }
  // What a failed flow was waiting for, for the test's output.
  static bool Failed(const std::string& why) {
    // Returns false so that a caller can give the reason and fail in one return statement. The
    // text goes to stderr because this runs in a child process, whose test failures would not
    // reach the parent.
    std::fprintf(stderr, "flow: %s\n", why.c_str());
    return false;
  }

 private:
  // A pointer, so that the constructor can reset the process-wide state before the engine is built
  // and the destructor can end the engine before the rest is cleared.
  std::unique_ptr<eng::Engine> engine_;
};

// What a check reads back from a store.
struct Saved {
  // When this is false the fields below the log hold only their defaults, because ReadStore
  // returns early. Run therefore asserts it before any check looks at a killed store.
  bool opened = false;
  // What the store logged while it was opened, followed by a line for each value that could not be
  // parsed. Run searches it for "corrupt" and for "does not read".
  std::string log;
  UserProgress::Record progress;
  bool consent = false;
  // Empty both when the key is missing and when its text does not parse; only the log tells the
  // two apart. The same goes for the other boards.
  std::optional<GameState> classic;
  std::optional<GameState> block1010;  // the 1010 Classic board
  std::optional<GameState> get11;  // the tap-to-merge board's Classic game
  std::optional<GameStateRings> rings;  // the rings board's Classic game
  std::optional<GameState> bricks;  // the falling-bricks board of the carousel
  std::optional<LastChanceClaim::Claim> lastChance;
  std::optional<PendingClaim::Claim> claim;
  // A key that the store lacks reads as 0, so a mark that was never set and one set to 0 look
  // alike. Only the flow's intKeys are here, and `at` throws for others.
  std::map<std::string, int> ints;  // the few keys a flow asks for

  // A booster may be paid from the player's stock or from the counts a game keeps for itself, so
  // the booster checks use this together with GameItems.
  int Stocks() const { return progress.booster_1 + progress.booster_2 + progress.booster_3; }
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: "Rings_ClassicBooster_Undo" counts for "Rings_Classic".
  int GameItems(const std::string& gameId) const {
    return static_cast<int>(std::count_if(progress.purchasedItems.begin(), progress.purchasedItems.end(),
                                          [&](const std::string& i) { return i.rfind(gameId, 0) == 0; }));
  }
};

// Three or more equal regular numbers side by side: a merge saved half way.
std::string HalfMerged(const GameState& s, int width, int height) {
  // Flood fill over the four direct neighbours, giving "" for a sound board. The field is stored
  // column by column, so the index is x * height + y: on a 5 x 5 board index 7 is x 1, y 2, and
  // its neighbours are 12, 2, 8 and 6.
  const std::vector<int>& f = s.field;
  // Comes before any cell is looked at, because the neighbour arithmetic relies on the field
  // having exactly width * height entries.
  if (static_cast<int>(f.size()) != width * height) return "a board of " + std::to_string(f.size()) + " cells";
  std::vector<int> seen(f.size(), 0);
  for (int start = 0; start < static_cast<int>(f.size()); ++start) {
    const int n = f[start];
    // Only 1 to 6 are looked at. A 0 is an empty cell, and bricks of 7 and above are left out, so
    // a group of those is not reported.
    if (n <= 0 || n >= 7 || seen[start]) continue;
    std::vector<int> frontier{start};
    seen[start] = 1;
    int group = 0;
    while (!frontier.empty()) {
      const int c = frontier.back();
      frontier.pop_back();
      ++group;
      const int x = c / height, y = c % height;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const int i = nx * height + ny;
        // A cell is marked when it is put in the frontier, not when it is taken out; otherwise a
        // cell with two neighbours in the group could be counted twice and make a pair look like
        // three.
        if (!seen[i] && f[i] == n) seen[i] = 1, frontier.push_back(i);
      }
    }
    // Two equal neighbours are normal on a resting board. From three on the game would have merged
    // them, so such a group means that a merge was saved before it was finished.
    if (group >= 3) return std::to_string(group) + " bricks of " + std::to_string(n) + " left side by side";
  }
  return "";
}

// Opens the store in the test's own process, copies out what the checks need and closes it again,
// so that the file is free for the next copy and the next child. The result holds no link to the
// open store.
Saved ReadStore(const fs::path& file, const std::vector<std::string>& intKeys) {
  Saved s;
  eng::Debug::BeginCapture();
  // The log is captured only around the opening, so messages about a damaged file become part of
  // the result instead of just being printed.
  s.opened = P::Open(file.string());
  for (auto& [level, line] : eng::Debug::EndCapture()) s.log += line + "\n";
  if (!s.opened) return s;
  // A missing record is a sound state and leaves the default one, with no coins and no boosters.
  // Only a record that is there and fails to parse is logged.
  if (P::HasKey(UserProgress::kKey) && !eng::Json::FromString(P::GetString(UserProgress::kKey), s.progress))
    s.log += "UserProgress does not read\n";
  // Asks whether the key exists, whatever its value, because the check of the first run needs to
  // know only if the question was answered.
  s.consent = P::HasKey("consentVerified");
  if (P::HasKey("Merged_Classic")) {
    // Parsed into a local first, so that text which fails half way leaves the optional empty and
    // not partly filled. The boards below follow the same pattern.
    GameState g;
    if (eng::Json::FromString(P::GetString("Merged_Classic"), g)) s.classic = g;
    else s.log += "the Classic board does not read\n";
  }
  if (P::HasKey("Get11_Classic")) {
    GameState g;
    if (eng::Json::FromString(P::GetString("Get11_Classic"), g)) s.get11 = g;
    else s.log += "the tap-to-merge board does not read\n";
  }
  if (P::HasKey("Rings_Classic")) {
    GameStateRings g;
    if (eng::Json::FromString(P::GetString("Rings_Classic"), g)) s.rings = g;
    else s.log += "the rings board does not read\n";
  }
  if (P::HasKey("Block1010_Classic")) {
    GameState g;
    if (eng::Json::FromString(P::GetString("Block1010_Classic"), g)) s.block1010 = g;
    else s.log += "the 1010 board does not read\n";
  }
  if (P::HasKey("Bricks2048")) {
    GameState g;
    if (eng::Json::FromString(P::GetString("Bricks2048"), g)) s.bricks = g;
    else s.log += "the falling-bricks board does not read\n";
  }
  // Both claims are looked up while the store is still open, so these lines have to stay ahead of
  // Close.
  s.lastChance = LastChanceClaim::Current();
  s.claim = PendingClaim::Current();
  for (const std::string& k : intKeys) s.ints[k] = P::GetInt(k, 0);
  P::Close();
  return s;
}

// One scripted scenario for Run. `seed`, `setup` and `afterStart` may be null and are then
// skipped, while `play` and `check` are called without a test. `play` has to make the same commits
// in the same order each time, because a cut is given only by the number of its commit.
struct Flow {
  const char* name;
  // Store keys written before the flow (and before its setup).
  std::function<void()> seed;
  // Played once, uncut, before the flow: the store it leaves is where every run starts.
  std::function<bool(Player&)> setup;
  // The flow; `note` writes a line the checks can read (not a store write).
  std::function<bool(Player&, const std::function<void(const std::string&)>& note)> play;
  // Keys that ReadStore copies into Saved::ints. A check that reads a key not listed here gets an
  // exception from `at`, not a 0.
  std::vector<std::string> intKeys;
  // "" when `now` is a sound state between `base` (before the flow) and `end` (the uncut run's
  // result); `notes` are what the run wrote before it was killed.
  std::function<std::string(const Saved& base, const Saved& end, const Saved& now, const std::string& notes)> check;
  // The same after the game has started once on the store.
  std::function<std::string(const Saved& base, const Saved& end, const Saved& now, const Saved& started)> afterStart;
};

// The parameter is an index into a table of flows. The game runs only in forked children, so a
// kill ends the game and leaves the test process alive to read the store it left behind.
class KillAtEachCommit : public ::testing::TestWithParam<int> {
 protected:
  // Set in the parent before any fork, so that the children inherit the drivers and need neither a
  // screen nor a sound device.
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  fs::path Store() const { return dir / "data" / "prefs.db"; }

  // Runs body in a child process on the store; the child is killed at its `killAt`th commit
  // (0: never). Returns the wait status.
  int InChild(long long killAt, const std::function<bool(Player&)>& body) {
    // The child starts with a copy of the parent's memory, so `body` can use what it captured by
    // reference. Nothing it changes in memory comes back, though: results reach the parent only
    // through files in `dir` and through the exit status.
    const pid_t pid = fork();
    if (pid == 0) {
      eng::Debug::SetMinLevel(eng::LogLevel::Error);
      // Each later step is skipped once one has failed, and `body` then never runs, so a broken
      // set-up ends in the failure status and not in a half-working game.
      bool ok = eng::Paths::SetDataDir(dir / "data");
      eng::Settings::Reset();
      ok = ok && P::Open(Store().string());
      // Armed before the Player exists, so that commits made during the game's start-up are
      // counted and cut as well as those of the flow itself.
      P::KillAtCommit(killAt);
      // The difference to 1 January 1970 turns DateTime's own count into one from that day. A
      // fixed start keeps the dated keys the flows look for, such as DailyChallenge_20260316, the
      // same whenever the tests are run.
      eng::Clock::SetFake(eng::DateTime(2026, 3, 16, 10, 0, 0).Millis() - eng::DateTime(1970, 1, 1).Millis(), 60);
      eng::Audio::Init(true);
      ok = ok && eng::Display::Init(true);
      // With a fixed seed each run deals the same pieces and prizes, so commit N of a cut run
      // falls on the same event as in the uncut one.
      eng::Random::Seed(11);
      if (ok) {
        // The block ends the Player before the store is closed, so that its teardown still has an
        // open store.
        Player player;
        ok = body(player);
      }
      P::Close();
      // _exit flushes no stream, so pending output is written out first. It is used in place of
      // exit because the child is a copy of the test process and must not run that process's exit
      // handlers.
      std::fflush(nullptr);
      // Status 3 marks a flow that failed by itself. A run that was cut ends by a signal instead,
      // so Run can tell the two apart.
      _exit(ok ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  // Copies only the main file, so `from` must have been closed with nothing left in its log. The
  // old -wal and -shm files, which SQLite keeps beside a database, have to go: left from a killed
  // run, they would be read together with the fresh copy. copy_file refuses an existing target by
  // default, hence the first remove.
  static void Copy(const fs::path& from, const fs::path& to) {
    fs::remove(to);
    fs::remove(to.string() + "-wal");
    fs::remove(to.string() + "-shm");
    fs::copy_file(from, to);
  }
  // A file that does not exist reads as an empty string, which is how the notes look when a run
  // was cut before it got to write any.
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Prepares a store and keeps it as base.db, plays the flow uncut to count its commits, then
  // starts again from base.db once per commit with the child killed there. Steps that the rest
  // depends on are asserted and end the whole run; a failed check on one cut is only expected, so
  // the later cuts are still tried.
  void Run(const Flow& flow) {
    fs::create_directories(dir / "data");
    ASSERT_TRUE(P::Open(Store().string()));
    if (flow.seed) flow.seed();
    P::Close();
    // The setup plays in a child of its own without a cut, so its commits belong to the base and
    // are not part of the count. A wait status of 0 means a normal exit with code 0.
    if (flow.setup) {
      ASSERT_EQ(InChild(0, flow.setup), 0) << flow.name << ": the setup did not finish";
    }
    const fs::path base = dir / "base.db";
    Copy(Store(), base);
    const Saved before = ReadStore(base, flow.intKeys);

    // the uncut run: how many commits the flow makes, and where it ends
    const fs::path notes = dir / "notes.txt";
    long long total = 0;
    // Runs inside the child, where `notes` and `dir` are copies of the parent's paths. The same
    // function serves the uncut run and the cut ones, which keeps their commits alike.
    auto play = [&](Player& p) {
      std::ofstream out(notes, std::ios::trunc);
      // Each note is flushed at once, because a killed child never writes out what is still in its
      // buffer, and the checks need the notes made before the cut.
      const bool ok = flow.play(p, [&](const std::string& line) { out << line << "\n" << std::flush; });
      // The count goes through a file since the child's memory is lost to the parent. It is taken
      // while the Player still lives, so commits made by its teardown are not part of the total. A
      // cut run does not get this far.
      std::ofstream(dir / "count.txt") << P::CommitCount();
      return ok;
    };
    ASSERT_EQ(InChild(0, play), 0) << flow.name << ": the flow did not finish uncut";
    total = std::atoll(Slurp(dir / "count.txt").c_str());
    // Without a commit the loop below would run zero times and the test would pass having tried
    // nothing.
    ASSERT_GT(total, 0);
    const Saved end = ReadStore(Store(), flow.intKeys);
    // The uncut result is passed as both `end` and `now`. The check thus proves first that the
    // flow really bought, won or claimed something, since otherwise the cut runs would be compared
    // with a flow that did nothing.
    ASSERT_EQ(flow.check(before, end, end, Slurp(notes)), "") << flow.name << ": the uncut run";

    int killed = 0;
    for (long long n = 1; n <= total; ++n) {
      SCOPED_TRACE(std::string(flow.name) + ", killed at commit " + std::to_string(n) + " of " + std::to_string(total));
      // Each cut starts from the same base and without old notes, so that neither the store nor a
      // note from the previous round can be taken for this one's.
      Copy(base, Store());
      fs::remove(notes);
      const int status = InChild(n, play);
      // A child that exits normally made fewer commits than the uncut run, so the flow did not
      // repeat itself and the number n no longer stands for a known event.
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
      ++killed;
      // Read before the game is started again, because that start may pay a claim and change the
      // store.
      const Saved now = ReadStore(Store(), flow.intKeys);
      ASSERT_TRUE(now.opened) << now.log;
      EXPECT_EQ(now.log.find("corrupt"), std::string::npos) << now.log;
      EXPECT_EQ(now.log.find("does not read"), std::string::npos) << now.log;
      // The merge board is 5 x 5. A flow that never saves one has nothing to look at here.
      if (now.classic) {
        EXPECT_EQ(HalfMerged(*now.classic, 5, 5), "");
      }
      EXPECT_EQ(flow.check(before, end, now, Slurp(notes)), "");

      // the game starts on what is left, and pays an open claim once
      // (a first run that never answered the consent question is asked it again)
      const int started = InChild(0, [](Player& p) {
        // Home is the usual place to arrive. The other two belong to a first run: its start button
        // leads straight to a board, so a cut there can leave the player before the button or on
        // the play scene.
        const bool started = p.Until([] {
          return Player::Scene() == Data::scene_home || Player::Scene() == Data::scene_play ||
                 Player::Shown("Button_Start_Playing");
        }, 30.f);
        p.Seconds(1.f);  // the start-up steps have run
        return started;
      });
      EXPECT_EQ(started, 0) << "the game did not start";
      const Saved after = ReadStore(Store(), flow.intKeys);
      // Applies to each flow, with or without an afterStart of its own: whatever claim the cut
      // left open has to be closed by one start.
      EXPECT_FALSE(after.claim.has_value()) << "a claim is still open after the start";
      if (flow.afterStart) {
        EXPECT_EQ(flow.afterStart(before, end, now, after), "");
      }
    }
    EXPECT_EQ(killed, total);
  }

  // Holds the store, base.db, the notes and the count. GoogleTest builds a new fixture for each
  // test, so no two flows share a store.
  TempDir dir{"mb-kill"};
};

// The seven-day reward claimed at the child's start time (local 10:00 at UTC+1), in its
// stored form: universal ticks with the local-time bit set.
std::string SevenDayClaimedAtStart() {
  // A tick is 100 nanoseconds, so one millisecond makes 10000. Hour 9 is the universal time of the
  // child's 10 o'clock. With bit 63 set the signed value is negative, and it is stored as that
  // negative decimal number.
  const uint64_t ticks = static_cast<uint64_t>(eng::DateTime(2026, 3, 16, 9, 0, 0).Millis()) * 10000u;
  return std::to_string(static_cast<int64_t>(ticks | (1ull << 63)));
}

// Besides the record it marks the consent and the tutorial as done, so that neither stands between
// the start and the home screen. The store has to be open, as it is while Run calls a seed, and
// what a seed writes after this call wins.
void SeedReturningPlayer(const UserProgress::Record& record) {
  P::SetInt("consentVerified", 1);
  P::SetInt("consentAllowed", 1);
  P::SetInt("complete_the_tutorial", 1);
  P::SetString(UserProgress::kKey, eng::Json::ToString(record));
  // Today's seven-day reward is taken, so the home opens without it.
  P::SetString("DailyRewardSavedTime", SevenDayClaimedAtStart());
}

// A returning player whose seven-day reward is due, on cycle index `day`.
void SeedSevenDayDue(int day) {
  UserProgress::Record r;
  r.stage_level = 1;
  SeedReturningPlayer(r);
  // Has to follow SeedReturningPlayer, which writes the claim time; deleted before it, the key
  // would come back and the reward would not be due.
  P::DeleteKey("DailyRewardSavedTime");
  P::SetInt("DailyRewardCurrentDay", day);
}

// Shortens the video ads first, so that a flow which watches one can get by with a few simulated
// seconds. The scene alone is not enough, since flows go on to use CtrHome, so both are waited
// for.
bool AtHome(Player& p) {
  eng::Settings::Override("ads.duration", "1");
  if (!p.Until([] { return Player::Scene() == Data::scene_home && eng::Object::FindObjectOfType<CtrHome>(); }, 30.f))
    return false;
  p.Seconds(1.f);
  return true;
}

// A saved Classic board: `cells` as (x, y, number), the rest empty, and the next piece.
void SeedClassicBoard(const std::vector<std::array<int, 3>>& cells, std::vector<int> next) {
  // The index is x * 5 + y, so (4, 4, 1) puts a 1 at index 24. Coordinates are not checked, and
  // what is not set here keeps the defaults of a new GameState.
  GameState g;
  g.field.assign(25, 0);
  for (const auto& c : cells) g.field[c[0] * 5 + c[1]] = c[2];
  g.nextBricks = std::move(next);
  P::SetString("Merged_Classic", eng::Json::ToString(g));
}

// A saved rings Classic board (3 x 3): cells as (x, y, slots), the rest empty, and the piece.
struct RingsSeedCell {
  // x and y run from 0 to 2. `slots` has three entries, each a ring's colour or -1 for a free
  // slot.
  int x, y;
  std::vector<int> slots;
};
void SeedRingsBoard(const std::vector<RingsSeedCell>& cells, std::vector<int> next) {
  GameStateRings g;
  g.rings.assign(9, RingState{{-1, -1, -1}});
  for (const RingsSeedCell& c : cells) g.rings[static_cast<std::size_t>(c.x * 3 + c.y)].State = c.slots;
  // `field` marks which cells hold any ring and has to agree with `rings`, so it is derived after
  // the cells are filled in: slots {1, 2, -1} give 1, three times -1 gives 0.
  for (const RingState& r : g.rings) g.field.push_back(r.State == std::vector<int>{-1, -1, -1} ? 0 : 1);
  g.nextRing = std::move(next);
  g.colors = 6;
  P::SetString("Rings_Classic", eng::Json::ToString(g));
}

// A Classic 1010 game chosen in the carousel and left on an 8 x 8 board of these bricks
// (x, y, number), a single 1 waiting in each slot.
void Seed1010Board(const std::vector<std::array<int, 3>>& cells) {
  // The home screen's Classic button opens the chosen board, so without this key the saved 1010
  // game would not be the one that starts.
  P::SetString("chosen_board", "Block1010");
  GameState1010 g;
  // Stored column by column, 8 to a column: the cell (6, 6, 3) becomes a 4 at index 54.
  g.field.assign(64, 0);
  for (const auto& c : cells) g.field[c[0] * 8 + c[1]] = c[2] + 1;  // stored as number + 1
  g.figures = {0, 0, 0};
  g.figureIndexes = {1, 1, 1};
  g.figureRotations = {0, 0, 0};
  P::SetString("Block1010_Classic", eng::Json::ToString(g));
}

// The checks return "" for a sound state and a reason otherwise. `what` is built even when `ok`
// holds, so it must be possible to put it together in the sound case too.
std::string Expect(bool ok, const std::string& what) { return ok ? "" : what; }

// A returning player on Classic stage 1 with `exp` of its experience and 1000 coins, on `gameId`.
UserProgress::Record StageOneRecord(int exp, const char* gameId) {
  // The stage's stars are set to the same value as its experience, so the two counts agree when
  // the flow starts.
  UserProgress::Record r;
  r.coins = 1000;
  r.stage_level = 1;
  r.stage_exp = exp;
  r.stars_thisstage = exp;
  r.currentGameId = gameId;
  return r;
}

// Waits for the level-complete popup's claim button and taps it.
bool TapClaimCoins(Player& p, float wait) {
  // True means that the button was tapped, not that the coins have arrived. The second in between
  // gives the popup time to come to rest before the tap.
  if (!p.Until([] { return Player::Shown("buttonClaimCoins"); }, wait)) return Player::Failed("no claim button");
  p.Seconds(1.f);
  p.Tap("buttonClaimCoins");
  return true;
}

// An open claim holds the whole amount while the coins are still as they were.
std::string OpenClaimHolds(const Saved& base, const Saved& now, int amount) {
  // Uses the claim without a test, so callers must have seen that there is one. Coins already
  // added while the claim is still open would be paid again at the next start, which is why they
  // must equal the base.
  return Expect(now.claim->coins == amount && now.progress.coins == base.progress.coins,
                "an open claim of " + std::to_string(now.claim->coins) + " with coins " + std::to_string(now.progress.coins));
}

// Measured from the base and not from the cut, so that the same sum is owed whether the cut left
// the claim open or already paid. With 1000 coins and 50 owed, both must show 1050 after the
// start; 1100 would be a claim paid twice.
std::string CoinsAfterStart(const Saved& base, const Saved& started, int owed) {
  return Expect(started.progress.coins == base.progress.coins + owed,
                "after the start the coins are " + std::to_string(started.progress.coins));
}

// Classic stage 1 cleared and its coins claimed, on what a cut left: the stage and its clear
// together, no claim before the clear, then the claim open or paid.
int StageTwoCoins() { return PendingClaim::LevelCoins(PendingClaim::kClassic, 2); }
// The claim has to be closed as well. Otherwise the flow stopped too early, and the commit that
// closes it would never be among those that are cut.
std::string UncutStageClaimed(const Saved& base, const Saved& end) {
  if (end.progress.stage_level != 2 || end.progress.coins != base.progress.coins + StageTwoCoins() || end.claim)
    return "the uncut run did not clear and claim the stage";
  return "";
}
// Accepts three states: the stage not raised, with no claim and the old coins; raised with an open
// claim and the old coins; raised with no claim and the coins paid. For stage 1 the clear mark is
// ClearStageLevel_1, which has to be among the flow's intKeys.
std::string StageAndClaimTogether(const Saved& base, const Saved& now, bool starsMoveOn) {
  const bool raised = now.progress.stage_level == 2;
  if (raised != (now.ints.at("ClearStageLevel_1") == 1)) return "the stage and its clear are apart";
  if (!raised) return Expect(!now.claim && now.progress.coins == base.progress.coins, "a claim before its stage was cleared");
  // While the claim is open the old stage's stars may still be there; once it is closed they must
  // be 0. Only flows that pass starsMoveOn are held to this.
  if (starsMoveOn && now.progress.stars_thisstage != 0 && !now.claim) return "the old stage's stars count on the new one";
  if (now.claim) return OpenClaimHolds(base, now, StageTwoCoins());
  return Expect(now.progress.coins == base.progress.coins + StageTwoCoins(), "the stage cleared and its claim lost");
}
std::string StageCoinsAfterStart(const Saved& base, const Saved&, const Saved& now, const Saved& started) {
  // What is owed follows from the cut's own state: a stage that was not raised earns nothing, and
  // a raised one earns its coins once. The end of the uncut run is not needed and stays unnamed to
  // fit the type of afterStart.
  return CoinsAfterStart(base, started, now.progress.stage_level == 2 ? StageTwoCoins() : 0);
}

// The columns go by position: name, seed, setup, play, intKeys, check, afterStart. The index of a
// row is the test's parameter, so a row added anywhere becomes a test without further changes.
const Flow kFlows[] = {
    {"first run",
     nullptr,
     nullptr,
     [](Player& p, const auto&) {
       // Nothing is seeded, so the store is empty and the start-up stops at this button. The wait
       // for a board afterwards shows that the answer was taken.
       if (!p.Until([] { return Player::Shown("Button_Start_Playing"); }, 8.f)) return false;
       p.Tap("Button_Start_Playing");
       if (!p.Until([] { return Player::Board() != nullptr; }, 20.f)) return false;
       p.Seconds(1.f);
       return true;
     },
     {},
     [](const Saved&, const Saved&, const Saved& now, const std::string&) {
       const auto& r = now.progress;
       // Before the answer there must be no coin and no booster; with it, 1000 coins and three of
       // each. Coins without boosters match neither case, so a gift split over two commits fails
       // whichever half came first.
       const bool granted = r.coins == 1000 && r.booster_1 == 3 && r.booster_2 == 3 && r.booster_3 == 3;
       const bool none = r.coins == 0 && r.booster_1 == 0 && r.booster_2 == 0 && r.booster_3 == 0;
       return Expect(now.consent ? granted : none, "the starting gift and the consent answer are apart: coins " +
                                                       std::to_string(r.coins) + ", answer " + std::to_string(now.consent));
     },
     nullptr},

    {"a Classic game with a booster",
     [] {
       UserProgress::Record r;
       r.coins = 500;
       r.booster_1 = r.booster_2 = r.booster_3 = 3;
       r.stage_level = 1;
       SeedReturningPlayer(r);
     },
     // a new game (its own booster counts set) with one piece on it
     [](Player& p) {
       // The setup's process ends after the drop, so the flow later resumes this board from the
       // store. The booster counts that a new game sets are thereby in the base and do not blur
       // the comparison.
       if (!p.PlayClassic()) return false;
       p.DropOn({2, 2});
       return p.Until([] { return Player::Ready(); }, 10.f) || Player::Failed("the first drop did not settle");
     },
     [](Player& p, const auto& note) {
       if (!p.PlayClassic()) return false;
       // the hammer on the first brick of the board
       const Grid<int>& f = Player::Board()->Board().field;
       // Takes the first filled cell, column by column. The inner break leaves only one column, so
       // the outer loop also stops as soon as target.x is set.
       Vector2Int target{-1, -1};
       for (int x = 0; x < f.width && target.x < 0; ++x)
         for (int y = 0; y < f.height; ++y)
           if (f[{x, y}] > 0) {
             target = {x, y};
             break;
           }
       if (target.x < 0) return Player::Failed("no brick on the board");
       // Written before the booster is chosen, so the note is there for any cut that could have
       // paid for it. The number is the index in the saved field: cell (2, 2) becomes 12.
       note(std::to_string(target.x * 5 + target.y));
       // The first tap picks the booster in the middle of the row, the second uses it on the
       // brick.
       p.TapAt({540.f, PlayScene::kBoostersRowY});
       p.Seconds(0.3f);
       p.TapAt(p.CellCentre(target));
       p.Seconds(2.f);
       return true;
     },
     {},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string& notes) {
       // The two counts are added because either of them may pay for the booster; only their sum
       // is sure to go down.
       if (end.Stocks() + end.GameItems("Merged_Classic") >= base.Stocks() + base.GameItems("Merged_Classic"))
         return std::string("the uncut run used no booster");
       // Both counts have to come from the same side of the event. A stock from before with a game
       // count from after matches neither and is reported.
       const bool before = now.Stocks() == base.Stocks() && now.GameItems("Merged_Classic") == base.GameItems("Merged_Classic");
       const bool after = now.Stocks() == end.Stocks() && now.GameItems("Merged_Classic") == end.GameItems("Merged_Classic");
       if (!before && !after) return std::string("the stock and the game's count of the booster are apart");
       // Without a note the cut came before the booster was picked, so nothing may have been paid.
       // With one, the brick's cell must be empty exactly when the booster is paid.
       if (notes.empty() || !now.classic) return Expect(before, "a booster paid before it was used");
       const int cell = std::atoi(notes.c_str());
       const bool cleared = now.classic->field[cell] == 0;
       return Expect(cleared == after, cleared ? "the brick is gone and the booster unpaid" : "the booster is paid and the brick still there");
     },
     nullptr},

    {"a continue paid with coins",
     [] {
       UserProgress::Record r;
       r.coins = 1000;
       r.stage_level = 1;
       r.currentGameId = "Merged_Classic";
       SeedReturningPlayer(r);
       // no two equal neighbours and one hole: the next piece fills the board
       std::vector<std::array<int, 3>> cells;
       // Neighbours along x differ by 1 and along y by 2, counted modulo 5, so no two touching
       // bricks are equal. The hole at (0, 0) has a 2 and a 3 beside it, so the 5 that fills it
       // merges with neither and the game ends.
       for (int x = 0; x < 5; ++x)
         for (int y = 0; y < 5; ++y)
           if (x || y) cells.push_back({x, y, (x + 2 * y) % 5 + 1});
       SeedClassicBoard(cells, {5});
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!p.PlayClassic()) return false;
       // Fills the last hole, which ends the game and brings up the offer to continue.
       p.DropOn({0, 0});
       if (!p.Until([] { return Player::Shown("ButtonContinue_Coins"); }, 10.f)) return Player::Failed("no continue offer");
       p.Seconds(1.f);
       p.Tap("ButtonContinue_Coins");
       return p.Until([] { return Player::Ready(); }, 10.f);
     },
     {},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       const int price = ContinueRules::Price(0);
       if (end.progress.coins != base.progress.coins - price) return std::string("the uncut run paid no continue");
       if (!now.classic) return std::string("the board is gone");
       // Unpaid, the board may already be saved as over, so only the count of continues is looked
       // at. Paid, the board must also play on, otherwise the coins would have bought nothing.
       if (now.progress.coins == base.progress.coins)
         return Expect(now.classic->countContinue == 0, "a continue without its price");
       if (now.progress.coins == end.progress.coins)
         return Expect(now.classic->countContinue == end.classic->countContinue && !now.classic->isGameOver,
                       "a price paid and the board still over");
       return "coins " + std::to_string(now.progress.coins) + " are neither before nor after the continue";
     },
     nullptr},

    // A 1010 drop whose pair pays a star: the board, the points, the star and its record land
    // in one commit.
    {"a 1010 star merge paid",
     [] {
       UserProgress::Record r;
       r.coins = 500;
       r.stage_level = 1;
       r.currentGameId = "Block1010_Classic";
       SeedReturningPlayer(r);
       // The 1 at (0, 0) waits for the figure's 1 to be dropped beside it at (1, 0). The 3 at (6,
       // 6) lies too far off to take part.
       Seed1010Board({{0, 0, 1}, {6, 6, 3}});
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!p.Play1010()) return false;
       p.DragFigure(0, {1, 0});
       p.Seconds(3.f);  // the stars land
       return p.Until([] { return Player::Ready1010(); }, 10.f) || Player::Failed("the drop did not settle");
     },
     {"getstars_multiple_1"},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       if (!end.block1010 || end.block1010->score != 1 + 5 + 100 || end.progress.stars != 1)
         return std::string("the uncut run paid no star");
       if (!now.block1010) return std::string("the board is gone");
       // Score, stars and record must be from the same side of the move. A score of 106 with no
       // star fits neither `before` nor `after`, so it fails.
       const bool before = now.block1010->score == base.block1010->score && now.progress.stars == base.progress.stars &&
                           now.ints.at("getstars_multiple_1") == 0;
       const bool after = now.block1010->score == end.block1010->score && now.progress.stars == end.progress.stars &&
                          now.progress.stage_exp == end.progress.stage_exp && now.ints.at("getstars_multiple_1") == 1;
       return Expect(before || after, "score " + std::to_string(now.block1010->score) + ", stars " +
                                          std::to_string(now.progress.stars) + ": the move and its star are apart");
     },
     nullptr},

    // The figure-removing booster on a 1010 slot: the third booster's stock, the new figure and
    // the undo snapshot before it land in one commit.
    {"a 1010 figure removed by its booster",
     [] {
       UserProgress::Record r;
       r.coins = 500;
       r.booster_3 = 2;
       r.stage_level = 1;
       r.currentGameId = "Block1010_Classic";
       SeedReturningPlayer(r);
       Seed1010Board({{0, 0, 1}, {6, 6, 3}});
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!p.Play1010()) return false;
       auto* starter = eng::Object::FindObjectOfType<GameStarter>();
       BoosterButton* remover = nullptr;
       // The booster is found by its type and not by its place in the row. Without a starter the
       // loop runs over an empty list, so both cases end in the same failure message.
       for (const eng::Ref<BoosterButton>& b : starter ? starter->boosters : std::vector<eng::Ref<BoosterButton>>{})
         if (b && b->Preset()->Type == BoosterType::RemoveFigure) remover = b.get();
       if (!remover) return Player::Failed("no figure-removing booster in the row");
       // One tap arms the booster, the next picks the figure in slot 1. The pause lets the board
       // take notice of the choice first.
       p.TapAt(Player::Centre(remover->gameObject()));
       p.Seconds(0.3f);
       p.TapAt(Player::Centre(Player::Board1010()->figureControllers[1]->gameObject()));
       p.Seconds(1.5f);
       return p.Until([] { return Player::Ready1010(); }, 10.f) || Player::Failed("the booster did not settle");
     },
     {},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       if (!end.block1010 || end.progress.booster_3 != 1 || end.block1010->fieldSaves.size() != 1)
         return std::string("the uncut run removed no figure");
       if (!now.block1010) return std::string("the board is gone");
       // The undo snapshot is the sign that the figure was exchanged: two boosters go with no
       // snapshot, one booster with exactly one.
       const bool before = now.progress.booster_3 == base.progress.booster_3 && now.block1010->fieldSaves.empty();
       const bool after = now.progress.booster_3 == 1 && now.block1010->fieldSaves.size() == 1;
       return Expect(before || after, "booster_3 " + std::to_string(now.progress.booster_3) + " with " +
                                          std::to_string(now.block1010->fieldSaves.size()) +
                                          " undo steps: the stock and the removed figure are apart");
     },
     nullptr},

    // The carousel's last chance on the lost falling-bricks board: its price is taken with a note
    // of it; the note goes once the board is saved cleared, and a game stopped in between gets
    // the coins back at its next start.
    {"a falling-bricks last chance bought in the carousel",
     [] {
       UserProgress::Record r;
       r.coins = 300;
       r.stage_level = 1;
       r.currentGameId = "Bricks2048";
       SeedReturningPlayer(r);
       // the falling 4 lands on the 2 at the top of the middle column and ends the game
       GameState2048Bricks g;
       // The board is 5 columns of 7 cells, stored column by column. The middle column takes
       // indexes 14 to 19, so six of its seven cells are full.
       g.field.assign(35, 0);
       const int middle[] = {32, 8, 4, 16, 8, 2};
       for (int y = 0; y < 6; ++y) g.field[2 * 7 + y] = middle[y];
       const int bottom[] = {2, 4, 32, 8, 16};
       // Column 2 is written a second time at index 14, with the same 32 as before, so the stack
       // stays as it was. The five numbers differ from one another, so nothing in the bottom row
       // can merge.
       for (int x = 0; x < 5; ++x) g.field[x * 7] = bottom[x];
       g.currentBrick = 4;
       g.nextBrick = 8;
       P::SetString("Bricks2048", eng::Json::ToString(g));
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!AtHome(p) || !p.Tap("Btn_Boards")) return Player::Failed("no Boards button at home");
       // The seeded board is not over yet: its falling brick has to land and lose the game first,
       // so the button appears only after a while.
       if (!p.Until([] { return Player::Scene() == Data::scene_boards && Player::Shown("Btn_Boards_LastChance"); }, 20.f))
         return Player::Failed("no last chance on the lost board, scene " + Player::Scene());
       p.Seconds(0.5f);
       p.Tap("Btn_Boards_LastChance");
       p.Seconds(3.f);
       return !Player::Shown("GameOver") || Player::Failed("the last chance did not play on");
     },
     {},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       const int price = 100;
       if (!end.bricks || end.bricks->isGameOver || end.lastChance || end.progress.coins != base.progress.coins - price)
         return std::string("the uncut run bought no last chance");
       if (!now.bricks) return std::string("the board is gone");
       const int coins = now.progress.coins;
       // The price and its note belong to one commit, so with the coins untouched there must be no
       // note either.
       if (coins == base.progress.coins) return Expect(!now.lastChance, "a note of a last chance that was not paid");
       if (coins != base.progress.coins - price) return "coins " + std::to_string(coins) + " are neither before nor after";
       // paid: the note stands until the board is saved cleared
       return Expect(now.lastChance || !now.bricks->isGameOver, "a paid last chance without its note on a lost board");
     },
     [](const Saved& base, const Saved&, const Saved& now, const Saved& started) {
       // the start gives back the coins of a last chance its board never got, and keeps the rest
       if (started.lastChance) return std::string("the note is still there after the start");
       // Decided by what the cut left: a note together with a board that is still over means that
       // the coins were taken for nothing. From 300 coins the cut shows 200 and the start must
       // bring back 300. If the board was already saved cleared, the 200 stay, even with the note
       // still there.
       const bool refunded = now.lastChance && now.bricks && now.bricks->isGameOver;
       const int expected = refunded ? base.progress.coins : now.progress.coins;
       return Expect(started.progress.coins == expected, "coins " + std::to_string(started.progress.coins) +
                                                             " after the start, " + std::to_string(expected) + " expected");
     }},

    {"a 1010 Classic stage cleared and claimed",
     [] {
       // One star short: the pair that is dropped pays one star, which takes the experience from
       // 19 to 20.
       SeedReturningPlayer(StageOneRecord(19, "Block1010_Classic"));
       Seed1010Board({{0, 0, 1}, {6, 6, 3}});
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!p.Play1010()) return false;
       p.DragFigure(0, {1, 0});
       if (!TapClaimCoins(p, 15.f)) return false;
       return p.Until([] { return Player::Scene() == Data::scene_home; }, 10.f);
     },
     {"ClearStageLevel_1"},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       if (std::string e = UncutStageClaimed(base, end); !e.empty()) return e;
       // The last argument leaves the stage's star count out of this check; the Classic flow below
       // is the one that asks for it.
       return StageAndClaimTogether(base, now, false);
     },
     StageCoinsAfterStart},
    {"a Classic stage cleared and claimed",
     [] {
       SeedReturningPlayer(StageOneRecord(3, "Merged_Classic"));
       // a 6 beside two 6s makes the star the stage needs
       SeedClassicBoard({{1, 0, 6}, {2, 0, 6}, {4, 4, 1}}, {6});
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!p.PlayClassic()) return false;
       p.DropOn({0, 0});
       if (!TapClaimCoins(p, 15.f)) return false;
       return p.Until([] { return Player::Scene() == Data::scene_home; }, 10.f);
     },
     {"ClearStageLevel_1"},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       if (std::string e = UncutStageClaimed(base, end); !e.empty()) return e;
       return StageAndClaimTogether(base, now, true);
     },
     StageCoinsAfterStart},

    // The tap-to-merge board: two 5s make a 6, the star brick the stage needs; it is paid, taken
    // off the board and the stage cleared and claimed.
    {"a tap-to-merge stage cleared and claimed",
     [] {
       SeedReturningPlayer(StageOneRecord(18, "Get11_Classic"));
       P::SetString(PrefKeys::kChosenBoard, "Get11");
       GameState g;
       // The number follows from x + y modulo 3, so touching cells always differ. The only equal
       // pair is the two 5s put over (0, 0) and (1, 0), and the tap on the first of them merges
       // them.
       for (int x = 0; x < 5; ++x)
         for (int y = 0; y < 5; ++y) g.field.push_back(1 + (x + y) % 3);
       g.field[0 * 5 + 0] = 5;
       g.field[1 * 5 + 0] = 5;
       P::SetString("Get11_Classic", eng::Json::ToString(g));
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!p.PlayGet11Classic()) return false;
       p.TapAt(p.Get11Cell({0, 0}));
       if (!TapClaimCoins(p, 15.f)) return false;
       return p.Until([] { return Player::Scene() == Data::scene_home; }, 10.f);
     },
     {"ClearStageLevel_1"},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       if (std::string e = UncutStageClaimed(base, end); !e.empty()) return e;
       if (!now.get11) return std::string("the board is gone");
       const std::vector<int>& f = now.get11->field;
       const bool starOnBoard = std::any_of(f.begin(), f.end(), [](int n) { return n >= 6; });
       const bool raised = now.progress.stage_level == 2;
       // A raised stage counts as paid by itself, because its experience may have started again
       // from a low value and would no longer show the 20.
       const bool paid = raised || now.progress.stage_exp >= 20;
       if (paid && starOnBoard) return std::string("the star brick is paid and still on the board");
       // With no star brick and no payment, the only sound board is the seeded one, from before
       // the tap. Paid, the score must hold at least 6 * 2 + 2000 = 2012.
       if (!paid && !starOnBoard && f != base.get11->field) return std::string("the star brick is gone and unpaid");
       if (paid && now.get11->score < 6 * 2 + 2000) return std::string("the stars are paid without their points");
       return StageAndClaimTogether(base, now, false);
     },
     StageCoinsAfterStart},

    // The tap-to-merge board ends (the merge leaves no two equal bricks touching) and is continued
    // with coins: the price and the continued board land together.
    {"a tap-to-merge continue paid with coins",
     [] {
       UserProgress::Record r;
       r.coins = 1000;
       r.stage_level = 1;
       r.currentGameId = "Get11_Classic";
       SeedReturningPlayer(r);
       P::SetString(PrefKeys::kChosenBoard, "Get11");
       // one pair, the 3s in the middle column's top; merged into a 4 between two 4s, nothing
       // the refill can draw (1 to 3) touches its equal
       const int rows[5][5] = {{3, 4, 3, 4, 1}, {1, 2, 3, 2, 3}, {4, 1, 2, 4, 1}, {1, 3, 4, 2, 3}, {3, 4, 1, 3, 4}};
       GameState g;
       g.field.assign(25, 0);
       // The rows are written from the top down while y counts from the bottom, so row r goes to y
       // = 4 - r. The 3 in the second row, middle column, lands at index 13, cell (2, 3), which is
       // the one the flow taps; its twin lies above it at (2, 4).
       for (int row = 0; row < 5; ++row)
         for (int x = 0; x < 5; ++x) g.field[x * 5 + (4 - row)] = rows[row][x];
       P::SetString("Get11_Classic", eng::Json::ToString(g));
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!p.PlayGet11Classic()) return false;
       p.TapAt(p.Get11Cell({2, 3}));
       if (!p.Until([] { return Player::Shown("ButtonContinue_Coins"); }, 10.f)) return Player::Failed("no continue offer");
       p.Seconds(1.f);
       p.Tap("ButtonContinue_Coins");
       return p.Until([] { return Player::Get11Ready(); }, 10.f) || Player::Failed("the continued board takes no tap");
     },
     {},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       const int price = ContinueRules::Price(0);
       if (end.progress.coins != base.progress.coins - price || !end.get11 || end.get11->isGameOver)
         return std::string("the uncut run paid no continue");
       if (!now.get11) return std::string("the board is gone");
       // The coins decide which side of the continue the store is on, and the board has to agree:
       // no continue counted while they are untouched, exactly one and a board that plays on once
       // the price is gone.
       if (now.progress.coins == base.progress.coins)
         return Expect(now.get11->countContinue == 0, "a continue without its price");
       if (now.progress.coins == end.progress.coins)
         return Expect(now.get11->countContinue == 1 && !now.get11->isGameOver, "a price paid and the board still over");
       return "coins " + std::to_string(now.progress.coins) + " are neither before nor after the continue";
     },
     nullptr},

    // The rings board: a drop's stars and their records with the cleared board; a booster's
    // stock with the cleared cell.
    {"a rings drop that pays three stars",
     [] {
       UserProgress::Record r;
       r.stage_level = 1;
       r.stage_exp = 2;
       r.currentGameId = "Rings_Classic";
       SeedReturningPlayer(r);
       P::SetString(PrefKeys::kChosenBoard, "Rings");
       // Cell (0, 0) has two rings of colour 5 and one free slot, and the piece brings a 5 for
       // just that slot. The drop therefore makes three equal rings in one cell.
       SeedRingsBoard({{0, 0, {5, 5, -1}}, {1, 2, {-1, -1, 5}}, {2, 1, {-1, -1, 5}}}, {-1, -1, 5});
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!p.PlayRingsClassic()) return false;
       p.DropRingOn({0, 0});
       p.Seconds(3.f);
       return true;
     },
     {"getstars_multiple_3"},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       if (!end.rings || end.progress.stars != base.progress.stars + 3 || end.progress.stage_exp != 5)
         return std::string("the uncut run did not pay the three stars");
       if (!now.rings) return std::string("the board is gone");
       // Index 0 is cell (0, 0), where the piece was dropped. The cleared cell and the paid stars
       // are then each compared with the other records, so that the message names the two that are
       // apart.
       const bool cleared = now.rings->rings[0].State == std::vector<int>{-1, -1, -1};
       const bool paid = now.progress.stars == base.progress.stars + 3;
       if (cleared != paid) return std::string(cleared ? "the rings are gone and the stars unpaid" : "stars paid for rings still there");
       if (paid != (now.progress.stage_exp == 5)) return std::string("the stars and the stage apart");
       if (paid != (now.ints.at("getstars_multiple_3") == 1)) return std::string("the stars and their record apart");
       if (paid && now.rings->stars != now.progress.stars) return std::string("the board's stars and the player's apart");
       return Expect(!paid || now.rings->score == 300, "the stars paid without their points");
     },
     nullptr},

    {"a rings booster on a cell",
     [] {
       UserProgress::Record r;
       r.booster_1 = r.booster_2 = r.booster_3 = 3;
       r.stage_level = 1;
       r.currentGameId = "Rings_Classic";
       // a game begun with its own undo step
       r.purchasedItems = {"Rings_ClassicBooster_Undo"};
       SeedReturningPlayer(r);
       P::SetString(PrefKeys::kChosenBoard, "Rings");
       // One filled cell and a piece that the flow never drops, so only the booster can empty the
       // cell.
       SeedRingsBoard({{0, 2, {1, 2, -1}}}, {-1, -1, 0});
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!p.PlayRingsClassic()) return false;
       p.TapAt({540.f, PlayScene::kBoostersRowY});  // the hammer
       p.Seconds(0.3f);
       p.TapAt(p.RingsCell({0, 2}));
       p.Seconds(2.f);
       return true;
     },
     {},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       if (end.Stocks() + end.GameItems("Rings_Classic") >= base.Stocks() + base.GameItems("Rings_Classic"))
         return std::string("the uncut run used no booster");
       if (!now.rings) return std::string("the board is gone");
       const bool after = now.Stocks() == end.Stocks() && now.GameItems("Rings_Classic") == end.GameItems("Rings_Classic");
       const bool before = now.Stocks() == base.Stocks() && now.GameItems("Rings_Classic") == base.GameItems("Rings_Classic");
       if (!before && !after) return std::string("the stock and the game's count of the booster are apart");
       // Index 2 is cell (0, 2), from x * 3 + y. It has to be empty exactly when the booster is
       // paid.
       const bool cleared = now.rings->rings[2].State == std::vector<int>{-1, -1, -1};
       return Expect(cleared == after, cleared ? "the cell is cleared and the booster unpaid" : "the booster is paid and the cell still full");
     },
     nullptr},

    // Store purchases: the coins and what they buy land in one commit.
    {"a booster pack bought in the store",
     [] {
       UserProgress::Record r;
       r.coins = 1000;
       r.stage_level = 1;
       SeedReturningPlayer(r);
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!p.Until([] { return Player::Scene() == Data::scene_home && eng::Object::FindObjectOfType<CtrHome>(); }, 30.f))
         return false;
       p.Seconds(0.5f);
       // The page is opened by a call, not by a tap; only the tab and the purchases themselves go
       // through the input. The pause after it gives the page time to arrive.
       eng::Object::FindObjectOfType<CtrHome>()->SetBottomPanelIndex(CtrHome::kPageStore);
       p.Seconds(0.6f);
       if (!p.Tap("Tab_Boosters")) return false;
       if (!p.Tap("Btn_Pack_1_2")) return false;  // five bombs for 450
       p.Seconds(1.5f);
       if (!p.Tap("Btn_Pack_3_3")) return false;  // ten wands for 400
       p.Seconds(1.5f);
       return true;
     },
     {},
     [](const Saved&, const Saved&, const Saved& now, const std::string&) {
       const auto& r = now.progress;
       // Two purchases are made, so the state between them is sound as well: 1000 coins, then 550
       // with five of the first booster, then 150 with ten of the third too. Any other mix means
       // that a price and its goods were saved apart.
       const bool sound = (r.coins == 1000 && r.booster_1 == 0 && r.booster_3 == 0) ||
                          (r.coins == 550 && r.booster_1 == 5 && r.booster_3 == 0) ||
                          (r.coins == 150 && r.booster_1 == 5 && r.booster_3 == 10);
       return Expect(sound, "coins " + std::to_string(r.coins) + " with " + std::to_string(r.booster_1) + " bombs and " +
                                std::to_string(r.booster_3) + " wands");
     },
     nullptr},

    {"a theme bought and chosen in the store",
     [] {
       UserProgress::Record r;
       r.coins = 100;
       r.stage_level = 1;
       SeedReturningPlayer(r);
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!p.Until([] { return Player::Scene() == Data::scene_home && eng::Object::FindObjectOfType<CtrHome>(); }, 30.f))
         return false;
       p.Seconds(0.5f);
       eng::Object::FindObjectOfType<CtrHome>()->SetBottomPanelIndex(CtrHome::kPageStore);
       p.Seconds(0.6f);
       if (!p.Tap("Tab_Themes")) return false;
       auto* store = eng::Object::FindObjectOfType<Kvo::StoreHome>();
       if (!store) return false;
       store->Buy_Select_Theme(5);  // bought for 50
       p.Seconds(1.5f);
       store->Buy_Select_Theme(5);  // chosen
       p.Seconds(0.5f);
       return true;
     },
     {"ThemeUnlockStatus_Theme-5", "skin_selected"},
     [](const Saved&, const Saved&, const Saved& now, const std::string&) {
       const int coins = now.progress.coins, owned = now.ints.at("ThemeUnlockStatus_Theme-5"),
                 chosen = now.ints.at("skin_selected");
       // Buying and choosing are separate events, so a theme that is owned but not yet chosen is
       // sound. A chosen theme that is not owned, or owned with the 100 coins untouched, is not.
       const bool sound = (coins == 100 && owned == 0 && chosen == 0) || (coins == 50 && owned == 1 && chosen == 0) ||
                          (coins == 50 && owned == 1 && chosen == 5);
       return Expect(sound, "coins " + std::to_string(coins) + ", owned " + std::to_string(owned) + ", chosen " +
                                std::to_string(chosen));
     },
     nullptr},

    {"free coins for a video in the store",
     [] {
       UserProgress::Record r;
       r.stage_level = 1;
       SeedReturningPlayer(r);
     },
     nullptr,
     [](Player& p, const auto&) {
       // With the ad cut to 1, the three seconds after the tap are enough for the video and its
       // payment.
       eng::Settings::Override("ads.duration", "1");
       if (!p.Until([] { return Player::Scene() == Data::scene_home && eng::Object::FindObjectOfType<CtrHome>(); }, 30.f))
         return false;
       p.Seconds(0.5f);
       eng::Object::FindObjectOfType<CtrHome>()->SetBottomPanelIndex(CtrHome::kPageStore);
       p.Seconds(0.6f);
       if (!p.Tap("Tab_Coins") || !p.Tap("Btn_FreeCoins")) return false;
       p.Seconds(3.f);
       return true;
     },
     {},
     [](const Saved&, const Saved& end, const Saved& now, const std::string&) {
       if (end.progress.coins != 50) return std::string("the uncut run was not paid");
       const int coins = now.progress.coins;
       return Expect(coins == 0 || coins == 50, "coins " + std::to_string(coins));
     },
     nullptr},

    // The calendar's first monthly reward: its coins and its claimed mark land in one commit.
    {"a monthly calendar reward claimed",
     [] {
       UserProgress::Record r;
       r.coins = 100;
       r.stage_level = 8;
       SeedReturningPlayer(r);
       P::SetInt("BestStageLevel", 8);
       // Three days before the child's 16 March are marked 2, the value that stands for a won day,
       // which is what the first monthly reward asks for.
       for (const char* day : {"DailyChallenge_20260302", "DailyChallenge_20260305", "DailyChallenge_20260309"})
         P::SetInt(day, 2);
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!p.Until([] { return Player::Scene() == Data::scene_home && eng::Object::FindObjectOfType<CtrHome>(); }, 30.f))
         return false;
       p.Seconds(0.5f);
       eng::Object::FindObjectOfType<CtrHome>()->SetBottomPanelIndex(CtrHome::kPageCalendar);
       p.Seconds(0.6f);
       if (!p.Tap("ButtonReward_1")) return Player::Failed("no claim button for 3 won days");
       p.Seconds(0.6f);
       if (!p.Tap("ButtonClaim")) return Player::Failed("no reward popup");
       p.Seconds(1.5f);
       return true;
     },
     {"reward_1_Month_202603"},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       if (end.progress.coins <= base.progress.coins) return std::string("the uncut run was not paid");
       const int coins = now.progress.coins, claimed = now.ints.at("reward_1_Month_202603");
       // The amount is taken from the uncut run and not written here, so a change to the size of
       // the reward does not break the check.
       const bool sound = (coins == base.progress.coins && claimed == 0) || (coins == end.progress.coins && claimed == 1);
       return Expect(sound, "coins " + std::to_string(coins) + " with the reward mark " + std::to_string(claimed));
     },
     nullptr},
    // A Classic game over with three stars on the result scene, its bonus claimed: the game's
    // booking and its open claim land together, the claim's coins and its close together.
    {"a result scene's bonus claimed",
     [] {
       UserProgress::Record r;
       r.coins = 100;
       r.stage_level = 1;
       SeedReturningPlayer(r);
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!AtHome(p)) return false;
       // The finished game is put straight into the managers, since only the booking on the result
       // scene is of interest. The values have to be set before the scene is loaded, because it
       // works from them.
       GameManager::Instance()->game_mode = ContinueRules::kClassic;
       PlayManager* pm = PlayManager::Instance();
       pm->score = 120;
       pm->stars = 3;
       pm->LoadScene(Data::scene_result);
       // the claim once the scene's show has brought it in
       if (!p.Until([] {
             // The button may be active while it is still growing into view, so its scale is
             // checked too: it has to be at practically full size before it is tapped.
             eng::GameObject* b = eng::GameObject::Find("buttonClaim");
             return b && b->activeInHierarchy() && b->transform()->localScale().x > 0.99f;
           }, 15.f))
         return Player::Failed("no result claim");
       p.Seconds(0.5f);
       if (!p.Tap("buttonClaim")) return false;
       p.Seconds(1.5f);
       return true;
     },
     {"total_stars"},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       if (end.progress.coins != base.progress.coins + 3 || end.claim || end.ints.at("total_stars") != 3)
         return "the uncut run did not book the game and pay its bonus: coins " + std::to_string(end.progress.coins) +
                ", stars " + std::to_string(end.ints.at("total_stars")) + (end.claim ? ", a claim open" : "");
       // The star total shows whether the game was booked. Before that there may be neither a
       // claim nor new coins; after it the three coins are either in an open claim or paid, taking
       // 100 to 103.
       const bool booked = now.ints.at("total_stars") == 3;
       if (!booked) return Expect(!now.claim && now.progress.coins == base.progress.coins, "a bonus before its game");
       if (now.claim) return OpenClaimHolds(base, now, 3);
       return Expect(now.progress.coins == end.progress.coins, "the game booked and its bonus lost: coins " +
                                                                  std::to_string(now.progress.coins));
     },
     [](const Saved& base, const Saved&, const Saved& now, const Saved& started) {
       // Once the game is booked three coins are owed, whether the cut left their claim open or
       // closed it; without the booking nothing is.
       return CoinsAfterStart(base, started, now.ints.at("total_stars") == 3 ? 3 : 0);
     }},
    // A Daily challenge won by its last star merge, its coins claimed: the day's win and its open
    // claim land together, the claim's coins and its close together.
    {"a Daily challenge won and claimed",
     [] {
       UserProgress::Record r;
       r.coins = 100;
       r.stage_level = 5;
       SeedReturningPlayer(r);
       P::SetInt("BestStageLevel", 5);
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!AtHome(p) || !p.PlayFromHome("Btn_Play_Daily", "Merged_DailyChallenge")) return false;
       GameController_Merged* b = Player::Board();
       // the day's last latch: one star merge of the day's stars at once
       b->count_Latch = b->goal_Latch - 1;
       const int n = b->NumberForStars();
       // The lower bound n keeps the merged brick from falling below the first number that pays
       // stars. With n = 7 and five stars to win, the argument is max(7, 10) - 1 = 9, so three 9s
       // make a 10.
       if (!p.MergeIntoStar(std::max(n, b->goalStars_Daily + n - 2) - 1)) return false;
       if (!TapClaimCoins(p, 20.f)) return false;
       p.Seconds(3.f);
       return true;
     },
     {"DailyChallenge_20260316"},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       const int amount = PendingClaim::LevelCoins(PendingClaim::kDailyChallenge, 0);
       if (end.ints.at("DailyChallenge_20260316") != 2 || end.progress.coins != base.progress.coins + amount || end.claim)
         return "the uncut run did not win and claim the day: coins " + std::to_string(end.progress.coins);
       // The day's key comes from the fixed clock, and 2 is its value once won. The win and its
       // open claim share a commit, so a won day with neither a claim nor its coins means that the
       // reward was lost.
       const bool won = now.ints.at("DailyChallenge_20260316") == 2;
       if (!won) return Expect(!now.claim && now.progress.coins == base.progress.coins, "a claim before the day was won");
       if (now.claim) return OpenClaimHolds(base, now, amount);
       return Expect(now.progress.coins == end.progress.coins,
                     "the day won and its coins lost: coins " + std::to_string(now.progress.coins));
     },
     [](const Saved& base, const Saved&, const Saved& now, const Saved& started) {
       // The whole sum is owed as soon as the day is saved as won, and the start has to arrive at
       // it exactly once.
       const int owed = now.ints.at("DailyChallenge_20260316") == 2 ? PendingClaim::LevelCoins(PendingClaim::kDailyChallenge, 0) : 0;
       return CoinsAfterStart(base, started, owed);
     }},

    // A Journey level won by the star merge that reaches its goal, its coins claimed: the level's
    // booking (chest progress, level won, map) and its open claim together, then the claim.
    {"a Journey level won and claimed",
     [] {
       UserProgress::Record r;
       r.coins = 100;
       r.stage_level = 1;
       SeedReturningPlayer(r);
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!AtHome(p) || !p.PlayFromHome("Btn_Play_Journey", "Merged_Journey")) return false;
       GameController_Merged* b = Player::Board();
       // one star short of the level's goal; a star merge pays at least three
       UserProgress::Current().SetStars_Journey(b->goal_Star - 1);
       // Bricks of one less than the star number merge into the star number itself, the smallest
       // merge that pays. The goal is known only once the board is up, so the stars are set while
       // playing and not in the seed.
       if (!p.MergeIntoStar(b->NumberForStars() - 1)) return false;
       if (!TapClaimCoins(p, 20.f)) return false;
       p.Seconds(3.f);
       return true;
     },
     {"complete_JourneyLevel_1", "progress_Chest_Journey"},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       // The level's coins are read off the uncut run, which is why a positive amount is asked for
       // first: with 0 the later comparisons could not tell paid from unpaid.
       const int amount = end.progress.coins - base.progress.coins;
       if (end.ints.at("complete_JourneyLevel_1") != 1 || end.ints.at("progress_Chest_Journey") != 1 || amount <= 0 || end.claim)
         return "the uncut run did not win and claim level 1: coins " + std::to_string(end.progress.coins) + ", won " +
                std::to_string(end.ints.at("complete_JourneyLevel_1"));
       const bool won = now.ints.at("complete_JourneyLevel_1") == 1;
       // The level's mark and the chest's progress are two keys written for one win, so a cut must
       // never show one of them without the other.
       if (won != (now.ints.at("progress_Chest_Journey") == 1)) return std::string("the level won and its chest progress are apart");
       if (!won) return Expect(!now.claim && now.progress.coins == base.progress.coins, "a claim before the level was won");
       if (now.claim) return OpenClaimHolds(base, now, amount);
       return Expect(now.progress.coins == end.progress.coins,
                     "the level won and its coins lost: coins " + std::to_string(now.progress.coins));
     },
     [](const Saved& base, const Saved& end, const Saved& now, const Saved& started) {
       const int owed = now.ints.at("complete_JourneyLevel_1") == 1 ? end.progress.coins - base.progress.coins : 0;
       return CoinsAfterStart(base, started, owed);
     }},
};

// Rewards claimed on or from the home screen, with the same columns as kFlows. Some of them are
// offered again after a cut instead of being paid by the start; their afterStart therefore
// compares with the cut's own state.
const Flow kRewardFlows[] = {
    {"a journey progress chest claimed",
     [] {
       UserProgress::Record r;
       r.coins = 100;
       r.stage_level = 1;
       SeedReturningPlayer(r);
       // Claiming takes 10 off this count and pays 500 coins, so the check accepts 100 coins with
       // 12 or 600 with 2. Starting at 12 shows that the surplus is kept and not set to 0.
       P::SetInt("progress_Chest_Journey", 12);
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!AtHome(p) || !p.Tap("Btn_Chest_Journey")) return false;
       p.Seconds(0.6f);
       if (!p.Tap("ButtonClaim")) return false;
       p.Seconds(2.f);
       return true;
     },
     {"progress_Chest_Journey"},
     [](const Saved&, const Saved& end, const Saved& now, const std::string&) {
       if (end.progress.coins != 600) return std::string("the uncut run was not paid");
       const int coins = now.progress.coins, chest = now.ints.at("progress_Chest_Journey");
       return Expect((coins == 100 && chest == 12) || (coins == 600 && chest == 2),
                     "coins " + std::to_string(coins) + ", chest count " + std::to_string(chest));
     },
     nullptr},

    {"a seven-day coin day claimed",
     [] { SeedSevenDayDue(0); },
     nullptr,
     [](Player& p, const auto&) {
       // The popup opens by itself when the reward is due. It is asked for by name first, because
       // other popups have a button called ButtonClaim too.
       if (!AtHome(p) || !Player::Shown("Popup_DailyRewards_7days") || !p.Tap("ButtonClaim")) return false;
       p.Seconds(2.f);
       return true;
     },
     {"DailyRewardCurrentDay"},
     [](const Saved&, const Saved& end, const Saved& now, const std::string&) {
       if (end.progress.coins != 100) return std::string("the uncut run was not paid");
       const int coins = now.progress.coins, day = now.ints.at("DailyRewardCurrentDay");
       return Expect((coins == 0 && day == 0) || (coins == 100 && day == 1),
                     "coins " + std::to_string(coins) + ", day " + std::to_string(day));
     },
     [](const Saved&, const Saved&, const Saved& now, const Saved& started) {
       // Compared with the cut and not with the base: if the day was paid before the cut, those
       // 100 coins stay, and a start must add nothing in either case.
       return Expect(started.progress.coins == now.progress.coins, "the start paid the day again");
     }},

    {"a seven-day booster day doubled by video",
     [] { SeedSevenDayDue(1); },
     nullptr,
     [](Player& p, const auto&) {
       if (!AtHome(p) || !Player::Shown("Popup_DailyRewards_7days") || !p.Tap("ButtonClaim_Ads")) return false;
       p.Seconds(3.f);
       return true;
     },
     {"DailyRewardCurrentDay"},
     [](const Saved&, const Saved& end, const Saved& now, const std::string&) {
       if (end.progress.booster_2 != 2) return std::string("the uncut run was not paid");
       const int b2 = now.progress.booster_2, day = now.ints.at("DailyRewardCurrentDay");
       // Two boosters and the step from day 1 to day 2 belong together. A single booster would
       // mean that the doubling was saved apart from the reward.
       return Expect((b2 == 0 && day == 1) || (b2 == 2 && day == 2),
                     "hammers " + std::to_string(b2) + ", day " + std::to_string(day));
     },
     nullptr},

    {"the seven-day last day claimed through the reward popup",
     [] { SeedSevenDayDue(6); },
     nullptr,
     [](Player& p, const auto&) {
       if (!AtHome(p) || !Player::Shown("Popup_DailyRewards_7days") || !p.Tap("ButtonClaim")) return false;
       p.Seconds(1.f);
       // The same name now means the button of the second popup, so the pause before it has to be
       // long enough for the first one to have gone.
       if (!p.Tap("ButtonClaim")) return false;
       p.Seconds(2.f);
       return true;
     },
     {"DailyRewardCurrentDay", "DailyRewardDay7Pending"},
     [](const Saved&, const Saved& end, const Saved& now, const std::string&) {
       if (end.progress.coins != 500) return std::string("the uncut run was not paid");
       const int coins = now.progress.coins, day = now.ints.at("DailyRewardCurrentDay");
       const int pending = now.ints.at("DailyRewardDay7Pending");
       // This day takes two events. The first tap moves the day from 6 round to 0 and saves a
       // pending 7 without paying; the second pays 500 and clears the pending mark. The state
       // between them, no coins with 7 pending, is therefore sound.
       return Expect((coins == 0 && day == 6 && pending == 0) || (coins == 0 && day == 0 && pending == 7) ||
                         (coins == 500 && day == 0 && pending == 0),
                     "coins " + std::to_string(coins) + ", day " + std::to_string(day) + ", pending " + std::to_string(pending));
     },
     [](const Saved&, const Saved&, const Saved& now, const Saved& started) {
       // A pending last day is offered again, not paid by the start itself.
       return Expect(started.progress.coins == now.progress.coins, "the start changed the coins");
     }},

    {"a free spin of the wheel and its prize",
     [] {
       UserProgress::Record r;
       r.stage_level = 1;
       SeedReturningPlayer(r);
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!AtHome(p) || !p.Tap("Btn_BonusSpin")) return false;
       p.Seconds(1.5f);
       if (!p.Tap("Button_BuyPlay")) return false;
       if (!p.Until([] { return Player::Shown("Popup_SpinReward"); }, 12.f)) return false;
       p.Seconds(0.6f);
       if (!p.Tap("Button_ClaimSpinReward")) return false;
       p.Seconds(2.f);
       return true;
     },
     {"Spinned", "SpinPrize"},
     [](const Saved&, const Saved& end, const Saved& now, const std::string&) {
       // The prize may be coins or boosters, so both are added up. The record starts with none of
       // either, which makes any sum above 0 a gain.
       auto gained = [](const Saved& s) { return s.progress.coins + s.Stocks(); };
       if (gained(end) <= 0) return std::string("the uncut run was not paid");
       const int spins = now.ints.at("Spinned"), prize = now.ints.at("SpinPrize");
       // Three states in order: nothing spun, spun with the prize saved but not given, and given
       // with the saved prize cleared. A gain with the prize still saved fits none of them, as it
       // could be collected again.
       const bool untouched = spins == 0 && prize == 0 && gained(now) == 0;
       const bool spun = spins == 1 && prize > 0 && gained(now) == 0;
       const bool paid = spins == 1 && prize == 0 && gained(now) > 0;
       return Expect(untouched || spun || paid, "spins " + std::to_string(spins) + ", prize " + std::to_string(prize) +
                                                    ", gained " + std::to_string(gained(now)));
     },
     [](const Saved&, const Saved&, const Saved& now, const Saved& started) {
       // A prize left saved is offered again, not paid by the start itself.
       return Expect(started.progress.coins + started.Stocks() == now.progress.coins + now.Stocks(), "the start paid the prize");
     }},
    // The weekly reward's fourth tile: its coins, the tile and the claim time land in one commit.
    {"a weekly reward tile claimed",
     [] {
       UserProgress::Record r;
       r.coins = 100;
       r.stage_level = 1;
       SeedReturningPlayer(r);
       P::SetInt("LatestDay", 2);
       P::SetString("DateReward", "03/15/2026 08:00:00");  // Sunday, 25 hours before the start
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!AtHome(p) || !p.Tap("Btn_DailyReward_Weekly")) return Player::Failed("no weekly reward button");
       p.Seconds(0.6f);
       if (!p.Tap("ButtonClaimReward")) return Player::Failed("no weekly claim");
       p.Seconds(2.f);
       return true;
     },
     {"LatestDay"},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       if (end.progress.coins <= base.progress.coins || end.ints.at("LatestDay") != 3)
         return std::string("the uncut run was not paid");
       const int coins = now.progress.coins, tile = now.ints.at("LatestDay");
       // The tile moves from 2 to 3 together with the coins. The amount comes from the uncut run,
       // so only the pairing is fixed here.
       const bool sound = (coins == base.progress.coins && tile == 2) || (coins == end.progress.coins && tile == 3);
       return Expect(sound, "coins " + std::to_string(coins) + " with the tile " + std::to_string(tile));
     },
     [](const Saved&, const Saved&, const Saved& now, const Saved& started) {
       return Expect(started.progress.coins == now.progress.coins, "the start changed the coins");
     }},
    // A chest of a passed journey level on the level map: its coins and its claimed mark land in
    // one commit.
    {"a level map chest claimed",
     [] {
       UserProgress::Record r;
       r.coins = 100;
       r.stage_level = 11;
       SeedReturningPlayer(r);
       P::SetInt("BestStageLevel", 11);
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!p.Until([] { return Player::Scene() == Data::scene_home && eng::Object::FindObjectOfType<CtrHome>(); }, 30.f))
         return false;
       p.Seconds(0.5f);
       eng::Object::FindObjectOfType<CtrHome>()->SetBottomPanelIndex(CtrHome::kPageLevels);
       p.Seconds(1.2f);
       // The map exists only as part of the levels page, so it is looked up after the switch and
       // its pause. It has to be scrolled before the tap, which finds the chest by its name.
       auto* map = eng::Object::FindObjectOfType<lists::LevelMapGridLumo>();
       if (!map) return Player::Failed("no level map");
       map->ScrollTo(50 - 10, 0.5f, 0.5f);  // level 10, passed, with two chests
       p.Seconds(0.2f);
       if (!p.Tap("Button_Reward_1")) return Player::Failed("no claimable chest on level 10");
       p.Seconds(0.6f);
       if (!p.Tap("ButtonClaim")) return Player::Failed("no reward popup");
       p.Seconds(1.5f);
       return true;
     },
     {"JourneyLevel_00010_Reward_1"},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       if (end.progress.coins <= base.progress.coins || end.ints.at("JourneyLevel_00010_Reward_1") != 1)
         return std::string("the uncut run was not paid");
       const int coins = now.progress.coins, claimed = now.ints.at("JourneyLevel_00010_Reward_1");
       // Either the old coins without the mark or the new coins with it. New coins without the
       // mark would let the same chest be claimed again.
       const bool sound = (coins == base.progress.coins && claimed == 0) || (coins == end.progress.coins && claimed == 1);
       return Expect(sound, "coins " + std::to_string(coins) + " with the chest mark " + std::to_string(claimed));
     },
     nullptr},
};

TEST_P(KillAtEachCommit, EveryCommitLeavesAWholeStore) { Run(kFlows[GetParam()]); }

// Range leaves out its end, so the indexes run from 0 to the last row. They follow the size of the
// table by themselves.
INSTANTIATE_TEST_SUITE_P(Flows, KillAtEachCommit, ::testing::Range(0, static_cast<int>(std::size(kFlows))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Becomes part of the test's name, where GoogleTest takes only letters,
                           // digits and underscores: "first run" turns into "first_run". The names
                           // must also differ within a table, so two rows should not be alike
                           // apart from punctuation.
                           std::string name = kFlows[info.param].name;
                           // The character is widened through unsigned char because isalnum is
                           // undefined for negative values.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace

// Home purchases that write the store: each price and what it buys land in one commit.
bool StepCarousel(Player& p, int steps) {
  // Calls the carousel's pointer handlers itself instead of queueing input, so the position on the
  // screen has no part in it. The carousel must already be choosing, or the swipes would move
  // nothing.
  auto* carousel = eng::Object::FindObjectOfType<PanelMyPageScroll>();
  if (!carousel || !carousel->isOn) return Player::Failed("the avatar carousel is not choosing");
  // Each round is one swipe of 100 units to the left, meant to move on by one avatar. The pause
  // lets the carousel come to rest before the next swipe.
  for (int i = 0; i < steps; ++i) {
    eng::PointerEventData e;
    e.position = {600, 900};
    carousel->OnPointerDown(e);
    e.position = {500, 900};
    carousel->OnDrag(e);
    carousel->OnPointerUp(e);
    p.Seconds(0.4f);
  }
  return true;
}

// Goes from the home screen over the profile card and the popup to the page that changes the icon,
// with a pause for each to open. Afterwards the carousel should be choosing, which StepCarousel
// checks.
bool OpenAvatarCarousel(Player& p) {
  if (!AtHome(p) || !p.Tap("Btn_MyInfo")) return Player::Failed("no profile card");
  p.Seconds(0.4f);
  if (!p.Tap("Btn_MyPage_Profile")) return Player::Failed("no profile popup");
  p.Seconds(0.6f);
  if (!p.Tap("Btn_Profile_ChangeIcon")) return Player::Failed("no profile page");
  p.Seconds(0.3f);
  return true;
}

// Gives the index of the first avatar sold for this currency, or -1. The flows use it as the
// number of swipes and refuse anything below 1, so it relies on the carousel opening at the first
// avatar.
int FirstAvatarPricedIn(CostType cost) {
  const auto& all = AvatarCatalog::All();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].cost == cost) return static_cast<int>(i);
  return -1;
}

// The unlock keys in the intKeys column are worked out when this table is initialised, before main
// runs, so the avatar catalogue has to be usable without the engine or an open store.
const Flow kHomePurchaseFlows[] = {
    {"an avatar bought with coins",
     [] {
       UserProgress::Record r;
       r.coins = 5000;
       r.stage_level = 1;
       SeedReturningPlayer(r);
     },
     nullptr,
     [](Player& p, const auto&) {
       const int icon = FirstAvatarPricedIn(CostType::Coin);
       // The order matters: an index that cannot be reached is refused before the game is played,
       // and the carousel has to be open before it can be stepped.
       if (icon < 1 || !OpenAvatarCarousel(p) || !StepCarousel(p, icon)) return false;
       if (!p.Tap("Btn_Avatar_BuyCoin")) return Player::Failed("no coin price");
       p.Seconds(0.5f);
       return true;
     },
     {PanelMyPageScroll::UnlockKey(FirstAvatarPricedIn(CostType::Coin))},
     [](const Saved& base, const Saved& end, const Saved& now, const std::string&) {
       const std::string key = PanelMyPageScroll::UnlockKey(FirstAvatarPricedIn(CostType::Coin));
       if (end.ints.at(key) != 1 || end.progress.coins >= base.progress.coins) return std::string("the uncut run bought nothing");
       const int coins = now.progress.coins, owned = now.ints.at(key);
       // Either the old coins without the avatar or the reduced coins with it. The price is taken
       // from the uncut run, so the catalogue may change it freely.
       return Expect((coins == base.progress.coins && owned == 0) || (coins == end.progress.coins && owned == 1),
                     "coins " + std::to_string(coins) + " with the avatar owned " + std::to_string(owned));
     },
     nullptr},
    {"an avatar bought with gems",
     [] {
       UserProgress::Record r;
       r.stage_level = 1;
       SeedReturningPlayer(r);
       P::SetInt("Gem", 500);
     },
     nullptr,
     [](Player& p, const auto&) {
       const int icon = FirstAvatarPricedIn(CostType::Gem);
       if (icon < 1 || !OpenAvatarCarousel(p) || !StepCarousel(p, icon)) return false;
       if (!p.Tap("Btn_Avatar_BuyGem")) return Player::Failed("no gem price");
       p.Seconds(0.5f);
       return true;
     },
     {"Gem", PanelMyPageScroll::UnlockKey(FirstAvatarPricedIn(CostType::Gem))},
     [](const Saved&, const Saved& end, const Saved& now, const std::string&) {
       const std::string key = PanelMyPageScroll::UnlockKey(FirstAvatarPricedIn(CostType::Gem));
       if (end.ints.at(key) != 1 || end.ints.at("Gem") >= 500) return std::string("the uncut run bought nothing");
       // Gems are a key of their own and not part of the progress record, so here two separate
       // keys have to change in one commit.
       const int gems = now.ints.at("Gem"), owned = now.ints.at(key);
       return Expect((gems == 500 && owned == 0) || (gems == end.ints.at("Gem") && owned == 1),
                     "gems " + std::to_string(gems) + " with the avatar owned " + std::to_string(owned));
     },
     nullptr},
    {"gems exchanged for coins",
     [] {
       UserProgress::Record r;
       r.coins = 50;
       r.stage_level = 1;
       SeedReturningPlayer(r);
       P::SetInt("Gem", 100);
     },
     nullptr,
     [](Player& p, const auto&) {
       if (!AtHome(p)) return false;
       eng::Object::FindObjectOfType<CtrHome>()->SetBottomPanelIndex(CtrHome::kPageStore);
       p.Seconds(0.8f);
       if (!p.Tap("Btn_GemExchange")) return Player::Failed("no exchange button on the store page");
       p.Seconds(0.3f);
       if (!p.Tap("Btn_BuyCoin_1")) return Player::Failed("no exchange pack");
       p.Seconds(1.5f);
       return true;
     },
     {"Gem"},
     [](const Saved&, const Saved& end, const Saved& now, const std::string&) {
       if (end.ints.at("Gem") != 50 || end.progress.coins != 450) return std::string("the uncut run exchanged nothing");
       const int gems = now.ints.at("Gem"), coins = now.progress.coins;
       // One pack turns 50 gems into 400 coins: 100 gems with 50 coins before, 50 gems with 450
       // coins after. Gems gone without the coins, or coins with all the gems still there, is a
       // cut through the exchange.
       return Expect((gems == 100 && coins == 50) || (gems == 50 && coins == 450),
                     "gems " + std::to_string(gems) + " with coins " + std::to_string(coins));
     },
     nullptr},
};

// An empty subclass gives this table its own suite. An instantiation applies to all tests of its
// fixture, so with the base class the indexes of this table would also be run against kFlows.
class KillAtEachRewardCommit : public KillAtEachCommit {};
TEST_P(KillAtEachRewardCommit, EveryCommitLeavesAWholeStore) { Run(kRewardFlows[GetParam()]); }
INSTANTIATE_TEST_SUITE_P(RewardFlows, KillAtEachRewardCommit, ::testing::Range(0, static_cast<int>(std::size(kRewardFlows))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name = kRewardFlows[info.param].name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Separate for the same reason: these indexes belong to kHomePurchaseFlows only, while the
// children, the cuts and the checks all come from the base class.
class KillAtEachHomePurchaseCommit : public KillAtEachCommit {};
TEST_P(KillAtEachHomePurchaseCommit, EveryCommitLeavesAWholeStore) { Run(kHomePurchaseFlows[GetParam()]); }
INSTANTIATE_TEST_SUITE_P(HomePurchaseFlows, KillAtEachHomePurchaseCommit,
                         ::testing::Range(0, static_cast<int>(std::size(kHomePurchaseFlows))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name = kHomePurchaseFlows[info.param].name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });
#endif  // MERGEBOARD_DEVELOPER

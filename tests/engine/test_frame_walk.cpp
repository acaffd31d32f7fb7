// The canvas walk keeps which objects it visits until the scene's shape changes, and each object's
// matrix and rectangle while its own inputs and its parent's are the same; a frame built on the
// kept walk must hold exactly what a walk found afresh holds, whatever changed in between.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/collider_2d.h"
#include "engine/event_system.h"
#include "engine/frame_scene.h"
#include "engine/input.h"
#include "engine/sprite_renderer.h"
#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/ui_builder.h"

using namespace eng;

namespace {

// Everything a frame scene holds, floats in hex so that any difference shows.
std::string Describe(const FrameScene& fs) {
  // Objects are written by name, not by address, so scene names must be distinct for a mix-up
  // between two of them to show.
  std::string out;
  char buf[512];
  for (const CanvasBatch& b : fs.canvases) {
    std::snprintf(buf, sizeof buf, "batch %s sort %d order %d world %d\n", b.canvas->name().c_str(), b.sortingOrder, b.order,
                  int(b.world));
    out += buf;
    for (const CanvasItem& it : b.items) {
      const auto& m = it.toTarget;
      // %a prints a float's exact value, so matrices that differ in the last bit give different
      // text, which a rounded decimal could hide.
      std::snprintf(buf, sizeof buf, "  %s [%a %a %a %a %a %a] alpha %a clip %d (%a %a %a %a) blocks %d rect %d (%a %a %a %a)\n",
                    it.graphic->name().c_str(), m.a, m.b, m.c, m.d, m.tx, m.ty, it.alpha, int(it.clipped), it.clip.x, it.clip.y,
                    it.clip.w, it.clip.h, int(it.blocksRaycasts), int(it.hasRect), it.rect.x, it.rect.y, it.rect.width,
                    it.rect.height);
      out += buf;
    }
  }
  for (const WorldItem& w : fs.world) {
    const auto& m = w.world;
    std::snprintf(buf, sizeof buf, "world %s sort %d order %d [%a %a %a %a %a %a]\n", w.sprite->name().c_str(), w.sortingOrder,
                  w.order, m.a, m.b, m.c, m.d, m.tx, m.ty);
    out += buf;
  }
  // Only the collider's name and order are written here; where it lies is covered by the raycasts
  // in Everything.
  for (const ColliderItem& c : fs.colliders)
    out += "collider " + c.collider->name() + " sort " + std::to_string(c.sortingOrder) + " order " + std::to_string(c.order) + "\n";
  return out;
}

// A canvas with a faded panel, a mask, text, a switched-off subtree, an object that draws
// nothing and a second canvas sorted above.
struct WalkScene {
  // Members are initialised in declaration order, and the canvas and camera object below are
  // created by their initialisers, so the engine has to stay first.
  Engine engine;
  GameObject* canvas = UIBuilder::CreateCanvas("Canvas");
  GameObject *panel = nullptr, *clipper = nullptr, *plain = nullptr;
  CanvasGroup* group = nullptr;
  Image *back = nullptr, *badge = nullptr, *hidden = nullptr, *lifted = nullptr;
  Text* label = nullptr;

  // A null parent means the main canvas. Position and size are in pixels measured from the
  // parent's top left corner.
  GameObject* Box(const std::string& name, float x, float y, float w, float h, Transform* parent = nullptr) {
    return UIBuilder::CreateObject(name, parent ? parent : canvas->transform(), UIBuilder::FromTopLeft(x, y, w, h));
  }
  Image* ImageAt(const std::string& name, float x, float y, float w, float h, Color c, Transform* parent = nullptr) {
    return UIBuilder::AddImage(name, parent ? parent : canvas->transform(), UIBuilder::FromTopLeft(x, y, w, h), {}, c);
  }
  WalkScene() {
    // Panel, clipper and badge form a chain, so a change to the panel has to reach the badge
    // through two parents, along with the group's alpha and the mask's clip rectangle.
    panel = Box("panel", 540, 700, 800, 600);
    group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.75f;
    back = ImageAt("back", 400, 300, 800, 600, Color(0.2f, 0.3f, 0.4f, 1), panel->transform());
    clipper = Box("clipper", 400, 300, 400, 200, panel->transform());
    clipper->AddComponent<RectMask2D>();
    badge = ImageAt("badge", 100, 100, 300, 120, Color(1, 0.5f, 0, 1), clipper->transform());
    label = UIBuilder::AddText("label", panel->transform(), UIBuilder::FromTopLeft(50, 50, 300, 80), "Hello");
    // Has no graphic until one of the changes adds an Image, which must bring it into a walk that
    // was kept without it.
    plain = Box("plain", 100, 1500, 50, 50);
    hidden = ImageAt("hidden", 540, 1500, 200, 200, Color(1, 0, 0, 1));
    ImageAt("hiddenChild", 10, 10, 50, 50, Color(0, 1, 0, 1), hidden->transform());
    // Switched off with a child beneath it, so switching it on later must bring in a whole
    // subtree.
    hidden->gameObject()->SetActive(false);
    top = UIBuilder::CreateCanvas("Top", 3);
    lifted = ImageAt("lifted", 300, 300, 100, 100, Color::white(), top->transform());
    cameraObject->tag = "MainCamera";
    camera = cameraObject->AddComponent<Camera>();
    near = WorldBox("near", {-2, -3, 0}, 2);
    far = WorldBox("far", {-1.5f, -3, 0}, 1);
    // An image with no canvas among its parents, only a world object.
    ImageAt("farChild", 0, 0, 10, 10, Color::white(), far->transform());
    engine.StepFrames(1);
  }
  // A world object a finger hits through its collider.
  GameObject* WorldBox(const std::string& name, Vector3 at, int sorting) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetLocalPosition(at);
    go->AddComponent<SpriteRenderer>()->sortingOrder = sorting;
    go->AddComponent<BoxCollider2D>()->size = {2, 2};
    return go;
  }
  GameObject* top = nullptr;
  GameObject* cameraObject = GameObject::Create("Main Camera");
  Camera* camera = nullptr;
  GameObject *near = nullptr, *far = nullptr;
};

std::string Built(bool hitTest) {
  // The scene object is new on each call, so whatever carries over between builds lives in the
  // static walk that ForgetWalk drops.
  FrameScene fs;
  fs.Build(hitTest);
  return Describe(fs);
}

// Both builds, and what a finger finds over the whole canvas.
std::string Everything() {
  std::string out = "draw\n" + Built(false) + "hit test\n" + Built(true);
  // Samples 24 columns by 43 rows, 1032 points, each listing its hits in the order returned.
  for (float y = 10; y < 1920; y += 45)
    for (float x = 10; x < 1080; x += 45) {
      std::string at;
      for (const RaycastResult& r : EventSystem::RaycastAll(Input::CanvasToScreen({x, y}))) at += " " + r.gameObject->name;
      // Points without a hit are left out, but the others carry their coordinates, so a lost or
      // added hit still changes the text.
      if (!at.empty()) out += std::to_string(int(x)) + "," + std::to_string(int(y)) + ":" + at + "\n";
    }
  return out;
}

struct Change {
  const char* what;
  std::function<void(WalkScene&)> apply;
  // For changes that need a special starting state: it is applied before the first build, so that
  // the comparison isolates what apply does.
  std::function<void(WalkScene&)> before = nullptr;  // done before the first build
};

RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }

// The first line where two descriptions part.
std::string FirstDifference(const std::string& a, const std::string& b) {
  // Finds the first position where the two texts part; the rest widens it to a line for the
  // failure message.
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const size_t from = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
  return a.substr(from, a.find('\n', at) - from) + "\n  against\n" + b.substr(from, b.find('\n', at) - from);
}

}  // namespace

TEST(FrameWalk, AKeptWalkBuildsWhatAFreshWalkBuildsAfterEveryKindOfChange) {
  // SDL reads this variable when its video part starts, so it has to be set before Display::Init.
  // The last argument replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_TRUE(Display::Init(true));
  // The lambdas capture nothing and work only on the scene passed in, so each entry can run on a
  // scene of its own.
  const Change changes[] = {
      {"an image moves", [](WalkScene& f) { f.badge->rectTransform()->anchoredPosition.x += 37.25f; }},
      {"an image turns", [](WalkScene& f) { f.badge->transform()->SetLocalRotation(-20); }},
      {"an image is scaled", [](WalkScene& f) { f.back->transform()->SetLocalScale({1.25f, 0.5f, 1}); }},
      {"an image's anchors spread", [](WalkScene& f) {
         // With the anchors apart, the badge's size depends on its parent's size as well as on its
         // own fields.
         f.badge->rectTransform()->anchorMin = {0, 0.25f};
         f.badge->rectTransform()->anchorMax = {1, 0.75f};
       }},
      {"an image's pivot moves", [](WalkScene& f) { f.badge->rectTransform()->pivot = {0, 1}; }},
      {"an image grows", [](WalkScene& f) { f.lifted->rectTransform()->sizeDelta.y += 300; }},
      {"a parent moves", [](WalkScene& f) { RectOf(f.panel)->anchoredPosition.y -= 155.5f; }},
      {"a parent is resized", [](WalkScene& f) { RectOf(f.panel)->sizeDelta.x += 120; }},
      {"a parent's pivot moves", [](WalkScene& f) { RectOf(f.panel)->pivot = {0.1f, 0.9f}; }},
      {"a parent turns and scales", [](WalkScene& f) {
         f.panel->transform()->SetLocalRotation(12);
         f.panel->transform()->SetLocalScale({0.5f, 2, 1});
       }},
      {"the canvas is scaled", [](WalkScene& f) { f.canvas->transform()->SetLocalScale({0.75f, 0.75f, 1}); }},
      {"a group fades out", [](WalkScene& f) { f.group->alpha = 0; }},
      {"a faded group's image moves, then the group shows", [](WalkScene& f) {
         // The group starts at alpha 0, so the walk is first built while the badge is invisible.
         // It then moves during a frame that does not draw it, and once the group shows, a matrix
         // kept from before the move would put it in the old place.
         f.badge->rectTransform()->anchoredPosition.y += 60;
         f.engine.StepFrames(1);  // a frame that draws nothing of the group
         f.group->alpha = 1;
       }, [](WalkScene& f) { f.group->alpha = 0; }},
      {"a group stops blocking", [](WalkScene& f) { f.group->blocksRaycasts = false; }},
      {"a graphic stops taking hits", [](WalkScene& f) { f.badge->raycastTarget = false; }},
      {"the mask grows", [](WalkScene& f) { RectOf(f.clipper)->sizeDelta.y += 300; }},
      {"a canvas is sorted lower", [](WalkScene& f) { f.lifted->canvas()->sortingOrder = -4; }},
      {"a panel is switched off", [](WalkScene& f) { f.clipper->SetActive(false); }},
      {"a hidden subtree is switched on", [](WalkScene& f) { f.hidden->gameObject()->SetActive(true); }},
      {"a graphic is disabled", [](WalkScene& f) { f.back->SetEnabled(false); }},
      {"an object that drew nothing gets an image", [](WalkScene& f) { f.plain->AddComponent<Image>(); }},
      {"an image is created", [](WalkScene& f) { f.ImageAt("new", 700, 100, 60, 60, Color::white(), f.panel->transform()); }},
      {"an image changes parent", [](WalkScene& f) { f.badge->transform()->SetParent(f.panel->transform(), false); }},
      {"an image moves to a moved parent", [](WalkScene& f) {
         // Two changes with no frame between them: the new parent has moved, and the image now
         // hangs from it. Passing false keeps the local values, so the image's place on the canvas
         // must change.
         RectOf(f.panel)->anchoredPosition.x += 90;
         f.lifted->transform()->SetParent(f.panel->transform(), false);
       }},
      {"siblings change order", [](WalkScene& f) { f.label->transform()->SetAsFirstSibling(); }},
      {"a nested canvas sorts on its own", [](WalkScene& f) {
         // The badge becomes a canvas of its own inside the panel and the mask, with a sorting
         // order above the 3 given to Top.
         auto* cv = f.badge->gameObject()->AddComponent<Canvas>();
         cv->overrideSorting = true;
         cv->sortingOrder = 7;
       }},
      {"an object is destroyed", [](WalkScene& f) {
         // The clipper takes the badge with it. The step runs before the comparison so that the
         // destruction has taken effect.
         Object::Destroy(f.clipper);
         f.engine.StepFrames(1);
       }},
      {"a world object moves", [](WalkScene& f) { f.far->transform()->SetLocalPosition({1, 2, 0}); }},
      {"a world object turns", [](WalkScene& f) { f.far->transform()->SetLocalRotation(45); }},
      {"a collider's sprite sorts higher", [](WalkScene& f) { f.far->GetComponent<SpriteRenderer>()->sortingOrder = 5; }},
      {"the camera moves under a world canvas", [](WalkScene& f) { f.cameraObject->transform()->SetLocalPosition({1, -2, -10}); },
       [](WalkScene& f) {
         // Switching to world space happens before the first build, so afterwards only the camera
         // differs. No object of the canvas changes then, yet its place on the target does, and a
         // kept matrix must notice that. The scale turns 100 pixels into one world unit.
         f.top->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
         f.top->transform()->SetLocalScale({0.01f, 0.01f, 1});
       }},
      {"the camera zooms under a world canvas", [](WalkScene& f) { f.camera->orthographicSize = 8; },
       [](WalkScene& f) {
         // Same start as the case above, but the camera stays in place and only its orthographic
         // size changes.
         f.top->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
         f.top->transform()->SetLocalScale({0.01f, 0.01f, 1});
       }},
  };
  for (const Change& ch : changes) {
    SCOPED_TRACE(ch.what);
    // Built anew for each entry, so changes do not add up and a failure belongs to the entry named
    // in the trace.
    WalkScene scene;
    if (ch.before) ch.before(scene);
    // The walk is static and may still describe the scene of the previous pass, whose objects are
    // gone, so it is dropped before the first build.
    FrameScene::ForgetWalk();
    // Besides giving the text to compare with, this build fills the walk that the next one may
    // reuse.
    const std::string was = Everything();
    ch.apply(scene);
    // No ForgetWalk comes before this call: the walk itself has to find out what the change made
    // stale.
    const std::string kept = Everything();
    FrameScene::ForgetWalk();
    const std::string fresh = Everything();
    EXPECT_TRUE(kept == fresh) << FirstDifference(kept, fresh);
    // Guards the comparison above, since a change with no visible effect would leave kept and
    // fresh equal even if the walk missed it.
    EXPECT_NE(fresh, was) << "the change shows in the frame";
  }
}

TEST(FrameWalk, AKeptWalkDrawsTheSamePixelsAsAFreshOne) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_TRUE(Display::Init(true));
  WalkScene s;
  // Uses EXPECT because the lambda returns a value, and gtest's ASSERT macros can only leave a
  // function that returns void.
  auto frame = [] {
    EXPECT_TRUE(Display::RenderFrame());
    std::vector<Color> px;
    // Every eighth pixel each way gives 135 by 240 samples, 32400 in all, which keeps the reading
    // short.
    for (int y = 0; y < 1920; y += 8)
      for (int x = 0; x < 1080; x += 8) px.push_back(Display::ReadPixel(x, y));
    return px;
  };
  const auto first = frame();
  // Changes that leave the scene's shape as it was: the walk is kept.
  s.badge->rectTransform()->anchoredPosition.y -= 40;
  // Scaling the panel alters the matrices of everything under it, while the list of visited
  // objects stays the same.
  s.panel->transform()->SetLocalScale({0.9f, 0.9f, 1});
  s.group->alpha = 0.5f;
  const auto kept = frame();
  FrameScene::ForgetWalk();
  const auto fresh = frame();
  // Shows that the changes reached the pixels, without which the equality below would prove
  // little.
  EXPECT_TRUE(kept != first);
  // Colours are compared exactly, with no tolerance, since both frames draw the same scene state.
  EXPECT_TRUE(kept == fresh);
}

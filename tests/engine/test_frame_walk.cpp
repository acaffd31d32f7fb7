// The canvas walk keeps which objects it visits until the scene's shape changes; a frame built on
// the kept walk must hold exactly what a walk found afresh holds, whatever changed in between.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/canvas.h"
#include "engine/frame_scene.h"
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
  std::string out;
  char buf[512];
  for (const CanvasBatch& b : fs.canvases) {
    std::snprintf(buf, sizeof buf, "batch %s sort %d order %d world %d\n", b.canvas->name().c_str(), b.sortingOrder, b.order,
                  int(b.world));
    out += buf;
    for (const CanvasItem& it : b.items) {
      const auto& m = it.toTarget;
      std::snprintf(buf, sizeof buf, "  %s [%a %a %a %a %a %a] alpha %a clip %d (%a %a %a %a) blocks %d rect %d (%a %a %a %a)\n",
                    it.graphic->name().c_str(), m.a, m.b, m.c, m.d, m.tx, m.ty, it.alpha, int(it.clipped), it.clip.x, it.clip.y,
                    it.clip.w, it.clip.h, int(it.blocksRaycasts), int(it.hasRect), it.rect.x, it.rect.y, it.rect.width,
                    it.rect.height);
      out += buf;
    }
  }
  return out;
}

// A canvas with a faded panel, a mask, text, a switched-off subtree, an object that draws
// nothing and a second canvas sorted above.
struct WalkScene {
  Engine engine;
  GameObject* canvas = UIBuilder::CreateCanvas("Canvas");
  GameObject *panel = nullptr, *clipper = nullptr, *plain = nullptr;
  CanvasGroup* group = nullptr;
  Image *back = nullptr, *badge = nullptr, *hidden = nullptr, *lifted = nullptr;
  Text* label = nullptr;

  GameObject* Box(const std::string& name, float x, float y, float w, float h, Transform* parent = nullptr) {
    return UIBuilder::CreateObject(name, parent ? parent : canvas->transform(), UIBuilder::FromTopLeft(x, y, w, h));
  }
  Image* ImageAt(const std::string& name, float x, float y, float w, float h, Color c, Transform* parent = nullptr) {
    return UIBuilder::AddImage(name, parent ? parent : canvas->transform(), UIBuilder::FromTopLeft(x, y, w, h), {}, c);
  }
  WalkScene() {
    panel = Box("panel", 540, 700, 800, 600);
    group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.75f;
    back = ImageAt("back", 400, 300, 800, 600, Color(0.2f, 0.3f, 0.4f, 1), panel->transform());
    clipper = Box("clipper", 400, 300, 400, 200, panel->transform());
    clipper->AddComponent<RectMask2D>();
    badge = ImageAt("badge", 100, 100, 300, 120, Color(1, 0.5f, 0, 1), clipper->transform());
    label = UIBuilder::AddText("label", panel->transform(), UIBuilder::FromTopLeft(50, 50, 300, 80), "Hello");
    plain = Box("plain", 100, 1500, 50, 50);
    hidden = ImageAt("hidden", 540, 1500, 200, 200, Color(1, 0, 0, 1));
    ImageAt("hiddenChild", 10, 10, 50, 50, Color(0, 1, 0, 1), hidden->transform());
    hidden->gameObject()->SetActive(false);
    GameObject* top = UIBuilder::CreateCanvas("Top", 3);
    lifted = ImageAt("lifted", 300, 300, 100, 100, Color::white(), top->transform());
    engine.StepFrames(1);
  }
};

std::string Built(bool hitTest) {
  FrameScene fs;
  fs.Build(hitTest);
  return Describe(fs);
}

struct Change {
  const char* what;
  std::function<void(WalkScene&)> apply;
};

}  // namespace

TEST(FrameWalk, AKeptWalkBuildsWhatAFreshWalkBuildsAfterEveryKindOfChange) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_TRUE(Display::Init(true));
  const Change changes[] = {
      {"an image moves", [](WalkScene& f) { f.badge->rectTransform()->anchoredPosition.x += 37.25f; }},
      {"a parent is resized", [](WalkScene& f) { f.panel->GetComponent<RectTransform>()->sizeDelta.x += 120; }},
      {"a parent turns and scales", [](WalkScene& f) {
         f.panel->transform()->SetLocalRotation(12);
         f.panel->transform()->SetLocalScale({0.5f, 2, 1});
       }},
      {"a group fades out", [](WalkScene& f) { f.group->alpha = 0; }},
      {"a group stops blocking", [](WalkScene& f) { f.group->blocksRaycasts = false; }},
      {"a graphic stops taking hits", [](WalkScene& f) { f.badge->raycastTarget = false; }},
      {"the mask grows", [](WalkScene& f) { f.clipper->GetComponent<RectTransform>()->sizeDelta.y += 300; }},
      {"a canvas is sorted lower", [](WalkScene& f) { f.lifted->canvas()->sortingOrder = -4; }},
      {"a panel is switched off", [](WalkScene& f) { f.clipper->SetActive(false); }},
      {"a hidden subtree is switched on", [](WalkScene& f) { f.hidden->gameObject()->SetActive(true); }},
      {"a graphic is disabled", [](WalkScene& f) { f.back->SetEnabled(false); }},
      {"an object that drew nothing gets an image", [](WalkScene& f) { f.plain->AddComponent<Image>(); }},
      {"an image is created", [](WalkScene& f) { f.ImageAt("new", 700, 100, 60, 60, Color::white(), f.panel->transform()); }},
      {"an image changes parent", [](WalkScene& f) { f.badge->transform()->SetParent(f.panel->transform(), false); }},
      {"siblings change order", [](WalkScene& f) { f.label->transform()->SetAsFirstSibling(); }},
      {"a nested canvas sorts on its own", [](WalkScene& f) {
         auto* cv = f.badge->gameObject()->AddComponent<Canvas>();
         cv->overrideSorting = true;
         cv->sortingOrder = 7;
       }},
      {"an object is destroyed", [](WalkScene& f) {
         Object::Destroy(f.clipper);
         f.engine.StepFrames(1);
       }},
  };
  for (const Change& ch : changes) {
    SCOPED_TRACE(ch.what);
    bool shows = false;
    for (bool hitTest : {false, true}) {
      WalkScene scene;
      FrameScene::ForgetWalk();
      const std::string was = Built(hitTest);
      ch.apply(scene);
      const std::string kept = Built(hitTest);
      FrameScene::ForgetWalk();
      const std::string fresh = Built(hitTest);
      EXPECT_EQ(kept, fresh) << (hitTest ? "hit test" : "draw");
      shows = shows || fresh != was;
    }
    EXPECT_TRUE(shows) << "the change shows in the frame";
  }
}

TEST(FrameWalk, AKeptWalkDrawsTheSamePixelsAsAFreshOne) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_TRUE(Display::Init(true));
  WalkScene s;
  auto frame = [] {
    EXPECT_TRUE(Display::RenderFrame());
    std::vector<Color> px;
    for (int y = 0; y < 1920; y += 8)
      for (int x = 0; x < 1080; x += 8) px.push_back(Display::ReadPixel(x, y));
    return px;
  };
  const auto first = frame();
  // Changes that leave the scene's shape as it was: the walk is kept.
  s.badge->rectTransform()->anchoredPosition.y -= 40;
  s.panel->transform()->SetLocalScale({0.9f, 0.9f, 1});
  s.group->alpha = 0.5f;
  const auto kept = frame();
  FrameScene::ForgetWalk();
  const auto fresh = frame();
  EXPECT_TRUE(kept != first);
  EXPECT_TRUE(kept == fresh);
}

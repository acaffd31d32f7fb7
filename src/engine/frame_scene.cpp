#include "engine/frame_scene.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/collider_2d.h"
#include "engine/engine.h"
#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/sprite_renderer.h"
#include "engine/world_text.h"

namespace eng {

Transform::Affine FrameScene::ScreenToTarget() {
  Transform::Affine m;
  m.d = -1;
  m.ty = float(Screen::height());
  return m;
}

Transform::Affine FrameScene::CanvasToScreen(const Canvas* c, Camera* cam) {
  if (!c || c->renderMode == RenderMode::ScreenSpaceOverlay) return {};
  Camera* k = cam ? cam : c->worldCamera.get();
  if (!k) k = Camera::main();
  if (!k) return {};
  return k->WorldToScreenMatrix();
}

namespace {

struct VisitState {
  Transform::Affine parentWorld;
  Transform::Affine canvasToTarget;
  int batch = -1;
  bool world = false;
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  PixelRect clip;
  Rect parentRect;  // of a RectTransform parent, else empty (as RectTransform::ParentRect)
};

struct Builder {
  FrameScene& fs;
  bool hitTest;
  int order = 0;

  void Visit(Transform* t, VisitState st) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->IsDestroyRequested()) return;
    // The parent's rectangle is passed down, not found again up the tree for every object.
    RectTransform* rt = t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
    const Rect ownRect = rt ? rt->RectIn(st.parentRect) : Rect{0, 0, 0, 0};
    Transform::Affine world = st.parentWorld * (rt ? rt->LocalMatrixAt(rt->LocalPositionIn(st.parentRect)) : t->LocalMatrix());
    int myOrder = order++;
    bool hasMask = false;
    for (auto& cptr : go->components()) {
      Component* c = cptr.get();
      if (c == t || !c->enabled()) continue;
      if (c->Is(Component::kCanvas)) {
        auto* cv = static_cast<Canvas*>(c);
        bool root = st.batch < 0;
        if (root || cv->overrideSorting) {
          CanvasBatch b;
          b.canvas = cv;
          b.sortingOrder = cv->sortingOrder;
          b.order = myOrder;
          if (root) {
            st.world = cv->renderMode == RenderMode::WorldSpace;
            st.canvasToTarget = FrameScene::ScreenToTarget() * FrameScene::CanvasToScreen(cv, nullptr);
            st.clipped = false;
            if (st.world) b.camera = cv->worldCamera.get() ? cv->worldCamera.get() : Camera::main();
          } else {
            b.camera = fs.canvases[size_t(st.batch)].camera;
          }
          b.world = st.world;
          fs.canvases.push_back(std::move(b));
          st.batch = int(fs.canvases.size()) - 1;
        }
      } else if (c->Is(Component::kCanvasGroup)) {
        auto* g = static_cast<CanvasGroup*>(c);
        if (g->ignoreParentGroups) {
          st.alpha = g->alpha;
          st.blocks = g->blocksRaycasts;
        } else {
          st.alpha *= g->alpha;
          st.blocks = st.blocks && g->blocksRaycasts;
        }
      } else if (c->Is(Component::kRectMask)) {
        hasMask = true;
      }
    }
    if (st.batch >= 0) {
      if (!hitTest || st.blocks) {
        for (auto& cptr : go->components()) {
          if (!cptr->Is(Component::kGraphic) || !cptr->enabled()) continue;
          auto* g = static_cast<Graphic*>(cptr.get());
          if (hitTest && !g->raycastTarget) continue;
          if (!hitTest && st.alpha <= 0.001f) continue;
          CanvasItem it;
          it.graphic = g;
          it.toTarget = st.canvasToTarget * world;
          it.alpha = st.alpha;
          it.clipped = st.clipped;
          it.clip = st.clip;
          it.blocksRaycasts = st.blocks;
          fs.canvases[size_t(st.batch)].items.push_back(it);
        }
      }
      if (hasMask) {
        if (rt) {
          const Rect& r = ownRect;
          Transform::Affine m = st.canvasToTarget * world;
          Vector2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
                          m.Apply({r.xMax(), r.y})};
          float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
          for (auto& q : p) {
            x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
          }
          PixelRect pr{x0, y0, x1 - x0, y1 - y0};
          st.clip = st.clipped ? st.clip.Intersect(pr) : pr;
          st.clipped = true;
        }
      }
    } else {
      for (auto& cptr : go->components()) {
        Component* c = cptr.get();
        if (!c->enabled()) continue;
        if (c->Is(Component::kSpriteRenderer)) {
          auto* sr = static_cast<SpriteRenderer*>(c);
          if (!hitTest) fs.world.push_back({sr, nullptr, sr->sortingOrder, myOrder, world});
        } else if (c->Is(Component::kWorldText)) {
          auto* wt = static_cast<WorldText*>(c);
          if (!hitTest) fs.world.push_back({nullptr, wt, wt->sortingOrder, myOrder, world});
        } else if (c->Is(Component::kCollider)) {
          auto* col = static_cast<Collider2D*>(c);
          if (hitTest) {
            auto* srr = go->GetComponent<SpriteRenderer>();
            fs.colliders.push_back({col, srr ? srr->sortingOrder : 0, myOrder});
          }
        }
      }
    }
    st.parentWorld = world;
    st.parentRect = ownRect;
    for (Transform* ch : t->children()) Visit(ch, st);
  }
};

}  // namespace

void FrameScene::Build(bool forHitTest) {
  canvases.clear();
  world.clear();
  colliders.clear();
  camera = Camera::main();
  Builder b{*this, forHitTest};
  if (!Engine::Instance()) return;
  // Visiting changes nothing in the scene, so the object list can be walked as it is.
  for (GameObject* g : Engine::Instance()->objects())
    if (!g->transform()->parent()) b.Visit(g->transform(), VisitState{});
  // World-space canvases under overlays; each group by sorting order, then hierarchy.
  std::stable_sort(canvases.begin(), canvases.end(), [](const CanvasBatch& a, const CanvasBatch& c) {
    if (a.world != c.world) return a.world;
    if (a.sortingOrder != c.sortingOrder) return a.sortingOrder < c.sortingOrder;
    return a.order < c.order;
  });
  std::stable_sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& c) {
    if (a.sortingOrder != c.sortingOrder) return a.sortingOrder < c.sortingOrder;
    return a.order < c.order;
  });
  // Colliders topmost first.
  std::stable_sort(colliders.begin(), colliders.end(), [](const ColliderItem& a, const ColliderItem& c) {
    if (a.sortingOrder != c.sortingOrder) return a.sortingOrder > c.sortingOrder;
    return a.order > c.order;
  });
}

namespace {
bool OffTarget(const CanvasItem& it, const RenderContext& rc) {
  auto* rt = it.graphic->rectTransform();
  if (!rt || !it.graphic->Is(Component::kImage)) return false;
  Rect r = rt->rect();
  const auto& m = it.toTarget;
  Vector2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.y})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (auto& q : p) {
    x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
  }
  PixelRect view{0, 0, float(rc.width()), float(rc.height())};
  if (it.clipped) view = view.Intersect(it.clip);
  return x1 < view.x || x0 > view.x + view.w || y1 < view.y || y0 > view.y + view.h;
}
}  // namespace

void DrawFrameScene(RenderContext& rc) {
  FrameScene fs;
  fs.Build(false);
  Camera* cam = fs.camera;
  rc.Clear(cam ? cam->backgroundColor : Color::black());
  if (cam) {
    Transform::Affine toTarget = FrameScene::ScreenToTarget() * cam->WorldToScreenMatrix();
    float ppu = cam->pixelsPerUnit();
    for (auto& w : fs.world) {
      if (w.sprite) w.sprite->Draw(rc, toTarget * w.world);
      if (w.text) w.text->Draw(rc, toTarget * w.world, ppu);
    }
  }
  for (auto& b : fs.canvases) {
    bool clipped = false;
    PixelRect clip;
    for (auto& it : b.items) {
      if (it.clipped != clipped || (it.clipped && (it.clip.x != clip.x || it.clip.y != clip.y || it.clip.w != clip.w ||
                                                   it.clip.h != clip.h))) {
        if (clipped) rc.PopClip();
        clipped = it.clipped;
        clip = it.clip;
        if (clipped) rc.PushClip(clip);
      }
      if (clipped && clip.Empty()) continue;
      if (OffTarget(it, rc)) continue;
      it.graphic->Draw(rc, DrawState{it.toTarget, it.alpha});
    }
    if (clipped) rc.PopClip();
  }
  rc.Finish();
}

}  // namespace eng

#include "engine/frame_scene.h"

#include <algorithm>
#include <cstring>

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
  // The parent's matrix and rectangle, or canvasToTarget, differ from the last build's.
  bool parentMoved = false;
  bool targetMoved = false;
  PixelRect clip;
  Rect parentRect;  // of a RectTransform parent, else empty (as RectTransform::ParentRect)
};

// The walk's shape: the active objects that hold what a frame needs (a canvas, group, mask,
// graphic, sprite, world text or collider) and the objects that lead to them, in hierarchy order.
// It changes only with what moves Engine::sceneEpoch (activation, enabling, components, parents,
// sibling order, creation, destruction), so it is found again only then; what the components
// hold (positions, sizes, alpha, sorting) is read every frame. A frame walks the objects that
// matter, not the thousands that are switched off or draw nothing.
// What an object's matrix and rectangle are worked out from, bit for bit: a RectTransform's
// anchors, pivot, anchored position, size, z, turn and scale, or a plain transform's position,
// turn and scale (the rest left zero).
struct PlaceInputs {
  uint64_t w[8] = {};
  static PlaceInputs Of(const Transform* t) {
    float f[16] = {};
    const Vector3 s = t->localScale();
    f[0] = t->localRotation();
    f[1] = s.x, f[2] = s.y, f[3] = s.z;
    if (t->isRectTransform()) {
      auto* rt = static_cast<const RectTransform*>(t);
      f[4] = rt->anchorMin.x, f[5] = rt->anchorMin.y, f[6] = rt->anchorMax.x, f[7] = rt->anchorMax.y;
      f[8] = rt->pivot.x, f[9] = rt->pivot.y, f[10] = rt->anchoredPosition.x, f[11] = rt->anchoredPosition.y;
      f[12] = rt->sizeDelta.x, f[13] = rt->sizeDelta.y, f[14] = rt->posZ;
    } else {
      const Vector3 p = t->localPosition();
      f[4] = p.x, f[5] = p.y, f[6] = p.z;
    }
    PlaceInputs in;
    std::memcpy(in.w, f, sizeof f);
    return in;
  }
  bool operator==(const PlaceInputs& o) const {
    uint64_t d = 0;
    for (int k = 0; k < 8; ++k) d |= w[k] ^ o.w[k];
    return d == 0;
  }
};

template <class T>
bool SameBits(const T& x, const T& y) {
  return std::memcmp(&x, &y, sizeof(T)) == 0;
}

struct WalkNode {
  Transform* t = nullptr;
  uint32_t end = 0;  // index after this node's subtree
  uint32_t firstComp = 0, compCount = 0;
  int order = 0;  // hierarchy order among all active objects
  uint16_t roles = 0;  // of its walked components, together
  // The last build's matrix, rectangle and target matrix of this object, and what they came
  // from: a build takes them again while the object's own inputs and its parent's results are
  // the same (a frame moves a few objects of hundreds). Kept as long as the walk is.
  bool placed = false, targeted = false, canvasKnown = false;
  PlaceInputs in;
  Transform::Affine world, toTarget;
  Transform::Affine canvasToTarget;  // a root canvas's, as last worked out
  Rect rect;
};

struct Walk {
  const Engine* engine = nullptr;
  uint64_t epoch = 0;
  bool valid = false;
  std::vector<WalkNode> nodes;
  std::vector<Component*> comps;  // per node, in component order
};

Walk& TheWalk() {
  static Walk w;
  return w;
}

constexpr uint16_t kWalkRoles = Component::kCanvas | Component::kCanvasGroup | Component::kRectMask | Component::kGraphic |
                                Component::kSpriteRenderer | Component::kWorldText | Component::kCollider;

struct WalkFinder {
  Walk& w;
  int order = 0;

  // Adds t's subtree; false (and nothing added) when nothing in it matters to a frame.
  bool Add(Transform* t) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->IsDestroyRequested()) return false;
    const size_t at = w.nodes.size();
    WalkNode n;
    n.t = t;
    n.order = order++;
    n.firstComp = uint32_t(w.comps.size());
    for (auto& cptr : go->components()) {
      Component* c = cptr.get();
      if (c != t && c->enabled() && c->Is(Component::Role(kWalkRoles))) {
        w.comps.push_back(c);
        for (uint16_t r = 1; r <= kWalkRoles; r = uint16_t(r << 1))
          if ((kWalkRoles & r) && c->Is(Component::Role(r))) n.roles |= r;
      }
    }
    n.compCount = uint32_t(w.comps.size()) - n.firstComp;
    w.nodes.push_back(n);
    bool any = n.compCount > 0;
    for (Transform* ch : t->children()) any = Add(ch) || any;
    if (!any) {
      w.nodes.resize(at);
      w.comps.resize(n.firstComp);
      return false;
    }
    w.nodes[at].end = uint32_t(w.nodes.size());
    return true;
  }
};

Walk& CurrentWalk() {
  Walk& w = TheWalk();
  Engine* e = Engine::Instance();
  if (w.valid && w.engine == e && w.epoch == Engine::sceneEpoch()) return w;
  w.nodes.clear();
  w.comps.clear();
  w.engine = e;
  w.epoch = Engine::sceneEpoch();
  w.valid = true;
  WalkFinder f{w};
  // Finding the walk changes nothing in the scene, so the object list can be read as it is.
  for (GameObject* g : e->objects())
    if (!g->transform()->parent()) f.Add(g->transform());
  return w;
}

constexpr size_t kAhead = 4;

struct Builder {
  FrameScene& fs;
  std::vector<std::vector<CanvasItem>>& spare;
  Walk& w;
  bool hitTest;

  void Visit(uint32_t i, VisitState st) {
    WalkNode& n = w.nodes[i];
    // The objects are spread over the heap and out of the cache by the next frame: ask for the
    // ones a few steps on while this one is worked out.
    if (i + kAhead < w.nodes.size()) {
      const WalkNode& m = w.nodes[i + kAhead];
      __builtin_prefetch(m.t);
      __builtin_prefetch(reinterpret_cast<const char*>(m.t) + 64);
      if (m.compCount) __builtin_prefetch(w.comps[m.firstComp]);
    }
    Transform* t = n.t;
    // The parent's rectangle is passed down, not found again up the tree for every object.
    RectTransform* rt = t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
    const PlaceInputs in = PlaceInputs::Of(t);
    bool moved = false;
    if (st.parentMoved || !n.placed || !(in == n.in)) {
      const Rect ownRect = rt ? rt->RectIn(st.parentRect) : Rect{0, 0, 0, 0};
      const Transform::Affine world =
          st.parentWorld * (rt ? rt->LocalMatrixAt(rt->LocalPositionIn(st.parentRect)) : t->LocalMatrix());
      moved = !n.placed || !SameBits(world, n.world) || !SameBits(ownRect, n.rect);
      n.placed = true;
      n.in = in;
      n.world = world;
      n.rect = ownRect;
    }
    const Rect& ownRect = n.rect;
    const Transform::Affine& world = n.world;
    const int myOrder = n.order;
    Component* const* comps = w.comps.data() + n.firstComp;
    bool hasMask = false;
    constexpr uint16_t kStateRoles = Component::kCanvas | Component::kCanvasGroup | Component::kRectMask;
    for (uint32_t k = 0; k < ((n.roles & kStateRoles) ? n.compCount : 0); ++k) {
      Component* c = comps[k];
      if (c->Is(Component::kCanvas)) {
        auto* cv = static_cast<Canvas*>(c);
        bool root = st.batch < 0;
        if (root || cv->overrideSorting) {
          CanvasBatch b;
          if (!spare.empty()) {
            b.items = std::move(spare.back());
            spare.pop_back();
          }
          b.canvas = cv;
          b.sortingOrder = cv->sortingOrder;
          b.order = myOrder;
          if (root) {
            st.world = cv->renderMode == RenderMode::WorldSpace;
            st.canvasToTarget = FrameScene::ScreenToTarget() * FrameScene::CanvasToScreen(cv, nullptr);
            st.targetMoved = !n.canvasKnown || !SameBits(st.canvasToTarget, n.canvasToTarget);
            n.canvasKnown = true;
            n.canvasToTarget = st.canvasToTarget;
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
    // The target matrix is worked out again after the matrix or the canvas's moved, even in a
    // build that needs none (a later one may).
    if (moved || st.targetMoved) n.targeted = false;
    auto toTarget = [&]() -> const Transform::Affine& {
      if (!n.targeted) {
        n.toTarget = st.canvasToTarget * world;
        n.targeted = true;
      }
      return n.toTarget;
    };
    if (st.batch >= 0) {
      if ((n.roles & Component::kGraphic) && (!hitTest || st.blocks)) {
        std::vector<CanvasItem>& items = fs.canvases[size_t(st.batch)].items;
        for (uint32_t k = 0; k < n.compCount; ++k) {
          if (!comps[k]->Is(Component::kGraphic)) continue;
          auto* g = static_cast<Graphic*>(comps[k]);
          if (hitTest && !g->raycastTarget) continue;
          if (!hitTest && st.alpha <= 0.001f) continue;
          CanvasItem& it = items.emplace_back();
          it.graphic = g;
          it.toTarget = toTarget();
          it.alpha = st.alpha;
          it.clipped = st.clipped;
          it.clip = st.clip;
          it.blocksRaycasts = st.blocks;
          it.hasRect = rt != nullptr;
          it.rect = ownRect;
        }
      }
      if (hasMask) {
        if (rt) {
          const Rect& r = ownRect;
          const Transform::Affine& m = toTarget();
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
      for (uint32_t k = 0; k < n.compCount; ++k) {
        Component* c = comps[k];
        if (c->Is(Component::kSpriteRenderer)) {
          auto* sr = static_cast<SpriteRenderer*>(c);
          if (!hitTest) fs.world.push_back({sr, nullptr, sr->sortingOrder, myOrder, world});
        } else if (c->Is(Component::kWorldText)) {
          auto* wt = static_cast<WorldText*>(c);
          if (!hitTest) fs.world.push_back({nullptr, wt, wt->sortingOrder, myOrder, world});
        } else if (c->Is(Component::kCollider)) {
          auto* col = static_cast<Collider2D*>(c);
          if (hitTest) {
            auto* srr = t->gameObject()->GetComponent<SpriteRenderer>();
            fs.colliders.push_back({col, srr ? srr->sortingOrder : 0, myOrder});
          }
        }
      }
    }
    st.parentWorld = world;
    st.parentRect = ownRect;
    st.parentMoved = moved;
    for (uint32_t ch = i + 1; ch < n.end; ch = w.nodes[ch].end) Visit(ch, st);
  }
};

}  // namespace

void FrameScene::ForgetWalk() { TheWalk().valid = false; }

void FrameScene::Build(bool forHitTest) {
  for (auto& b : canvases) {
    b.items.clear();
    spareItems_.push_back(std::move(b.items));
  }
  canvases.clear();
  world.clear();
  colliders.clear();
  camera = Camera::main();
  if (!Engine::Instance()) return;
  Walk& w = CurrentWalk();
  Builder b{*this, spareItems_, w, forHitTest};
  for (uint32_t i = 0; i < w.nodes.size(); i = w.nodes[i].end) b.Visit(i, VisitState{});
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
  if (!it.hasRect || !it.graphic->Is(Component::kImage)) return false;
  const Rect& r = it.rect;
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
  static FrameScene& fs = *new FrameScene;  // kept for its room; never destroyed at exit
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
    for (size_t k = 0; k < b.items.size(); ++k) {
      const CanvasItem& it = b.items[k];
      if (k + 2 < b.items.size()) __builtin_prefetch(b.items[k + 2].graphic);
      if (it.clipped != clipped || (it.clipped && (it.clip.x != clip.x || it.clip.y != clip.y || it.clip.w != clip.w ||
                                                   it.clip.h != clip.h))) {
        if (clipped) rc.PopClip();
        clipped = it.clipped;
        clip = it.clip;
        if (clipped) rc.PushClip(clip);
      }
      if (clipped && clip.Empty()) continue;
      if (OffTarget(it, rc)) continue;
      it.graphic->Draw(rc, DrawState{it.toTarget, it.alpha, it.hasRect ? &it.rect : nullptr});
    }
    if (clipped) rc.PopClip();
  }
  rc.Finish();
}

}  // namespace eng

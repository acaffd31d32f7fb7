#pragma once
// Drawing back end shared by the engine's renderers. Internal to engine/: game code never
// includes it. All coordinates are target pixels (1080 x 1920, origin top-left, y down).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/software_raster.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  PixelRect Intersect(const PixelRect& o) const;
};

// A texture: an SDL texture of straight-alpha pixels, and in the headless software context
// the premultiplied pixels themselves (the SDL texture is then made only if geometry needs it).
struct Texture {
  Texture();
  // Unique per texture for the run: a frame's hash names textures by it, never by address.
  uint64_t serial = 0;
  SDL_Texture* handle = nullptr;
  std::vector<uint32_t> pm;
  raster::SourceInfo info;  // of pm
  // Headless frames: pm under the tints it was last copied 1:1 with (a few, small textures only).
  struct Tinted {
    uint32_t tint[4] = {};
    std::vector<uint32_t> px;
    raster::SourceInfo info;
    uint64_t used = 0;
  };
  std::vector<Tinted> tinted;
  int width = 0, height = 0;
  size_t bytes = 0;
  // The box of the texels of pm that are not clear, [x0, x1) x [y0, y1), once worked out.
  struct Ink {
    bool known = false;
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  const Ink& InkBox();
  ~Texture();

 private:
  Ink ink_;
};

struct DrawVertex {
  float x = 0, y = 0;  // target pixels
  float u = 0, v = 0;  // 0..1 over the texture
  Color color;
};

class RenderContext {
 public:
  // The context of the open display, or null (no display: nothing is drawn).
  static RenderContext* Current();
  static void SetCurrent(RenderContext* rc);

  // With `software` (the headless frame), axis-aligned quads are composited straight into it.
  RenderContext(SDL_Renderer* r, int width, int height, SDL_Surface* software = nullptr);
  ~RenderContext();
  bool software() const { return surface_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Renderer* renderer() const { return r_; }

  void Clear(Color c);
  // Ends a frame's drawing: a clear still waiting (software, see DoClear) is done now.
  void Finish() { FlushClear(); }
  void FillRect(const PixelRect& r, Color c);
  // Quad corners in order bl, tl, tr, br (as RectTransform::GetWorldCorners) mapped to target px.
  void FillQuad(const Vector2 corners[4], Color c);
  // Draws a part of a texture (src in texture pixels) onto a quad; axis-aligned quads take the fast path.
  // `serial`: tex->serial, when the caller kept it with the texture (recording reads nothing of
  // the texture then: reading it costs a cache miss per draw on a frame drawn again as before).
  void DrawTexture(Texture* tex, const PixelRect& src, const Vector2 corners[4], Color tint, uint64_t serial = 0);
  void DrawGeometry(Texture* tex, const std::vector<DrawVertex>& verts, const std::vector<int>& indices);

  // Nothing of the quad can land on the canvas (its bounds lie wholly beyond an edge): a caller
  // need not make the texture it would draw there.
  bool OffCanvas(const Vector2 corners[4]) const;

  // Clip rectangles nest: each push intersects with the current one.
  void PushClip(const PixelRect& r);
  void PopClip();
  bool HasClip() const { return !clips_.empty(); }
  const PixelRect& CurrentClip() const { return clips_.back(); }

  // Frame statistics (draw calls) for benchmarks and tests.
  int drawCalls = 0;

  // Recording: the drawing calls are kept, with a hash of everything they draw, instead of
  // being drawn. A window compares the hash with the frame it shows and replays only a frame
  // that differs, so a screen where nothing moved costs no drawing at all. The texture caches
  // keep their textures while a frame is recorded (see Recording()).
  void BeginRecording();
  uint64_t EndRecording();
  // The canvas rectangle where this recording draws differently from the one replayed last
  // (the whole canvas when the two do not line up, empty when they draw the same).
  PixelRect Damage() const;
  // Draws the recording; with `within` (software frames), only that part of the canvas, which
  // then holds exactly what a whole replay would have put there.
  void Replay(const PixelRect* within = nullptr);
  // Software frames: the same pixels as Replay(), drawn `rows` canvas rows at a time, leaving
  // out what a later opaque draw covers. The canvas does not count as shown (as after ForgetShown).
  void ReplayInBands(int rows);
  // The canvas was drawn outside a replay: the next Damage is the whole canvas.
  void ForgetShown() {
    shownValid_ = false;
    backdrop_.valid = false;
  }
  static bool Recording();
  // A cache dropping a texture hands it here: while a frame is being recorded it is kept until
  // that frame was drawn, since the recording may still draw it.
  static void Retire(std::unique_ptr<Texture> tex);

 private:
  struct Command {
    enum class Kind : uint8_t { Clear, Fill, Quad, Texture, Geometry, PushClip, PopClip } kind;
    // Texture commands: tex's ink box, once Damage looked at it while tex was alive (a frame
    // shown before may draw textures that are gone since).
    mutable Texture::Ink ink;
    Texture* tex = nullptr;
    uint64_t serial = 0;  // of tex: the last frame's textures may be gone when frames are compared
    PixelRect rect;       // fill, clip or texture source
    Vector2 q[4];
    Color c;
    uint32_t first = 0, count = 0, firstIndex = 0, indexCount = 0;  // geometry
  };
  void Record(const Command& c);
  void DoClear(Color c);
  void FlushClear();
  void DoFillRect(const PixelRect& r, Color c);
  void DoFillQuad(const Vector2 corners[4], Color c);
  void DoDrawTexture(Texture* tex, const PixelRect& src, const Vector2 corners[4], Color tint);
  void DoDrawGeometry(Texture* tex, const DrawVertex* verts, size_t nv, const int* indices, size_t ni);
  void DoPushClip(const PixelRect& r);
  void DoPopClip();
  PixelRect Bounds(const Command& c, const std::vector<DrawVertex>& verts) const;
  // Bounds of what a command may change: a texture's quad only where its texels are not clear
  // (`alive`: its texture may be looked at).
  PixelRect InkBounds(const Command& c, const std::vector<DrawVertex>& verts, bool alive) const;
  // Damage: a changed command's old or new bounds; emptied when a later draw hides them.
  struct DamagePart {
    size_t i;
    PixelRect r;
  };
  void HideCovered(std::vector<DamagePart>& changed) const;
  mutable std::vector<DamagePart> damageScratch_;
  void ReplayRange(size_t from, size_t to, const PixelRect* within);
  // ReplayInBands: a frame's draws, the spans of each that no later draw covers opaquely, and the
  // rows of a band. Two in turn, since a late raster thread may still read the last frame's.
  struct Bands {
    struct Span {
      int y0, y1, x0, x1;
    };
    raster::Parts parts;
    raster::Target frame;
    int rows = 0;
    std::vector<raster::Op> ops;
    std::vector<Span> spans;                      // of draw i: [spanFrom[i], spanTo[i]), down its rows
    std::vector<uint32_t> spanFrom, spanTo;
    std::vector<std::vector<std::pair<int, int>>> covered;  // per group of rows, while spans are found
    std::vector<std::pair<int, int>> scratch;
    bool clears = false;  // a clear writes every pixel: no band reads the frame
  } bands_[2];
  int bandsTurn_ = 0;
  static void DrawBand(const Bands& b, int band);
  static void StoreBand(const Bands& b, int band);
  static void DrawBandInto(const Bands& b, const raster::Target& target, int b0, int b1);
  // Software windows: a part of the canvas as the first `upTo` commands of the frame shown drew
  // it. While the frames change only after those commands, a damaged part is restored from it
  // and only the rest of the frame is drawn there: a small animation costs what is drawn from
  // the moving thing up, not everything under it.
  struct Backdrop {
    bool valid = false;
    size_t upTo = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<uint32_t> px;
  } backdrop_;
  mutable size_t firstChange_ = 0;    // of the last Damage: the first command that differs
  mutable uint64_t damageOf_ = 0;     // the recording that Damage looked at
  uint64_t recordingSerial_ = 0;
  size_t lastFirstChange_ = SIZE_MAX; // of the frame replayed before
  std::vector<Command> commands_, shown_;
  std::vector<DrawVertex> recordedVerts_, shownVerts_;
  std::vector<int> recordedIndices_, shownIndices_;
  bool shownValid_ = false;
  uint64_t hash_ = 0;
  bool recording_ = false;
  // Software: a clear waits for the first draw, which often covers the whole frame itself.
  bool pendingClear_ = false;
  Color clearColor_;

  void ApplyClip();
  SDL_Texture* Handle(Texture* t);
  SDL_Renderer* r_;
  SDL_Surface* surface_ = nullptr;
  int width_, height_;
  std::vector<PixelRect> clips_;
};

// Uploads premultiplied ARGB32 pixels (rows top first) as a texture; null without a display.
// In a software context a texture of one colour keeps that one texel (pm), as any draw of it is
// a fill of that colour: Texture::pm holds width x height texels, or one when info.uniform.
Texture* CreateTextureFromPremultiplied(const uint32_t* pixels, int w, int h);
// A w x h texture every texel of which is `premultiplied`, made without w x h pixels in software.
Texture* CreateUniformTexture(uint32_t premultiplied, int w, int h);
// Uploads a straight-alpha ARGB8888 surface.
Texture* CreateTextureFromSurface(SDL_Surface* s);

}  // namespace eng

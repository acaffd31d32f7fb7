/*
 * Stateless helpers for JSON and CSV text, file search, canvas and touch queries, plain generated
 * sprites, grid sizing and hashing. The public functions lean on private helpers placed above
 * them. Both file searches must pass InGameFolders before a folder is listed, and both then walk
 * the tree through ListFolder. A null object, a missing main camera or a refused folder ends in an
 * empty or zero result, or in no action.
 */
#include "core/utilities.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <system_error>

#include "engine/camera.h"
#include "engine/graphic.h"
#include "engine/input.h"
#include "engine/json_record.h"
#include "engine/layout_group.h"
#include "engine/paths.h"
#include "engine/resources.h"
#include "engine/time.h"

namespace fs = std::filesystem;

namespace Kvo {
namespace {

// A JSON string literal of the text, quotes included, escaped by the engine's JSON writer.
std::string Quote(std::string_view text) {
  eng::json_detail::TextWriter w(false);
  w.String(text);
  return w.Take();
}

std::string NumberText(double d) {
  if (!std::isfinite(d)) return "null";  // JSON has no text for infinities and NaN
  eng::json_detail::TextWriter w(false);
  w.Double(d);
  return w.Take();
}

// Appends to out without clearing it, so nested values build one string by recursion. Dictionary
// entries keep their stored order, and a repeated key is written twice. A list of 1 and null gives
// [1,null].
void WriteJson(const JsonData& data, std::string& out) {
  switch (data.kind) {
    case JsonData::Kind::Null:
      out += "null";
      break;
    case JsonData::Kind::Bool:
      out += data.b ? "true" : "false";
      break;
    case JsonData::Kind::Int:
      out += std::to_string(data.i);
      break;
    case JsonData::Kind::Real:
      out += NumberText(data.d);
      break;
    case JsonData::Kind::Text:
    case JsonData::Kind::Char:
      out += Quote(data.s);
      break;
    case JsonData::Kind::List:
      out += '[';
      for (size_t i = 0; i < data.list.size(); ++i) {
        if (i) out += ',';
        WriteJson(data.list[i], out);
      }
      out += ']';
      break;
    case JsonData::Kind::Dict:
      out += '{';
      for (size_t i = 0; i < data.dict.size(); ++i) {
        if (i) out += ',';
        out += Quote(data.dict[i].first);
        out += ':';
        WriteJson(data.dict[i].second, out);
      }
      out += '}';
      break;
  }
}

// Whether `dir` lies inside the resource root or the data folder (the folders themselves count).
bool InGameFolders(const fs::path& dir) {
  std::error_code ec;
  // Links and ".." are resolved first, so data/../other is compared by where it leads. A path that
  // can't be resolved counts as outside.
  const fs::path target = fs::weakly_canonical(fs::absolute(dir, ec), ec);
  if (ec) return false;
  for (const fs::path& root : {eng::Resources::Root(), eng::Paths::DataDir()}) {
    if (root.empty()) continue;
    const fs::path base = fs::weakly_canonical(fs::absolute(root, ec), ec);
    if (ec) continue;
    // With base /g/data, the target /g/data/maps gives "maps" and the base itself gives ".", both
    // inside; /g/other gives "../other", outside. Comparing path parts and not text keeps
    // /g/database from passing as /g/data.
    const fs::path rel = target.lexically_relative(base);
    if (!rel.empty() && *rel.begin() != "..") return true;
  }
  return false;
}

bool IsBareName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// Matches the whole text byte by byte, so ? stands for one byte of UTF-8, not one letter. On a
// mismatch after a star, the loop returns to the latest star and lets it take one more byte. For
// ab.txt against *.txt the star takes nothing, then a, then ab, after which .txt matches.
bool WildcardMatch(std::string_view text, std::string_view pattern) {
  size_t t = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++t;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Regular files and real subdirectories of one folder, each sorted by name; links are not followed.
void ListFolder(const fs::path& dir, std::vector<fs::path>& files, std::vector<fs::path>& dirs) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) {
    eng::Debug::LogWarning("[Utilities] Cannot read the folder " + dir.string());
    return;
  }
  // An error while advancing ends the loop, but the entries found so far are still sorted and
  // returned.
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::file_status st = it->symlink_status(ec);
    if (ec) continue;
    if (fs::is_regular_file(st)) files.push_back(it->path());
    else if (fs::is_directory(st)) dirs.push_back(it->path());
  }
  // Directory iteration has no fixed order; sorting makes the search results repeatable.
  std::sort(files.begin(), files.end());
  std::sort(dirs.begin(), dirs.end());
}

// Checks a folder's own files before going into its subfolders, depth first. The extension is left
// out of the comparison: map finds map.json or map.txt, whichever sorts first.
std::optional<fs::path> FindFileIn(std::string_view name, const fs::path& dir) {
  std::vector<fs::path> files, dirs;
  ListFolder(dir, files, dirs);
  for (const fs::path& f : files)
    if (f.stem().string() == name) return f;
  for (const fs::path& d : dirs)
    if (auto found = FindFileIn(name, d)) return found;
  return std::nullopt;
}

// --- MD5 (RFC 1321) ---
struct Md5 {
  // Each Block changes this state and Digest doesn't reset it, so one object serves one text.
  uint32_t a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;

  // n must stay from 1 to 31, since a shift by 32 is undefined; the table S keeps to 4 to 23.
  static uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

  void Block(const uint8_t* p) {
    static constexpr uint32_t K[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static constexpr int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    uint32_t m[16];
    for (int i = 0; i < 16; ++i)
      m[i] = uint32_t(p[i * 4]) | uint32_t(p[i * 4 + 1]) << 8 | uint32_t(p[i * 4 + 2]) << 16 |
             uint32_t(p[i * 4 + 3]) << 24;
    uint32_t A = a, B = b, C = c, D = d;
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      if (i < 16) {
        f = (B & C) | (~B & D);
        g = i;
      } else if (i < 32) {
        f = (D & B) | (~D & C);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = B ^ C ^ D;
        g = (3 * i + 5) % 16;
      } else {
        f = C ^ (B | ~D);
        g = (7 * i) % 16;
      }
      // D is overwritten next, and A must keep its old value until the sum for B has used it.
      const uint32_t next = D;
      D = C;
      C = B;
      B = B + Rotl(A + f + K[i] + m[g], S[i]);
      A = next;
    }
    a += A;
    b += B;
    c += C;
    d += D;
  }

  // Pads to whole 64-byte blocks: a 0x80 byte, zeros up to 56 modulo 64, then the bit length in 8
  // bytes, low byte first. A 3-byte text fills one block; a 56-byte text is 57 after the marker,
  // so zeros run to 120 and it takes two.
  std::string Digest(const std::string& bytes) {
    std::string msg = bytes;
    const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
    msg += static_cast<char>(0x80);
    while (msg.size() % 64 != 56) msg += '\0';
    for (int i = 0; i < 8; ++i) msg += static_cast<char>((bits >> (8 * i)) & 0xff);
    for (size_t off = 0; off < msg.size(); off += 64) Block(reinterpret_cast<const uint8_t*>(msg.data() + off));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint32_t w : {a, b, c, d})
      for (int i = 0; i < 4; ++i) {
        const uint8_t byte = (w >> (8 * i)) & 0xff;
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
      }
    return out;
  }
};

// The text as the ASCII encoder would give it: one '?' per UTF-16 unit outside ASCII.
std::string AsciiBytes(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The lead byte alone decides how far to skip; the bytes after it aren't checked. A stray
    // continuation byte counts as one unit, and a sequence cut off at the end just ends the loop.
    const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    out += len == 4 ? "??" : "?";  // beyond the basic plane a character is two units
    i += static_cast<size_t>(len);
  }
  return out;
}

}  // namespace

eng::Canvas* Utilities::GetCanvas(eng::Transform* transform) {
  for (eng::Transform* t = transform; t; t = t->parent())
    if (auto* canvas = t->GetComponent<eng::Canvas>()) return canvas;
  return nullptr;
}

eng::Camera* Utilities::GetCanvasCamera(eng::Transform* transform) {
  eng::Canvas* canvas = GetCanvas(transform);
  if (!canvas || canvas->renderMode == eng::RenderMode::ScreenSpaceOverlay) return nullptr;
  return canvas->worldCamera.get();
}

// orthographicSize is half the visible height: size 5 with aspect 0.5 gives height 10 and width 5.
// Without a main camera both are 0, so check before dividing by them.
float Utilities::WorldWidth() {
  eng::Camera* cam = eng::Camera::main();
  return cam ? cam->orthographicSize * 2.f * cam->aspect() : 0.f;
}

float Utilities::WorldHeight() {
  eng::Camera* cam = eng::Camera::main();
  return cam ? cam->orthographicSize * 2.f : 0.f;
}

float Utilities::XScale() { return static_cast<float>(eng::Screen::width()) / 1080.f; }
float Utilities::YScale() { return static_cast<float>(eng::Screen::height()) / 1920.f; }

namespace {
// A touch lasts from the press to the frame of the release.
bool Touching() { return eng::Input::GetMouseButton(0) || eng::Input::GetMouseButtonUp(0); }
}  // namespace

// Zero stands for no touch but can also be a real point; MouseNone tells the two apart.
eng::Vector2 Utilities::MousePosition() { return Touching() ? eng::Input::mousePosition() : eng::Vector2::zero(); }
bool Utilities::MouseDown() { return eng::Input::GetMouseButtonDown(0); }
bool Utilities::MouseUp() { return eng::Input::GetMouseButtonUp(0); }
bool Utilities::MouseNone() { return !Touching(); }

eng::Sprite Utilities::CreateTexture(int width, int height, eng::Color color) {
  // A negative size would turn into a huge count in the size_t casts below.
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Channels are premultiplied by alpha before packing. White at alpha 0.5 gives 127.5, rounded to
  // 128, in all four bytes: 0x80808080. The clamps keep each value within its 8 bits, so it can't
  // spill into its neighbour.
  const auto channel = [&](float v) {
    return static_cast<uint32_t>(std::nearbyint(std::clamp(v, 0.f, 1.f) * std::clamp(color.a, 0.f, 1.f) * 255.f));
  };
  const uint32_t a = static_cast<uint32_t>(std::nearbyint(std::clamp(color.a, 0.f, 1.f) * 255.f));
  const uint32_t argb = a << 24 | channel(color.r) << 16 | channel(color.g) << 8 | channel(color.b);
  eng::Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), argb);
  return eng::Sprite::FromBitmap("Texture " + std::to_string(width) + "x" + std::to_string(height), std::move(bitmap));
}

namespace {
eng::Vector2 PivotOffset(const eng::RectTransform* rt) {
  const eng::Rect r = rt->rect();
  return {r.width * rt->pivot.x + r.x, r.height * rt->pivot.y + r.y};
}
}  // namespace

eng::Vector2 Utilities::SwitchToRectTransform(eng::RectTransform* from, eng::RectTransform* to) {
  if (!from || !to) return eng::Vector2::zero();
  eng::Vector2 screen = eng::RectTransformUtility::WorldToScreenPoint(nullptr, from->position());
  screen += PivotOffset(from);
  eng::Vector2 local;
  eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(to, screen, nullptr, local);
  return local - PivotOffset(to);
}

void Utilities::SetAlpha(eng::Graphic* graphic, float alpha) {
  if (graphic) graphic->color = graphic->color.WithAlpha(alpha);
}

// Shares what padding and gaps leave among square cells. Four columns in a width of 1000, with
// padding 20 on each side and spacing 10, give (1000 - 40 - 30) / 4 = 232.5. Any constraint but a
// fixed column count is sized by height.
void Utilities::SetGridCellSize(eng::GridLayoutGroup* grid) {
  if (!grid || !grid->rectTransform() || grid->constraintCount <= 0) return;
  const eng::Rect r = grid->rectTransform()->rect();
  const float count = static_cast<float>(grid->constraintCount);
  float size;
  if (grid->constraint == eng::GridLayoutGroup::Constraint::FixedColumnCount)
    size = (r.width - grid->padding.left - grid->padding.right - grid->spacing.x * (count - 1)) / count;
  else
    size = (r.height - grid->padding.top - grid->padding.bottom - grid->spacing.y * (count - 1)) / count;
  grid->cellSize = {size, size};
}

double Utilities::SystemTimeInMilliseconds() { return static_cast<double>(eng::Clock::NowUtcMillis()); }

// Counts down from the smaller input, so the first common divisor found is the greatest: 12 and 18
// stop at 6. If either input is below 2, the loop doesn't run and the result is 1.
int Utilities::GCD(int a, int b) {
  for (int n = std::min(a, b); n >= 2; --n)
    if (a % n == 0 && b % n == 0) return n;
  return 1;
}

std::string Utilities::ConvertToJsonString(const JsonData& data, bool addQuoteEscapes) {
  std::string out;
  WriteJson(data, out);
  if (!addQuoteEscapes) return out;
  // Quoting the finished JSON escapes it; the outer quotes are then cut off so the caller can
  // supply its own. {"a":1} becomes {\"a\":1}.
  std::string quoted = Quote(out);
  return quoted.substr(1, quoted.size() - 2);
}

void Utilities::SetLayer(eng::GameObject* object, int layer, bool applyToChildren) {
  if (!object) return;
  object->layer = layer;
  if (!applyToChildren) return;
  for (eng::Transform* child : object->transform()->children()) SetLayer(child->gameObject(), layer, true);
}

// Quoted fields aren't recognised: a delimiter inside quotes still splits, and a carriage return
// stays in the last field. Empty fields are kept, so a,,b gives three. A final newline adds a line
// with one empty field, and empty contents give just that line.
std::vector<std::vector<std::string>> Utilities::ParseCSVFile(std::string_view contents, char delimiter) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  while (true) {
    const size_t end = contents.find('\n', start);
    std::string_view line = contents.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::vector<std::string> fields;
    size_t fieldStart = 0;
    while (true) {
      const size_t fe = line.find(delimiter, fieldStart);
      fields.emplace_back(line.substr(fieldStart, fe == std::string_view::npos ? std::string_view::npos : fe - fieldStart));
      if (fe == std::string_view::npos) break;
      fieldStart = fe + 1;
    }
    lines.push_back(std::move(fields));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

void Utilities::DestroyAllChildren(eng::Transform* parent) {
  if (!parent) return;
  // Works on a copy, so the loop holds even if destroying a child alters the parent's list.
  const std::vector<eng::Transform*> children = parent->children();
  for (size_t i = children.size(); i-- > 0;) eng::Object::Destroy(children[i]->gameObject());
}

std::optional<fs::path> Utilities::FindFile(std::string_view name, const fs::path& directory) {
  if (!IsBareName(name) || !InGameFolders(directory)) {
    eng::Debug::LogWarning("[Utilities] FindFile refused \"" + std::string(name) + "\" in " + directory.string() +
                           ": only bare names inside the game's own folders are searched");
    return std::nullopt;
  }
  return FindFileIn(name, directory);
}

// Walks breadth first, so a folder's matches come before those of its subfolders. The pattern is
// compared with the full file name, extension included, unlike in FindFile. A path that isn't a
// folder gives an empty list without a warning.
std::vector<fs::path> Utilities::GetFilesRecursively(const fs::path& path, std::string_view pattern) {
  std::vector<fs::path> result;
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return result;
  if (!InGameFolders(path)) {
    eng::Debug::LogWarning("[Utilities] GetFilesRecursively refused " + path.string() +
                           ": only the game's own folders are searched");
    return result;
  }
  std::deque<fs::path> queue{path};
  while (!queue.empty()) {
    // Must be a copy, because pop_front destroys the element.
    const fs::path dir = queue.front();
    queue.pop_front();
    std::vector<fs::path> files, dirs;
    ListFolder(dir, files, dirs);
    for (const fs::path& f : files)
      if (WildcardMatch(f.filename().string(), pattern)) result.push_back(f);
    for (const fs::path& d : dirs) queue.push_back(d);
  }
  return result;
}

std::string Utilities::CalculateMD5Hash(std::string_view utf8Text) { return Md5{}.Digest(AsciiBytes(utf8Text)); }

// Positive angles turn from x towards y: (1, 0) by 90 degrees gives about (0, 1).
eng::Vector2 Utilities::Rotate(eng::Vector2 v, float degrees) {
  const float a = degrees * 0.017453292f;
  const float cs = std::cos(a), sn = std::sin(a);
  return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

// Drops fractions and has no hours part: 125.7 gives 2 minutes and 125 - 120 = 5 seconds, while
// 3600 gives 60 minutes.
std::string Utilities::FormatTimer(float seconds) {
  const int minutes = static_cast<int>(std::floor(seconds / 60.f));
  const int whole = static_cast<int>(seconds) - 60 * minutes;
  return eng::Format::Pad(minutes, 2) + ":" + eng::Format::Pad(whole, 2);
}

// XOR with the same key undoes itself, so one function serves both directions: 0x41 with key 3
// gives 0x42, and again gives 0x41. Only the key's low 16 bits count. The output can hold zero
// units or unpaired surrogates, so carry it with its length and don't treat it as valid UTF-16.
std::u16string Utilities::EncryptDecrypt(std::u16string_view text, int key) {
  const auto k = static_cast<char16_t>(static_cast<uint32_t>(key) & 0xFFFF);
  std::u16string out(text);
  for (char16_t& unit : out) unit = static_cast<char16_t>(unit ^ k);
  return out;
}

}  // namespace Kvo

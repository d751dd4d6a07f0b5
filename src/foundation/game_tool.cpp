#include "foundation/game_tool.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <unordered_map>

#include "engine/motion/animator.h"
#include "engine/system_info.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_trigger.h"
#include "engine/weak_ref.h"
#include "engine/world.h"
#include "foundation/number_tool.h"
#include "foundation/utf8.h"

namespace bingo::foundation {

namespace {

// A symbol's position is its Base64 value, and the scrambler does its arithmetic on these
// positions, so the order must not change.
constexpr std::string_view kBase64Symbols =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The scrambler's settings: symbol j = (a * i + b) mod 64, a odd so that the map is a permutation.
constexpr int kScrambleA = 37;
// Both settings are part of the text format: Decrypt() can read only text made with the same pair.
constexpr int kScrambleB = 11;

// Two lowercase digits per byte, high half first: the byte 175 gives "af".
std::string hexOf(const unsigned char* bytes, unsigned int n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (unsigned int i = 0; i < n; ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 15];
  }
  return out;
}

// EVP_Digest sets n to the real digest length, 16 bytes for MD5 and 20 for SHA-1, so the text has
// 32 or 40 digits. A failed digest gives an empty string.
std::string digestHex(const EVP_MD* md, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(data.data(), data.size(), out, &n, md, nullptr) != 1) return {};
  return hexOf(out, n);
}

// Gives -1 for anything outside the alphabet, '=' included, so callers must deal with padding
// first.
int symbolIndex(char c) {
  std::size_t i = kBase64Symbols.find(c);
  return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

// Standard Base64 with padding, whitespace ignored; none for any other text.
std::optional<std::string> decodeBase64(std::string_view text) {
  // Whitespace goes first, so that the length and padding checks below count real symbols only.
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    clean += c;
  }
  if (clean.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < clean.size() && padding < 2 && clean[clean.size() - 1 - padding] == '=') ++padding;
  // Only the last two places may hold '=', so "AB=C" and "A===" are refused here.
  for (std::size_t i = 0; i + padding < clean.size(); ++i) {
    if (symbolIndex(clean[i]) < 0) return std::nullopt;
  }
  if (clean.empty()) return std::string();
  std::string out(clean.size() / 4 * 3, '\0');
  int n =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes: "QUI=" gives n = 3, and taking off one padding
  // symbol leaves the two bytes "AB".
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

// Finds x with a * x = 1 (mod 64) by trial. Only an odd x can give an odd product, hence the step
// of 2. For a = 37 the result is 45, since 37 * 45 = 1665 = 26 * 64 + 1.
int inverseOfA() {
  for (int x = 1; x < 64; x += 2) {
    if ((kScrambleA * x) % 64 == 1) return x;
  }
  return 1;
}

// Seeded once, on first use; later calls carry on the same sequence.
std::mt19937& randomEngine() {
  static std::mt19937 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937(seed);
  }();
  return engine;
}

// Reads hex digits of either case, "1f" giving 1 * 16 + 15 = 31, and returns -1 at the first other
// character.
int hexPair(std::string_view s) {
  int v = 0;
  for (char c : s) {
    int d = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// The search resumes where the cut was made, so a match formed across the cut is kept: taking "0x"
// from "00xx" leaves "0x". what must not be empty, or the loop would never end.
std::string removeAll(std::string_view s, std::string_view what) {
  std::string out(s);
  for (std::size_t at = out.find(what); at != std::string::npos; at = out.find(what, at))
    out.erase(at, what.size());
  return out;
}

}  // namespace

// Despite the name this is a one-way MD5 digest in hex; Decrypt() does not undo it.
std::string GameTool::EncryptString(std::string_view str) {
  return digestHex(EVP_md5(), str);
}

std::string GameTool::SHA1_Encrypt(std::string_view Source_String) {
  return digestHex(EVP_sha1(), Source_String);
}

std::string GameTool::Base64Encode(std::string_view str) {
  if (str.empty()) return {};
  // Four symbols for each started group of three bytes, plus one for the terminating zero that
  // EVP_EncodeBlock writes: 4 bytes need 4 * 2 + 1 = 9. The resize below drops that zero.
  std::string out(4 * ((str.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(str.data()), static_cast<int>(str.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> GameTool::Base64DecodeBytes(std::string_view str) {
  return decodeBase64(str);
}

// The result passes through sanitizeUtf8(), so binary data belongs in Base64DecodeBytes().
std::optional<std::string> GameTool::Base64Decode(std::string_view str) {
  auto bytes = decodeBase64(str);
  if (!bytes) return std::nullopt;
  return sanitizeUtf8(*bytes);
}

std::optional<std::string> GameTool::ParamEncodeString(std::string_view src) {
  auto bytes = decodeBase64(src);
  if (!bytes) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < bytes->size(); ++i) {
    if (i) out += ',';
    // The cast keeps high bytes positive where char is signed: 255 instead of -1.
    out += std::to_string(static_cast<unsigned char>((*bytes)[i]));
  }
  return out;
}

// Encodes to Base64, then replaces each symbol by its scrambled one; padding has no index and
// becomes '.'. "A" encodes to "QQ=="; Q is 16, and (37 * 16 + 11) mod 64 = 27 is 'b', so the
// result is "bb..".
std::string GameTool::Encrypt(std::string_view s) {
  std::string text = Base64Encode(s);
  for (char& c : text) {
    if (c == '=') {
      c = '.';
    } else {
      c = kBase64Symbols[static_cast<std::size_t>((kScrambleA * symbolIndex(c) + kScrambleB) % 64)];
    }
  }
  return text;
}

std::optional<std::string> GameTool::Decrypt(std::string_view s) {
  static const int inverse = inverseOfA();
  std::string text(s);
  for (char& c : text) {
    if (c == '.') {
      c = '=';
      continue;
    }
    int j = symbolIndex(c);
    // Whitespace and a plain '=' are refused too, since Encrypt() writes neither.
    if (j < 0) return std::nullopt;
    // j - b can be negative and % keeps the sign, so 64 is added before the last reduction. For
    // 'A', 45 * (0 - 11) = -495 leaves -47, which becomes 17, 'R'; scrambling 'R' gives 'A' again.
    c = kBase64Symbols[static_cast<std::size_t>(((inverse * (j - kScrambleB)) % 64 + 64) % 64)];
  }
  return Base64Decode(text);
}

std::string GameTool::GetRandomString(int min, int max) {
  static constexpr std::string_view kChars = "0123456789abcdefghijklmnopqrstuvwxyz";
  // The distribution needs min <= max, so bad bounds are raised: (-3, -5) becomes (0, 0) and adds
  // no characters. Both ends are possible lengths.
  if (min < 0) min = 0;
  if (max < min) max = min;
  std::uniform_int_distribution<int> length(min, max);
  std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
  std::string& out = QString::GetShareStringBuilder();
  int n = length(randomEngine());
  for (int i = 0; i < n; ++i) out += kChars[pick(randomEngine())];
  // Returns a copy, so later use of the shared builder does not alter the result.
  return out;
}

// length is measured by utf8Length(), not in bytes, and the dots come on top of it: "hello" with 3
// gives "hel...". A negative length counts as 0, which turns any non-empty text into "...".
std::string GameTool::FormatStr(std::string_view src, int length) {
  std::size_t n = length < 0 ? 0 : static_cast<std::size_t>(length);
  if (utf8Length(src) <= n) return std::string(src);
  return std::string(utf8Prefix(src, n)) + "...";
}

// A match anywhere is enough: "[0-9]+" accepts "ab12", so a pattern for the whole text needs ^ and
// $. The pattern is compiled again on each call.
bool GameTool::CheckString(std::string_view regex, std::string_view str) {
  if (str.empty()) return false;
  RE2::Options options;
  options.set_log_errors(false);
  RE2 re(re2::StringPiece(regex.data(), regex.size()), options);
  if (!re.ok()) {
    QVDebug::LogErrorConcat(">>>>>【Common】bad pattern in CheckString: ", re.error());
    return false;
  }
  return RE2::PartialMatch(re2::StringPiece(str.data(), str.size()), re);
}

bool GameTool::IsEmail(std::string_view text) {
  // RE2's own \w covers ASCII only, which is why the classes are spelled out below.
  if (text.empty()) return false;
  // \w as the platform's regular expressions read it: letters, marks, digits and connectors.
  static const RE2 email(
      R"(^[\p{L}\p{Mn}\p{Nd}\p{Pc}]+([-+.][\p{L}\p{Mn}\p{Nd}\p{Pc}]+)*@[\p{L}\p{Mn}\p{Nd}\p{Pc}]+([-.][\p{L}\p{Mn}\p{Nd}\p{Pc}]+)*\.[\p{L}\p{Mn}\p{Nd}\p{Pc}]+([-.][\p{L}\p{Mn}\p{Nd}\p{Pc}]+)*$)");
  return RE2::FullMatch(re2::StringPiece(text.data(), text.size()), email);
}

std::optional<Color> GameTool::HexColor(std::string_view hex) {
  std::string digits = removeAll(removeAll(hex, "0x"), "#");
  if (digits.size() < 6) return std::nullopt;
  int r = hexPair(std::string_view(digits).substr(0, 2));
  int g = hexPair(std::string_view(digits).substr(2, 2));
  int b = hexPair(std::string_view(digits).substr(4, 2));
  // Alpha is read only when there are exactly 8 digits; with any other length the colour is opaque
  // and digits after the sixth are ignored. "#FF8000" gives 255, 128, 0 and alpha 255.
  int a = digits.size() == 8 ? hexPair(std::string_view(digits).substr(6, 2)) : 255;
  if (r < 0 || g < 0 || b < 0 || a < 0) return std::nullopt;
  return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// The point at distance dis from (rx, ry) in direction rad, in radians: (1, 2) with angle 0 and
// distance 5 gives (6, 2).
Vector2 GameTool::Polar(float rx, float ry, float rad, float dis) {
  return {rx + std::cos(rad) * dis, ry + std::sin(rad) * dis};
}

bool GameTool::IsAndroidAPILevelEnough() {
  return IsAndroidAPILevelEnough(engine::OperatingSystemText());
}

// A plain substring test: text without either mark passes, whatever system it names.
bool GameTool::IsAndroidAPILevelEnough(std::string_view operatingSystem) {
  return operatingSystem.find("API-21") == std::string_view::npos &&
         operatingSystem.find("API-22") == std::string_view::npos;
}

// Scaled waits such as DelayNoUpdateAction() and the SetTextValue() count stand still from here
// on, while DelayAction() timers keep running.
void GameTool::PauseGame() {
  if (auto* w = engine::World::current()) w->time().setTimeScale(0.0f);
}

// Only sets the scale to 1; a different scale used before PauseGame() is not brought back.
void GameTool::RestartGame() {
  if (auto* w = engine::World::current()) w->time().setTimeScale(1.0f);
}

// action is taken by value so that it lives in the coroutine's frame after the caller has
// returned.
engine::Task GameTool::DelayToInvoke(std::function<void()> action, float delaySeconds) {
  co_await engine::waitSeconds(delaySeconds);
  if (action) action();
}

engine::TaskHandle GameTool::DelayNoUpdateAction(std::function<void()> action, float delay) {
  if (delay <= 0) {
    if (action) action();
    return {};
  }
  auto* w = engine::World::current();
  // World::startTask() gives the task no owner, so destroying a component does not stop it;
  // whatever action captures must outlive the delay.
  return w ? w->startTask(DelayToInvoke(std::move(action), delay)) : engine::TaskHandle{};
}

engine::TimerHandle GameTool::DelayAction(std::function<void()> action, float delay) {
  if (delay <= 0) {
    if (action) action();
    return {};
  }
  auto* w = engine::World::current();
  return w ? w->timers().add(delay, std::move(action)) : engine::TimerHandle{};
}

// Fills target only when it is still null, so repeated calls keep the first result. An empty path
// means parent itself.
void GameTool::InitializeSceneObject(engine::SceneObject*& target, engine::SceneObject* parent,
                                     std::string_view path) {
  if (target || !parent) return;
  target = path.empty() ? parent : parent->find(path);
}

namespace {

std::optional<double> plainNumber(std::string_view text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be one finite number: "1e3" passes, while "1,000", "+5" and "inf" do not.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

// One counter per text: a new count replaces the running one.
std::unordered_map<const engine::ui::Text*, engine::TaskHandle>& textCounters() {
  // Keys are compared, not dereferenced. An entry outlives its count and goes when SetTextValue()
  // is next called for that widget.
  static std::unordered_map<const engine::ui::Text*, engine::TaskHandle> counters;
  return counters;
}

engine::Task countText(engine::ui::Text* text, std::string pret, double from, double to, std::string last) {
  float elapsed = 0.0f;
  while (elapsed < 1.0f) {
    // Linear in game time: from 100 to 200, an elapsed time of 0.25 shows 125.
    double v = from + (to - from) * static_cast<double>(elapsed);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    text->setText(pret + NumberTool::FormatMoney(buffer, false));
    co_await engine::nextFrame();
    elapsed += text->world().time().deltaTime();
  }
  // Ends on the caller's own text instead of a computed double, so rounding cannot alter the final
  // value.
  text->setText(pret + NumberTool::FormatMoney(last, false));
}

}  // namespace

void GameTool::SetTextValue(engine::ui::Text* textComponent, std::string_view pret, std::string_view oldv,
                            std::string_view value) {
  if (!textComponent) return;
  auto& counters = textCounters();
  if (auto it = counters.find(textComponent); it != counters.end()) {
    // The old count must stop first, or two tasks would write to the same widget in turn.
    textComponent->stopTask(it->second);
    counters.erase(it);
  }
  std::optional<double> from = plainNumber(oldv);
  std::optional<double> to = plainNumber(value);
  if (!from || !to || !textComponent->activeAndEnabled()) {
    // This path shows value as given, without the money form.
    textComponent->setText(std::string(pret) + std::string(value));
    return;
  }
  counters[textComponent] =
      textComponent->startTask(countText(textComponent, std::string(pret), *from, *to, std::string(value)));
}

void GameTool::SetTextWithEllipsis(engine::ui::Text* textComponent, std::string_view value) {
  if (!textComponent) return;
  textComponent->setText(value);
  int shown = textComponent->visibleCharacterCount();
  if (shown >= textComponent->characterCount()) return;
  std::u32string cps = engine::ui::decodeUtf8(value);
  // Cutting decoded code points cannot split a multi-byte character. With 6 of 10 shown, 5 stay
  // before the dots; with none shown only the dots remain.
  cps.resize(static_cast<std::size_t>(std::max(0, shown - 1)));
  textComponent->setText(engine::ui::encodeUtf8(cps) + "...");
}

void GameTool::SetRectTransformSize(engine::ui::RectTransform* trans, Vector2 newSize) {
  if (!trans) return;
  engine::ui::Vec2 change = engine::ui::Vec2{newSize.x, newSize.y} - trans->size();
  engine::ui::Vec2 pivot = trans->pivot();
  // The change is shared out by the pivot so that its point stays put: growing from 100 to 140
  // with pivot 0.25 moves the low edge by -10 and the high edge by +30.
  trans->setOffsetMin(trans->offsetMin() - change * pivot);
  trans->setOffsetMax(trans->offsetMax() + change * (engine::ui::Vec2{1.0f, 1.0f} - pivot));
}

float GameTool::ScreenHeight() {
  engine::World* w = engine::World::current();
  engine::ui::Canvas* canvas = w ? engine::ui::Canvas::main(*w) : nullptr;
  return canvas ? canvas->logicalSize().y : 0.0f;
}

float GameTool::ScreenWidth() {
  engine::World* w = engine::World::current();
  engine::ui::Canvas* canvas = w ? engine::ui::Canvas::main(*w) : nullptr;
  return canvas ? canvas->logicalSize().x : 0.0f;
}

void GameTool::PreventMultipleClicks(engine::ui::Button* button, float dealy) {
  if (!button) return;
  button->setInteractable(false);
  // The button may be destroyed before the timer fires; the weak reference then gives null and
  // nothing happens.
  engine::WeakRef<engine::ui::Button> ref(button);
  DelayAction(
      [ref] {
        if (engine::ui::Button* b = ref.get()) b->setInteractable(true);
      },
      dealy);
}

void GameTool::AddEventTrigger(engine::ui::PointerEventKind type, engine::SceneObject* go,
                               std::function<void(const engine::ui::PointerEventData&)> callback) {
  if (!go || !callback) return;
  // Does not look for a trigger already on the object before adding one.
  go->addComponent<engine::ui::PointerTrigger>()->add(type, std::move(callback));
}

float GameTool::GetClipLength(const engine::motion::Animator* animator, std::string_view clip) {
  return animator ? animator->clipLength(clip) : 0.0f;
}

}  // namespace bingo::foundation

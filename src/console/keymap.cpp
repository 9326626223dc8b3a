#include "console/keymap.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace tome {
namespace {

constexpr char kEsc = '\x1b';
constexpr std::size_t kMaxHeld = 32;  // longer is junk, not a key

constexpr Key X(Byte scan) {
  return Extended(scan);
}
constexpr Key A(Byte ch) {
  return Plain(ch);
}
constexpr bool IsNone(Key k) {
  return k == Key{};
}

constexpr KeyPress Press(PcKey key, Byte mods = 0) {
  return {key, 0, mods};
}
constexpr KeyPress CharKey(Byte ch, Byte mods = 0) {
  return {PcKey::Char, ch, mods};
}
constexpr KeyPress kShiftTab = Press(PcKey::Tab, kModShift);

std::optional<KeyPress> WithMods(std::optional<KeyPress> p, Byte mods) {
  if (p) p->mods |= mods;
  return p;
}

// One row of a lookup table: a number (a code, a character, a parameter)
// and the press it stands for.
struct Mapping {
  int from;
  KeyPress to;
};

template <std::size_t N>
std::optional<KeyPress> Find(const std::array<Mapping, N>& table, int from) {
  for (const Mapping& m : table) {
    if (m.from == from) return m.to;
  }
  return std::nullopt;
}

// ---- Presses to BIOS codes ----

struct KeyCodes {
  Key normal, shift, ctrl, alt;
};

constexpr KeyCodes FKey(int i) {
  auto n = static_cast<Byte>(i);
  return {X(0x3B + n), X(0x54 + n), X(0x5E + n), X(0x68 + n)};
}

// The BIOS codes of each key, in the order of enum PcKey. {} is "no code".
// clang-format off
constexpr std::array<KeyCodes, 29> kKeyCodes = {{
    {}, {},                                  // None, Char (see CharToBios)
    {X(0x48), X(0x48), X(0x8D), X(0x98)},    // Up
    {X(0x50), X(0x50), X(0x91), X(0xA0)},    // Down
    {X(0x4B), X(0x4B), X(0x73), X(0x9B)},    // Left
    {X(0x4D), X(0x4D), X(0x74), X(0x9D)},    // Right
    {X(0x47), X(0x47), X(0x77), X(0x97)},    // Home
    {X(0x4F), X(0x4F), X(0x75), X(0x9F)},    // End
    {X(0x49), X(0x49), X(0x84), X(0x99)},    // PgUp
    {X(0x51), X(0x51), X(0x76), X(0xA1)},    // PgDn
    {X(0x52), X(0x52), X(0x92), X(0xA2)},    // Ins
    {X(0x53), X(0x53), X(0x93), X(0xA3)},    // Del
    {X(0x4C), A('5'), X(0x8F), {}},          // Center (keypad 5)
    FKey(0), FKey(1), FKey(2), FKey(3), FKey(4), FKey(5), FKey(6), FKey(7), FKey(8), FKey(9),
    {X(0x85), X(0x87), X(0x89), X(0x8B)},    // F11
    {X(0x86), X(0x88), X(0x8A), X(0x8C)},    // F12
    {A(9), X(0x0F), X(0x94), X(0xA5)},       // Tab
    {A(13), A(13), A(10), X(0x1C)},          // Enter
    {A(8), A(8), A(127), X(0x0E)},           // Backspace
    {A(27), A(27), A(27), X(0x01)},          // Esc
}};
// clang-format on
static_assert(kKeyCodes.size() == static_cast<std::size_t>(PcKey::Esc) + 1);

// Alt + a character: the scan code of its key on a US keyboard, 0 for none.
// Shifted and Ctrl forms count as the key itself.
constexpr auto kAltScan = [] {
  std::array<Byte, 128> t{};
  auto row = [&](std::string_view keys, Byte first) {
    for (char c : keys) t[static_cast<Byte>(c)] = first++;
  };
  auto same = [&](std::string_view keys, std::string_view as) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      t[static_cast<Byte>(keys[i])] = t[static_cast<Byte>(as[i])];
    }
  };
  row("qwertyuiop[]", 0x10);
  row("asdfghjkl;'`", 0x1E);
  row("zxcvbnm,./", 0x2C);
  row("1234567890-=", 0x78);
  t['\\'] = 0x2B;
  same("QWERTYUIOPASDFGHJKLZXCVBNM", "qwertyuiopasdfghjklzxcvbnm");
  same("!@#$%^&*()_+{}:\"~|<>?", "1234567890-=[];'`\\,./");
  same("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d", "abcdefghijklm");
  same("\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a", "nopqrstuvwxyz");
  same("\x1c\x1d\x1e\x1f", "\\]6-");
  return t;
}();

// Ctrl + a character that is not a letter, for terminals that report it (CSI-u).
// clang-format off
constexpr std::array<std::pair<char, Key>, 9> kCtrlChars = {{
    {'2', X(0x03)}, {'@', X(0x03)}, {'[', A(27)}, {'\\', A(28)}, {']', A(29)},
    {'6', A(30)}, {'^', A(30)}, {'-', A(31)}, {'_', A(31)},
}};
// clang-format on

std::optional<Key> CtrlOf(Byte ch) {
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return A(ch & 0x1F);
  for (auto [c, key] : kCtrlChars) {
    if (c == ch) return key;
  }
  return std::nullopt;
}

Key CharToBios(Byte ch, Byte mods) {
  if ((mods & kModAlt) && ch < 128 && kAltScan[ch] != 0) return X(kAltScan[ch]);
  if (mods & kModCtrl) {
    if (auto k = CtrlOf(ch)) return *k;
  }
  if ((mods & kModShift) && ch >= 'a' && ch <= 'z') return A(ch - 32);
  return A(ch);
}

// ---- Sequences ----

// Control characters that are keys of their own.
// clang-format off
constexpr std::array<Mapping, 7> kControlKeys = {{
    {0, CharKey('2', kModCtrl)}, {8, Press(PcKey::Backspace)}, {9, Press(PcKey::Tab)},
    {10, Press(PcKey::Enter, kModCtrl)}, {13, Press(PcKey::Enter)}, {27, Press(PcKey::Esc)},
    {127, Press(PcKey::Backspace)},
}};
// clang-format on

// CSI n ~ : vt220 numbering, with the Linux console's Shift-F3..F10.
// clang-format off
constexpr std::array<Mapping, 28> kTildeKeys = {{
    {1, Press(PcKey::Home)},  {2, Press(PcKey::Ins)},   {3, Press(PcKey::Del)},
    {4, Press(PcKey::End)},   {5, Press(PcKey::PgUp)},  {6, Press(PcKey::PgDn)},
    {7, Press(PcKey::Home)},  {8, Press(PcKey::End)},
    {11, Press(PcKey::F1)},   {12, Press(PcKey::F2)},   {13, Press(PcKey::F3)},
    {14, Press(PcKey::F4)},   {15, Press(PcKey::F5)},   {17, Press(PcKey::F6)},
    {18, Press(PcKey::F7)},   {19, Press(PcKey::F8)},   {20, Press(PcKey::F9)},
    {21, Press(PcKey::F10)},  {23, Press(PcKey::F11)},  {24, Press(PcKey::F12)},
    {25, Press(PcKey::F3, kModShift)}, {26, Press(PcKey::F4, kModShift)},
    {28, Press(PcKey::F5, kModShift)}, {29, Press(PcKey::F6, kModShift)},
    {31, Press(PcKey::F7, kModShift)}, {32, Press(PcKey::F8, kModShift)},
    {33, Press(PcKey::F9, kModShift)}, {34, Press(PcKey::F10, kModShift)},
}};
// clang-format on

// Final bytes that mean the same after CSI and SS3.
// clang-format off
constexpr std::array<Mapping, 11> kFinalKeys = {{
    {'A', Press(PcKey::Up)},   {'B', Press(PcKey::Down)}, {'C', Press(PcKey::Right)},
    {'D', Press(PcKey::Left)}, {'H', Press(PcKey::Home)}, {'F', Press(PcKey::End)},
    {'E', Press(PcKey::Center)}, {'P', Press(PcKey::F1)}, {'Q', Press(PcKey::F2)},
    {'R', Press(PcKey::F3)},   {'S', Press(PcKey::F4)},
}};
// clang-format on

// After CSI only: the Linux console's keypad 5, Shift-Tab, rxvt's Shift-arrows.
// clang-format off
constexpr std::array<Mapping, 6> kCsiFinalKeys = {{
    {'G', Press(PcKey::Center)}, {'Z', kShiftTab},
    {'a', Press(PcKey::Up, kModShift)}, {'b', Press(PcKey::Down, kModShift)},
    {'c', Press(PcKey::Right, kModShift)}, {'d', Press(PcKey::Left, kModShift)},
}};
// clang-format on

// After SS3 only: rxvt's Ctrl-arrows and the application keypad, read as
// with NumLock on.
// clang-format off
constexpr std::array<Mapping, 22> kSs3FinalKeys = {{
    {'a', Press(PcKey::Up, kModCtrl)}, {'b', Press(PcKey::Down, kModCtrl)},
    {'c', Press(PcKey::Right, kModCtrl)}, {'d', Press(PcKey::Left, kModCtrl)},
    {'M', Press(PcKey::Enter)}, {'X', CharKey('=')},
    {'j', CharKey('*')}, {'k', CharKey('+')}, {'l', CharKey(',')}, {'m', CharKey('-')},
    {'n', CharKey('.')}, {'o', CharKey('/')}, {'p', CharKey('0')}, {'q', CharKey('1')},
    {'r', CharKey('2')}, {'s', CharKey('3')}, {'t', CharKey('4')}, {'u', CharKey('5')},
    {'v', CharKey('6')}, {'w', CharKey('7')}, {'x', CharKey('8')}, {'y', CharKey('9')},
}};
// clang-format on

// rxvt's modified keys: CSI n followed by one of these instead of "~".
// clang-format off
constexpr std::array<std::pair<char, Byte>, 3> kRxvtFinals = {{
    {'$', kModShift}, {'^', kModCtrl}, {'@', kModCtrl | kModShift},
}};
// clang-format on

// xterm's modifier parameter (2 Shift, 3 Alt, 5 Ctrl, ...; Meta as Alt).
Byte ModsOf(int param) {
  if (param < 2) return 0;
  int bits = param - 1;
  return static_cast<Byte>((bits & 7) | ((bits & 8) ? kModAlt : 0));
}

struct Params {
  std::array<int, 4> v{};
  int n = 0;
  bool ok = true;
};

// "1;5" -> {1, 5}. Sub-parameters after ':' are ignored; anything but digits
// (private markers such as '?' or '>') makes it no key.
Params ParseParams(std::string_view s) {
  Params p;
  if (s.empty()) return p;
  p.n = 1;
  bool sub = false;
  for (char c : s) {
    if (c == ';') {
      sub = false;
      if (p.n < static_cast<int>(p.v.size())) ++p.n;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9') {
      int& v = p.v[p.n - 1];
      if (!sub && v < 100000) v = v * 10 + (c - '0');
    } else {
      p.ok = false;
    }
  }
  return p;
}

// A character code reported with modifiers (CSI-u, modifyOtherKeys).
std::optional<KeyPress> CodePress(int code, Byte mods) {
  if (code <= 0 || code > 0x10FFFF) return std::nullopt;
  return WithMods(CharPress(static_cast<char32_t>(code)), mods);
}

std::optional<KeyPress> RxvtKey(int n, char final) {
  for (auto [c, mods] : kRxvtFinals) {
    if (c == final) return WithMods(Find(kTildeKeys, n), mods);
  }
  return std::nullopt;
}

std::optional<KeyPress> DecodeCsi(std::string_view body) {
  if (body.size() == 2 && body[0] == '[') {  // the Linux console's F1..F5
    if (body[1] < 'A' || body[1] > 'E') return std::nullopt;
    return Press(static_cast<PcKey>(static_cast<int>(PcKey::F1) + (body[1] - 'A')));
  }
  char final = body.back();
  Params p = ParseParams(body.substr(0, body.size() - 1));
  if (!p.ok) return std::nullopt;
  Byte mods = p.n >= 2 ? ModsOf(p.v[1]) : 0;
  if (final == '~' && p.v[0] == 27 && p.n >= 3) return CodePress(p.v[2], mods);
  if (final == '~') return WithMods(Find(kTildeKeys, p.v[0]), mods);
  if (final == 'u') return CodePress(p.v[0], mods);
  if (auto rxvt = RxvtKey(p.v[0], final)) return rxvt;
  if (auto key = Find(kFinalKeys, final)) return WithMods(key, mods);
  return WithMods(Find(kCsiFinalKeys, final), mods);
}

std::optional<KeyPress> DecodeSs3(std::string_view body) {
  Params p = ParseParams(body.substr(0, body.size() - 1));
  if (!p.ok) return std::nullopt;
  Byte mods = p.n >= 1 ? ModsOf(p.v[p.n - 1]) : 0;
  if (auto key = Find(kFinalKeys, body.back())) return WithMods(key, mods);
  return WithMods(Find(kSs3FinalKeys, body.back()), mods);
}

// ---- Capability names ----

struct NamedKey {
  std::string_view name;
  KeyPress press;
};

// Capabilities whose name says which key they are.
// clang-format off
constexpr std::array<NamedKey, 17> kNamedKeys = {{
    {"kcuu1", Press(PcKey::Up)},    {"kcud1", Press(PcKey::Down)},  {"kcub1", Press(PcKey::Left)},
    {"kcuf1", Press(PcKey::Right)}, {"khome", Press(PcKey::Home)},  {"kend", Press(PcKey::End)},
    {"kpp", Press(PcKey::PgUp)},    {"knp", Press(PcKey::PgDn)},    {"kich1", Press(PcKey::Ins)},
    {"kdch1", Press(PcKey::Del)},   {"kcbt", kShiftTab},          {"kcbt2", kShiftTab},
    {"kbs", Press(PcKey::Backspace)}, {"kent", Press(PcKey::Enter)}, {"kspd", CharKey(26)},
    {"kri", Press(PcKey::Up, kModShift)}, {"kind", Press(PcKey::Down, kModShift)},
}};
// clang-format on

// The shift-key names, and the extended ones with an xterm modifier suffix.
// clang-format off
constexpr std::array<NamedKey, 10> kModifiedKeys = {{
    {"kUP", Press(PcKey::Up)},     {"kDN", Press(PcKey::Down)},   {"kLFT", Press(PcKey::Left)},
    {"kRIT", Press(PcKey::Right)}, {"kHOM", Press(PcKey::Home)},  {"kEND", Press(PcKey::End)},
    {"kNXT", Press(PcKey::PgDn)},  {"kPRV", Press(PcKey::PgUp)},  {"kIC", Press(PcKey::Ins)},
    {"kDC", Press(PcKey::Del)},
}};
// clang-format on

std::optional<KeyPress> FunctionKeyName(std::string_view name) {
  if (name.size() < 3 || name.substr(0, 2) != "kf") return std::nullopt;
  Params p = ParseParams(name.substr(2));
  if (!p.ok || p.n != 1 || p.v[0] < 1 || p.v[0] > 12) return std::nullopt;
  return Press(static_cast<PcKey>(static_cast<int>(PcKey::F1) + p.v[0] - 1));
}

std::optional<KeyPress> ModifiedName(std::string_view name) {
  for (const NamedKey& k : kModifiedKeys) {
    if (name.substr(0, k.name.size()) != k.name) continue;
    std::string_view suffix = name.substr(k.name.size());
    if (suffix.empty()) return WithMods(k.press, kModShift);
    if (suffix.size() == 1 && suffix[0] >= '2' && suffix[0] <= '8') {
      return WithMods(k.press, ModsOf(suffix[0] - '0'));
    }
  }
  return std::nullopt;
}

std::optional<KeyPress> NameMeaning(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) return k.press;
  }
  if (auto f = FunctionKeyName(name)) return f;
  return ModifiedName(name);
}

// The names whose capabilities the entry is asked for.
template <typename F>
void ForEachNamedKey(F&& f) {
  for (const NamedKey& k : kNamedKeys) f(std::string(k.name));
  for (int n = 1; n <= 12; ++n) f("kf" + std::to_string(n));
  for (const NamedKey& k : kModifiedKeys) {
    f(std::string(k.name));
    for (char m = '2'; m <= '8'; ++m) f(std::string(k.name) + m);
  }
}

// ---- Mouse reports ----

// The button byte: the low two bits a button (3: none), then Shift, Alt,
// Ctrl, a move and the wheel.
enum : int { kMouseMotion = 32, kMouseWheel = 64 };
constexpr std::array<std::pair<int, Byte>, 3> kMouseMods = {
    {{4, kModShift}, {8, kModAlt}, {16, kModCtrl}}};

using Button = MouseReport::Button;
constexpr std::array<Button, 4> kButtons = {Button::Left, Button::Middle, Button::Right,
                                            Button::None};
constexpr std::array<Button, 2> kWheel = {Button::WheelUp, Button::WheelDown};

Byte MouseMods(int b) {
  Byte mods = 0;
  for (auto [bit, mod] : kMouseMods) {
    if (b & bit) mods |= mod;
  }
  return mods;
}

// A release names no button in X10 (3); SGR says it by its final byte. The
// wheel has only presses, and buttons past the wheel's two are not taken.
std::optional<MouseReport> ButtonReport(int b, int col, int row, bool release) {
  if (b < 0 || b >= 128 || col < 1 || row < 1 || col > 0xFFFF || row > 0xFFFF) return std::nullopt;
  const int low = b & 3;
  const bool wheel = (b & kMouseWheel) != 0;
  if (wheel && (low > 1 || release)) return std::nullopt;
  MouseReport m;
  m.button = wheel ? kWheel[low] : kButtons[low];
  m.motion = (b & kMouseMotion) != 0;
  m.release = release || (m.button == Button::None && !m.motion);
  m.mods = MouseMods(b);
  m.col = static_cast<Word>(col);
  m.row = static_cast<Word>(row);
  return m;
}

std::optional<MouseReport> X10Report(std::string_view bytes) {
  auto value = [&](std::size_t i) { return static_cast<Byte>(bytes[i]) - 32; };
  return ButtonReport(value(0), value(1), value(2), false);
}

std::optional<MouseReport> SgrReport(std::string_view body) {
  const char final = body.back();
  if (final != 'M' && final != 'm') return std::nullopt;
  Params p = ParseParams(body.substr(0, body.size() - 1));
  if (!p.ok || p.n != 3) return std::nullopt;
  return ButtonReport(p.v[0], p.v[1], p.v[2], final == 'm');
}

// ---- The ESC prefix ----

// What follows the one or two ESCs at the start of a held sequence.
std::string_view Body(std::string_view seq) {
  std::size_t escs = (seq.size() >= 2 && seq[1] == kEsc) ? 2 : 1;
  return seq.substr(escs);
}

bool EndsSequence(std::string_view body, char32_t c) {
  if (body == "[" && c == '[') return false;
  if (c >= 0x40 && c <= 0x7E) return true;
  return body[0] == '[' && c == '$' && body != "[[";
}

bool ContinuesSequence(std::string_view body, char32_t c) {
  if (body == "[" && c == '[') return true;
  return body != "[[" && c >= 0x20 && c <= 0x3F;
}

// "CSI M" is followed by three bytes of any value: an X10 mouse report.
constexpr std::string_view kX10 = "[M";
constexpr std::size_t kX10Body = kX10.size() + 3;

bool InX10Report(const KeyDecoder& d) {
  return !d.seq.empty() && Body(d.seq).substr(0, kX10.size()) == kX10;
}

// The entry's meaning for a sequence, with ESC before it for Alt.
std::optional<KeyPress> EntryPress(const KeyDecoder& d, std::string_view seq) {
  for (const auto& [entrySeq, press] : d.entry) {
    if (entrySeq == seq) return press;
  }
  if (seq.size() < 2 || seq[0] != kEsc) return std::nullopt;
  return WithMods(EntryPress(d, seq.substr(1)), kModAlt);
}

std::optional<Key> AsKey(std::optional<KeyPress> p) {
  if (!p) return std::nullopt;
  return ToKey(*p);
}

// A mouse report, a key of the terminal's own, or a key as terminals send it.
std::optional<Key> DecodeHeld(const KeyDecoder& d, std::string_view seq) {
  if (auto m = DecodeMouse(seq)) return MouseKey(*m);
  if (auto p = EntryPress(d, seq)) return ToKey(*p);
  return AsKey(DecodeSequence(seq));
}

std::optional<Key> DecodeChar(const KeyDecoder& d, char32_t c) {
  if (c < 0x80) {
    if (auto p = EntryPress(d, std::string(1, static_cast<char>(c)))) return ToKey(*p);
  }
  return AsKey(CharPress(c));
}

// ESC and a character that is the entry's key ("ESC Tab" on the Linux console).
bool EntryEscKey(const KeyDecoder& d, char32_t c) {
  return c < 0x80 && EntryPress(d, std::string{kEsc, static_cast<char>(c)}).has_value();
}

// The ESC held and a character: Alt with it.
std::optional<Key> DecodeAlt(const KeyDecoder& d, const std::string& escs, char32_t c) {
  if (c < 0x80) return DecodeHeld(d, escs + static_cast<char>(c));
  return AsKey(WithMods(CharPress(c), kModAlt));
}

void Emit(std::optional<Key> k, std::vector<Key>& out) {
  if (k) out.push_back(*k);
}

void Hold(KeyDecoder& d, char32_t c, Millis now) {
  d.seq += static_cast<char>(c);
  d.last = now;
}

void Finish(KeyDecoder& d, std::vector<Key>& out) {
  if (!d.overlong) Emit(DecodeHeld(d, d.seq), out);
  d.seq.clear();
  d.overlong = false;
}

// Gives up on what is held: a bare introducer is a key of its own (ESC is
// Esc, "ESC [" Alt-[), anything longer was an unknown sequence and is dropped.
void Abandon(KeyDecoder& d, std::vector<Key>& out) {
  if (Body(d.seq).size() <= 1) Emit(DecodeHeld(d, d.seq), out);
  d.seq.clear();
  d.overlong = false;
}

// After the ESCs alone: an introducer, a second ESC, or Alt and a character.
// False when the character is none of these.
bool FeedAfterEsc(KeyDecoder& d, char32_t c, Millis now, std::vector<Key>& out) {
  if (c == '[' || c == 'O' || (c == 0x1B && d.seq.size() == 1)) {
    Hold(d, c, now);
    return true;
  }
  if (d.seq.size() != 1 && !EntryEscKey(d, c)) return false;
  const std::string escs = std::move(d.seq);
  d.seq.clear();
  Emit(DecodeAlt(d, escs, c), out);
  return true;
}

// Within a sequence: a byte of it, or its last. False when the character
// belongs to no sequence.
bool FeedInSequence(KeyDecoder& d, char32_t c, Millis now, std::vector<Key>& out) {
  const std::string_view body = Body(d.seq);
  if ((body == "[" && c == 'M') || (!EndsSequence(body, c) && ContinuesSequence(body, c))) {
    if (d.seq.size() < kMaxHeld) {
      Hold(d, c, now);
    } else {
      d.overlong = true;  // swallowed up to its final byte, then dropped
      d.last = now;
    }
    return true;
  }
  if (!EndsSequence(body, c)) return false;
  Hold(d, c, now);
  Finish(d, out);
  return true;
}

void FeedChar(KeyDecoder& d, char32_t c, Millis now, std::vector<Key>& out) {
  if (d.seq.empty()) {
    if (c == 0x1B) return Hold(d, c, now);
    return Emit(DecodeChar(d, c), out);
  }
  const bool taken =
      Body(d.seq).empty() ? FeedAfterEsc(d, c, now, out) : FeedInSequence(d, c, now, out);
  if (taken) return;
  Abandon(d, out);
  FeedChar(d, c, now, out);
}

// ---- UTF-8 ----

// The length a first byte announces; 0 for one that starts no character.
std::size_t Utf8Length(Byte b) {
  if (b < 0x80) return 1;
  if (b < 0xC2) return 0;
  if (b < 0xE0) return 2;
  if (b < 0xF0) return 3;
  return b < 0xF5 ? 4 : 0;
}

bool IsContinuation(Byte b) {
  return (b & 0xC0) == 0x80;
}

// A character complete is decoded; an invalid one is dropped.
void FeedUtf8(KeyDecoder& d, Byte b, Millis now, std::vector<Key>& out) {
  d.partial += static_cast<char>(b);
  d.last = now;
  const std::size_t length = Utf8Length(static_cast<Byte>(d.partial[0]));
  if (length > d.partial.size()) return;
  std::size_t at = 0;
  const auto c = length == d.partial.size() ? NextUtf8(d.partial, at) : std::nullopt;
  d.partial.clear();
  if (c) FeedChar(d, *c, now, out);
}

void FeedByte(KeyDecoder& d, Byte b, Millis now, std::vector<Key>& out) {
  if (InX10Report(d)) {
    Hold(d, b, now);
    if (Body(d.seq).size() == kX10Body) Finish(d, out);
    return;
  }
  if (!d.utf8 || (b < 0x80 && d.partial.empty())) return FeedChar(d, b, now, out);
  if (!d.partial.empty() && !IsContinuation(b)) {
    d.partial.clear();  // cut off by the next character
    return FeedByte(d, b, now, out);
  }
  FeedUtf8(d, b, now, out);
}

}  // namespace

std::optional<KeyPress> CharPress(char32_t c) {
  if (auto key = Find(kControlKeys, static_cast<int>(c))) return key;
  auto ch = UnicodeToCp437(c);
  if (!ch) return std::nullopt;
  return CharKey(*ch);
}

std::optional<KeyPress> DecodeSequence(std::string_view seq) {
  if (seq.empty()) return std::nullopt;
  if (seq[0] != kEsc) {
    if (seq.size() != 1) return std::nullopt;
    return CharPress(static_cast<Byte>(seq[0]));
  }
  std::string_view rest = seq.substr(1);
  if (rest.empty()) return Press(PcKey::Esc);
  if (rest[0] == kEsc) return WithMods(DecodeSequence(rest), kModAlt);
  if (rest.size() == 1) return WithMods(CharPress(static_cast<Byte>(rest[0])), kModAlt);
  if (rest[0] == '[') return DecodeCsi(rest.substr(1));
  if (rest[0] == 'O') return DecodeSs3(rest.substr(1));
  return std::nullopt;
}

Key ToKey(KeyPress press) {
  if (press.key == PcKey::Char) return CharToBios(press.ch, press.mods);
  const KeyCodes& k = kKeyCodes[static_cast<std::size_t>(press.key)];
  if ((press.mods & kModAlt) && !IsNone(k.alt)) return k.alt;
  if ((press.mods & kModCtrl) && !IsNone(k.ctrl)) return k.ctrl;
  if ((press.mods & kModShift) && !IsNone(k.shift)) return k.shift;
  return k.normal;
}

std::optional<MouseReport> DecodeMouse(std::string_view seq) {
  if (seq.size() < 4 || seq.substr(0, 2) != "\x1b[") return std::nullopt;
  std::string_view body = seq.substr(1);
  if (body.substr(0, kX10.size()) == kX10) {
    if (body.size() != kX10Body) return std::nullopt;
    return X10Report(body.substr(kX10.size()));
  }
  if (body[1] != '<') return std::nullopt;
  return SgrReport(body.substr(2));
}

EntryKeys ReadEntryKeys(const std::function<std::optional<std::string>(const std::string&)>& cap) {
  EntryKeys keys;
  ForEachNamedKey([&](const std::string& name) {
    const auto seq = cap(name);
    const auto meaning = NameMeaning(name);
    if (!seq || seq->empty() || !meaning || DecodeSequence(*seq) == meaning) return;
    keys.emplace_back(*seq, *meaning);
  });
  return keys;
}

void FeedBytes(KeyDecoder& d, std::string_view bytes, Millis now, std::vector<Key>& out) {
  for (char b : bytes) FeedByte(d, static_cast<Byte>(b), now, out);
}

void ExpireKeys(KeyDecoder& d, Millis now, std::vector<Key>& out) {
  auto deadline = KeyDeadline(d);
  if (!deadline || now < *deadline) return;
  d.partial.clear();
  if (!d.seq.empty()) Abandon(d, out);
}

std::optional<Millis> KeyDeadline(const KeyDecoder& d) {
  if (d.seq.empty() && d.partial.empty()) return std::nullopt;
  return d.last + d.gap;
}

}  // namespace tome

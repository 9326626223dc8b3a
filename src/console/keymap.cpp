#include "console/keymap.h"

#include <curses.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/cp437.h"

namespace tome {
namespace {

constexpr char kEsc = '\x1b';
constexpr std::size_t kMaxHeld = 32;  // longer is junk, not a key

constexpr BiosKey X(Byte scan) {
  return {0, scan};
}
constexpr BiosKey A(Byte ch) {
  return {ch, 0};
}
constexpr bool IsNone(BiosKey k) {
  return k.ch == 0 && k.scan == 0;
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
  BiosKey normal, shift, ctrl, alt;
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
constexpr std::array<std::pair<char, BiosKey>, 9> kCtrlChars = {{
    {'2', X(0x03)}, {'@', X(0x03)}, {'[', A(27)}, {'\\', A(28)}, {']', A(29)},
    {'6', A(30)}, {'^', A(30)}, {'-', A(31)}, {'_', A(31)},
}};
// clang-format on

std::optional<BiosKey> CtrlOf(Byte ch) {
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return A(ch & 0x1F);
  for (auto [c, key] : kCtrlChars) {
    if (c == ch) return key;
  }
  return std::nullopt;
}

BiosKey CharToBios(Byte ch, Byte mods) {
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

// ncurses' own key codes, fixed by its header, for keys the map lacks.
// clang-format off
constexpr std::array<Mapping, 36> kFixedCodes = {{
    {KEY_UP, Press(PcKey::Up)},        {KEY_DOWN, Press(PcKey::Down)},
    {KEY_LEFT, Press(PcKey::Left)},    {KEY_RIGHT, Press(PcKey::Right)},
    {KEY_HOME, Press(PcKey::Home)},    {KEY_END, Press(PcKey::End)},
    {KEY_PPAGE, Press(PcKey::PgUp)},   {KEY_NPAGE, Press(PcKey::PgDn)},
    {KEY_IC, Press(PcKey::Ins)},       {KEY_DC, Press(PcKey::Del)},
    {KEY_BTAB, kShiftTab},             {KEY_BACKSPACE, Press(PcKey::Backspace)},
    {KEY_ENTER, Press(PcKey::Enter)},  {KEY_B2, Press(PcKey::Center)},
    {KEY_BEG, Press(PcKey::Center)},   {KEY_SUSPEND, CharKey(26)},
    {KEY_SR, Press(PcKey::Up, kModShift)},          {KEY_SF, Press(PcKey::Down, kModShift)},
    {KEY_SLEFT, Press(PcKey::Left, kModShift)},     {KEY_SRIGHT, Press(PcKey::Right, kModShift)},
    {KEY_SHOME, Press(PcKey::Home, kModShift)},     {KEY_SEND, Press(PcKey::End, kModShift)},
    {KEY_SPREVIOUS, Press(PcKey::PgUp, kModShift)}, {KEY_SNEXT, Press(PcKey::PgDn, kModShift)},
    {KEY_F(1), Press(PcKey::F1)},   {KEY_F(2), Press(PcKey::F2)},   {KEY_F(3), Press(PcKey::F3)},
    {KEY_F(4), Press(PcKey::F4)},   {KEY_F(5), Press(PcKey::F5)},   {KEY_F(6), Press(PcKey::F6)},
    {KEY_F(7), Press(PcKey::F7)},   {KEY_F(8), Press(PcKey::F8)},   {KEY_F(9), Press(PcKey::F9)},
    {KEY_F(10), Press(PcKey::F10)}, {KEY_F(11), Press(PcKey::F11)}, {KEY_F(12), Press(PcKey::F12)},
}};
// clang-format on

// ---- Learning the terminal's keys ----

// The terminfo key capabilities worth asking for, standard and extended,
// handed to `f` one by one.
template <typename F>
void ForEachKeyCapabilityName(F&& f) {
  constexpr std::array<std::string_view, 34> kNames = {
      "kcuu1", "kcud1", "kcub1", "kcuf1", "khome", "kend",  "kpp",   "knp",  "kich1",
      "kdch1", "kcbt",  "kcbt2", "kbs",   "kent",  "kspd",  "kri",   "kind", "kb2",
      "kbeg",  "ka1",   "ka3",   "kc1",   "kc3",   "ka2",   "kb1",   "kb3",  "kc2",
      "kpADD", "kpSUB", "kpMUL", "kpDIV", "kpDOT", "kpCMA", "kpZRO",
  };
  for (std::string_view name : kNames) f(std::string(name));
  for (int n = 1; n <= 63; ++n) f("kf" + std::to_string(n));
  for (const NamedKey& k : kModifiedKeys) {
    f(std::string(k.name));
    for (char m = '2'; m <= '8'; ++m) f(std::string(k.name) + m);
  }
}

// While learning, codes are appended; a later entry for a code wins.
bool Learned(const KeyMap& map, int code) {
  return std::any_of(map.codes.begin(), map.codes.end(),
                     [&](const auto& entry) { return entry.first == code; });
}

// Sorted by code, the last entry learned for each code kept.
void Settle(KeyMap& map) {
  std::stable_sort(map.codes.begin(), map.codes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  auto last = std::unique(map.codes.rbegin(), map.codes.rend(),
                          [](const auto& a, const auto& b) { return a.first == b.first; });
  map.codes.erase(map.codes.begin(), last.base());
  map.codes.shrink_to_fit();
}

// Names say what most keys are; the strings of the rest are decoded.
void AddCapability(KeyMap& map, std::string_view name, int code, std::string_view seq) {
  auto press = NameMeaning(name);
  if (!press) press = DecodeSequence(seq);
  if (press) map.codes.emplace_back(code, *press);
}

void AddSequence(KeyMap& map, int code, std::string_view seq) {
  if (auto press = DecodeSequence(seq)) map.codes.emplace_back(code, *press);
}

// Sequences that terminals send and many entries lack, handed to `f` one by one.
template <typename F>
void ForEachFallbackSequence(F&& f) {
  const std::string csi = "\x1b[", ss3 = "\x1bO";
  for (char final : std::string_view("ABCDHFEPQRS")) {
    for (int m = 2; m <= 8; ++m) f(csi + "1;" + std::to_string(m) + final);
  }
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24}) {
    std::string num = csi + std::to_string(n);
    f(num + "~");
    for (int m = 2; m <= 8; ++m) f(num + ";" + std::to_string(m) + "~");
    for (auto [rxvt, mods] : kRxvtFinals) f(num + rxvt);
  }
  for (int n : {25, 26, 28, 29, 31, 32, 33, 34}) f(csi + std::to_string(n) + "~");
  for (char final : std::string_view("ABCDHFEGZabcd")) f(csi + final);
  for (char final : std::string_view("ABCDE")) f(csi + "[" + final);
  for (char final : std::string_view("ABCDHFEPQRSabcdjklmnopqrstuvwxyMX")) f(ss3 + final);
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

void Emit(std::optional<KeyPress> p, std::vector<BiosKey>& out) {
  if (p) out.push_back(ToBios(*p));
}

void Hold(KeyDecoder& d, char32_t c, Millis now) {
  d.seq += static_cast<char>(c);
  d.last = now;
}

// Gives up on what is held: a bare introducer is a key of its own (ESC is
// Esc, "ESC [" Alt-[), anything longer was an unknown sequence and is dropped.
void Abandon(KeyDecoder& d, std::vector<BiosKey>& out) {
  if (Body(d.seq).size() <= 1) Emit(DecodeSequence(d.seq), out);
  d.seq.clear();
  d.overlong = false;
}

void Complete(KeyDecoder& d, char32_t final, std::vector<BiosKey>& out) {
  d.seq += static_cast<char>(final);
  if (!d.overlong) Emit(DecodeSequence(d.seq), out);
  d.seq.clear();
  d.overlong = false;
}

void FeedChar(KeyDecoder& d, char32_t c, Millis now, std::vector<BiosKey>& out) {
  if (d.seq.empty()) {
    if (c == 0x1B) return Hold(d, c, now);
    return Emit(CharPress(c), out);
  }
  std::string_view body = Body(d.seq);
  if (body.empty()) {
    if (c == '[' || c == 'O' || (c == 0x1B && d.seq.size() == 1)) return Hold(d, c, now);
    if (d.seq.size() == 1) {
      d.seq.clear();
      return Emit(WithMods(CharPress(c), kModAlt), out);
    }
  } else if (EndsSequence(body, c)) {
    return Complete(d, c, out);
  } else if (ContinuesSequence(body, c)) {
    if (d.seq.size() < kMaxHeld) return Hold(d, c, now);
    d.overlong = true;  // swallowed up to its final byte, then dropped
    d.last = now;
    return;
  }
  Abandon(d, out);
  FeedChar(d, c, now, out);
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

BiosKey ToBios(KeyPress press) {
  if (press.key == PcKey::Char) return CharToBios(press.ch, press.mods);
  const KeyCodes& k = kKeyCodes[static_cast<std::size_t>(press.key)];
  if ((press.mods & kModAlt) && !IsNone(k.alt)) return k.alt;
  if ((press.mods & kModCtrl) && !IsNone(k.ctrl)) return k.ctrl;
  if ((press.mods & kModShift) && !IsNone(k.shift)) return k.shift;
  return k.normal;
}

KeyMap LearnKeys(const KeySource& source, int firstPrivate) {
  KeyMap map;
  ForEachKeyCapabilityName([&](const std::string& name) {
    auto seq = source.capability(name);
    if (!seq) return;
    int code = source.defined(*seq);
    if (code > 0) AddCapability(map, name, code, *seq);
  });
  int next = firstPrivate;
  ForEachFallbackSequence([&](const std::string& seq) {
    int code = source.defined(seq);
    if (code == 0 && source.define(seq, next)) {
      AddSequence(map, next++, seq);
    } else if (code > 0 && !Learned(map, code)) {
      AddSequence(map, code, seq);
    }
  });
  Settle(map);
  return map;
}

std::optional<KeyPress> LookupCode(const KeyMap& map, int code) {
  auto it = std::lower_bound(map.codes.begin(), map.codes.end(), code,
                             [](const auto& entry, int c) { return entry.first < c; });
  if (it != map.codes.end() && it->first == code) return it->second;
  return Find(kFixedCodes, code);
}

void FeedKey(KeyDecoder& d, const KeyMap& map, KeyInput in, Millis now, std::vector<BiosKey>& out) {
  if (!in.isCode) return FeedChar(d, static_cast<char32_t>(in.value), now, out);
  if (d.seq.size() == 1) {
    d.seq.clear();
    return Emit(WithMods(LookupCode(map, in.value), kModAlt), out);
  }
  if (!d.seq.empty()) Abandon(d, out);
  Emit(LookupCode(map, in.value), out);
}

void ExpireKeys(KeyDecoder& d, Millis now, std::vector<BiosKey>& out) {
  auto deadline = KeyDeadline(d);
  if (deadline && now >= *deadline) Abandon(d, out);
}

std::optional<Millis> KeyDeadline(const KeyDecoder& d) {
  if (d.seq.empty()) return std::nullopt;
  return Body(d.seq).empty() ? d.last : d.last + d.gap;
}

}  // namespace tome

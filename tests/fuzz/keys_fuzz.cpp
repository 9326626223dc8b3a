// The key decoder fed arbitrary characters and key codes at arbitrary times:
// it never crashes, always makes progress (each item fed is taken: decoded,
// dropped or held, and what it holds it decides by a deadline it names) and
// gives only keys a PC keyboard has.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/keymap.h"

namespace {

using tome::BiosKey;
using tome::Byte;

constexpr tome::Millis kGap = 25;
constexpr std::size_t kMostHeld = 64;  // more than any key's sequence
constexpr int kFirstPrivate = 0x2000;

// A terminal whose entry has a few keys and whose key reader takes every
// sequence it is asked to define, as ncurses does.
tome::KeyMap TerminalKeys() {
  const std::map<std::string, std::string> caps = {
      {"kcuu1", "\033OA"},   {"kcub1", "\033OD"},  {"khome", "\033[1~"},   {"kf1", "\033OP"},
      {"kf13", "\033[1;2P"}, {"kf20", "\033[34~"}, {"kLFT5", "\033[1;5D"}, {"kb2", "\033Ou"},
      {"kcbt", "\033[Z"},    {"kbs", "\177"},
  };
  std::map<std::string, int> known;
  int next = 600;
  for (const auto& cap : caps) known.try_emplace(cap.second, next++);
  tome::KeySource source{
      [&](const std::string& name) -> std::optional<std::string> {
        auto it = caps.find(name);
        if (it == caps.end()) return std::nullopt;
        return it->second;
      },
      [&](const std::string& seq) {
        auto it = known.find(seq);
        return it == known.end() ? 0 : it->second;
      },
      [&](const std::string& seq, int code) { return known.emplace(seq, code).second; },
  };
  return tome::LearnKeys(source, kFirstPrivate);
}

// Every key a press can give: each key of the keyboard and each character
// (NUL is none: it comes as Ctrl-2), with every combination of Shift, Alt
// and Ctrl.
std::set<std::pair<Byte, Byte>> KnownKeys() {
  std::set<std::pair<Byte, Byte>> keys;
  auto add = [&](tome::KeyPress press) {
    const BiosKey k = tome::ToBios(press);
    keys.emplace(k.ch, k.scan);
  };
  for (Byte mods = 0; mods < 8; ++mods) {
    for (int key = static_cast<int>(tome::PcKey::Up); key <= static_cast<int>(tome::PcKey::Esc);
         ++key) {
      add({static_cast<tome::PcKey>(key), 0, mods});
    }
    for (int ch = 1; ch < 256; ++ch) add({tome::PcKey::Char, static_cast<Byte>(ch), mods});
  }
  return keys;
}

// The input is the characters typed, byte for byte, but for two marks:
// FE t lets t ms pass and looks for what is due (a wait of t above 200
// stands for a long one), FF h l is the key code or wide character h l (h
// below 40h: ncurses' codes from 100h, below 80h: ours from 2000h; else the
// character of the 14 bits below).
struct Reading {
  const std::uint8_t* p;
  const std::uint8_t* end;
  std::size_t left() const { return static_cast<std::size_t>(end - p); }
};

constexpr Byte kWaitMark = 0xFE, kCodeMark = 0xFF;

tome::KeyInput ReadCode(Reading& in) {
  const Byte h = in.left() > 0 ? *in.p++ : 0;
  const Byte l = in.left() > 0 ? *in.p++ : 0;
  if (h < 0x40) return {true, 0x100 + (h << 8 | l) % 0x200};
  if (h < 0x80) return {true, kFirstPrivate + l};
  return {false, (h & 0x3F) << 8 | l};
}

tome::Millis ReadWait(Reading& in) {
  const Byte t = in.left() > 0 ? *in.p++ : 0;
  return t > 200 ? 1000 * (t - 200) : t;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// What the decoder holds, it names a deadline for, no later than the gap
// after the last item; and at that deadline it decides.
void CheckHeld(const tome::KeyDecoder& d, tome::Millis now) {
  Check(d.seq.size() <= kMostHeld);
  const auto deadline = tome::KeyDeadline(d);
  Check(deadline.has_value() == !d.seq.empty());
  if (deadline) Check(*deadline <= now + d.gap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tome::KeyMap map = TerminalKeys();
  static const std::set<std::pair<Byte, Byte>> known = KnownKeys();
  tome::KeyDecoder d;
  d.gap = kGap;
  std::vector<BiosKey> out;
  tome::Millis now = 0;
  for (Reading in{data, data + size}; in.left() > 0;) {
    const Byte b = *in.p++;
    if (b == kWaitMark) {
      now += ReadWait(in);
      const auto deadline = tome::KeyDeadline(d);
      tome::ExpireKeys(d, now, out);
      if (deadline && *deadline <= now) Check(d.seq.empty());  // decided once due
      continue;
    }
    const tome::KeyInput input = b == kCodeMark ? ReadCode(in) : tome::KeyInput{false, b};
    const std::size_t held = d.seq.size(), decoded = out.size();
    tome::FeedKey(d, map, input, now, out);
    Check(d.seq.size() <= held + 1);          // nothing taken twice
    Check(out.size() - decoded <= held + 1);  // at most a key for each item taken
    CheckHeld(d, now);
  }
  if (const auto deadline = tome::KeyDeadline(d)) {
    tome::ExpireKeys(d, *deadline, out);
    Check(d.seq.empty());
  }
  for (BiosKey k : out) Check(known.count({k.ch, k.scan}) == 1);
  return 0;
}

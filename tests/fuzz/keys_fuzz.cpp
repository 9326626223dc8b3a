// The key decoder fed arbitrary bytes at arbitrary times, with the Linux
// console's entry or none, in UTF-8 or byte by byte: it never crashes,
// always makes progress (each byte fed is taken: decoded, dropped or held,
// and what it holds it decides by a deadline it names) and gives only keys
// a PC keyboard has and mouse reports that could be sent.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keymap.h"

namespace {

using tome::Byte;
using tome::Key;

constexpr tome::Millis kGap = 25;
constexpr std::size_t kMostHeld = 64;  // more than any key's sequence

tome::EntryKeys LinuxEntryKeys() {
  const std::map<std::string, std::string> caps = {
      {"kcuu1", "\033[A"}, {"khome", "\033[1~"}, {"kcbt", "\033\t"}, {"kcbt2", "\033[Z"},
      {"kspd", "\032"},    {"kf1", "\033[[A"},   {"kf5", "\033[[E"}, {"kf13", "\033[25~"},
      {"kbs", "\177"},     {"kdch1", "\033[3~"},
  };
  return tome::ReadEntryKeys([&](const std::string& name) -> std::optional<std::string> {
    auto it = caps.find(name);
    if (it == caps.end()) return std::nullopt;
    return it->second;
  });
}

using KeyId = std::pair<int, int>;  // kind, code

KeyId IdOf(const Key& k) {
  return {static_cast<int>(k.kind), k.code};
}

// Every key a press can give: each key of the keyboard and each character
// (NUL is none: it comes as Ctrl-2), with every combination of Shift, Alt
// and Ctrl.
std::set<KeyId> KnownKeys() {
  std::set<KeyId> keys;
  for (Byte mods = 0; mods < 8; ++mods) {
    for (int key = static_cast<int>(tome::PcKey::Up); key <= static_cast<int>(tome::PcKey::Esc);
         ++key) {
      keys.insert(IdOf(tome::ToKey({static_cast<tome::PcKey>(key), 0, mods})));
    }
    for (int ch = 1; ch < 256; ++ch) {
      keys.insert(IdOf(tome::ToKey({tome::PcKey::Char, static_cast<Byte>(ch), mods})));
    }
  }
  return keys;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// A report names a cell, and the wheel only turns.
void CheckMouse(const tome::MouseReport& m) {
  using Button = tome::MouseReport::Button;
  Check(m.col >= 1 && m.row >= 1);
  Check(m.button <= Button::WheelDown);
  const bool wheel = m.button == Button::WheelUp || m.button == Button::WheelDown;
  Check(!(wheel && m.release));
  Check((m.mods & ~(tome::kModShift | tome::kModAlt | tome::kModCtrl)) == 0);
}

std::size_t Held(const tome::KeyDecoder& d) {
  return d.seq.size() + d.partial.size();
}

// What the decoder holds, it names a deadline for, no later than the gap
// after the last byte; and at that deadline it decides.
void CheckHeld(const tome::KeyDecoder& d, tome::Millis now) {
  Check(d.seq.size() <= kMostHeld && d.partial.size() < 4);
  const auto deadline = tome::KeyDeadline(d);
  Check(deadline.has_value() == (Held(d) != 0));
  if (deadline) Check(*deadline <= now + d.gap);
}

// The first byte chooses: bit 0 bytes rather than UTF-8, bit 1 the Linux
// console's entry. Then the bytes typed, but for one mark: FE t lets t ms
// pass and looks for what is due (a wait of t above 200 stands for a long
// one). FE is no byte of UTF-8.
constexpr Byte kWaitMark = 0xFE;

tome::Millis Wait(Byte t) {
  return t > 200 ? 1000 * (t - 200) : t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tome::EntryKeys linux = LinuxEntryKeys();
  static const std::set<KeyId> known = KnownKeys();
  if (size == 0) return 0;
  tome::KeyDecoder d;
  d.gap = kGap;
  d.utf8 = (data[0] & 1) == 0;
  if (data[0] & 2) d.entry = linux;
  std::vector<Key> out;
  tome::Millis now = 0;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == kWaitMark) {
      now += Wait(i + 1 < size ? data[++i] : 0);
      const auto deadline = tome::KeyDeadline(d);
      tome::ExpireKeys(d, now, out);
      if (deadline && *deadline <= now) Check(Held(d) == 0);  // decided once due
      continue;
    }
    const std::size_t held = Held(d), decoded = out.size();
    tome::FeedBytes(d, std::string_view(reinterpret_cast<const char*>(data + i), 1), now, out);
    Check(Held(d) <= held + 1);               // nothing taken twice
    Check(out.size() - decoded <= held + 1);  // at most a key for each byte taken
    CheckHeld(d, now);
  }
  if (const auto deadline = tome::KeyDeadline(d)) {
    tome::ExpireKeys(d, *deadline, out);
    Check(Held(d) == 0);
  }
  for (const Key& k : out) {
    if (k.kind == Key::Kind::Mouse) {
      CheckMouse(k.mouse);
    } else {
      Check(known.count(IdOf(k)) == 1);
    }
  }
  return 0;
}

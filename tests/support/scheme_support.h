// The five attributes a colour scheme sets, as the scheme tests compare them.
#pragma once

#include "viewer/reader.h"

namespace tome::test {

struct SchemeAttrs {
  Byte normal, bold, italic, underline, bar;
  bool operator==(const SchemeAttrs&) const = default;
};

inline SchemeAttrs Scheme(const Viewer& r) {
  const ColourState& k = r.colours;
  return {k.NormalAttr, k.BoldAttr, k.ItalicAttr, k.UnderlineAttr, k.BarAttr};
}

}  // namespace tome::test

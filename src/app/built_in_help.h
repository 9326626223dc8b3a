// The help text that ships inside the reader, for F1 when no HELP.DOC is
// found: data/HELP.DOC as it was when the runtime was built.
#pragma once

#include <string_view>

namespace tome {

std::string_view BuiltInHelpText();

}  // namespace tome

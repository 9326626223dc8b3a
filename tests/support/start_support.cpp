// Readers started as main starts them: the one part of the support that
// needs the app.
#include "support/start_support.h"

#include "app/startup.h"
#include "support/fs_support.h"

namespace tome::test {

template <>
Reader& Session::Start() {
  Open();
  StartWithoutHelp(*reader);
  return *reader;
}

void StartWithoutHelp(Reader& r) {
  TempDir empty;
  ScopedCwd cwd(empty.path());
  ScopedEnv path("PATH", "");
  StartViewer(r);
}

}  // namespace tome::test

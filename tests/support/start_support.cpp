// Readers started as main starts them: the one part of the support that
// needs the app.
#include "app/startup.h"
#include "support/doc_support.h"
#include "support/fs_support.h"

namespace tome::test {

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

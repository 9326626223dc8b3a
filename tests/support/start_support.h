// Readers started as main starts them: the part of the support that needs
// the app, for the tests of the layers above the viewer.
#pragma once

#include <memory>

#include "app/reader.h"
#include "support/doc_support.h"

namespace tome::test {

// The app's reader, with every layer's state.
using Session = BasicSession<Reader>;
template <>
Reader& Session::Start();

inline std::unique_ptr<Reader> MakeReader(TestDocument& doc, HeadlessBackend& backend) {
  return MakeReaderOf<Reader>(doc, backend);
}

// Runs start-up with no help file, whatever the test's PATH and directory
// (as Session::Start).
void StartWithoutHelp(Reader& r);

}  // namespace tome::test

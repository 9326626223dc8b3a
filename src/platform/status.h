// How the platform layer says whether a call worked: never by throwing, but
// with the errno value the system gave.
#pragma once

#include <cerrno>
#include <string>

namespace tome {

struct Status {
  int error = 0;  // an errno value; 0 when the call worked

  bool ok() const { return error == 0; }
  bool operator==(const Status&) const = default;

  // What errno says now.
  static Status FromErrno() { return {errno}; }
};

// The system's wording of the error ("No such file or directory").
std::string Describe(Status status);

}  // namespace tome

// The printer: raw jobs for the system's default print queue. The reader
// asks whether it is ready, then sends one job of bytes that must reach the
// printer unchanged and in order.
#pragma once

#include <memory>
#include <string_view>

namespace tome {

class Printer {
 public:
  virtual ~Printer() = default;
  // There is a default destination, idle or printing, that accepts jobs.
  virtual bool Ready() = 0;
  // Opens a raw job on the destination Ready found; false when refused.
  virtual bool StartJob(std::string_view title) = 0;
  // Adds bytes to the open job; false once the job is lost.
  virtual bool Send(std::string_view bytes) = 0;
  // Closes the job with what it was sent; false when it was refused or lost.
  virtual bool EndJob() = 0;
};

// The CUPS default destination (CUPS honours LPDEST, PRINTER and
// CUPS_SERVER). libcups is loaded when first needed, not before; without it
// the printer is never ready. A server that does not answer is given up
// after a few seconds, however many signals come meanwhile; a stop request
// gives it up at once.
std::unique_ptr<Printer> MakeCupsPrinter();

}  // namespace tome

// Raw jobs through CUPS. libcups is opened with dlopen when the printer is
// first asked for, so that a reader who never prints does not map it and
// the libraries it pulls in; the header gives only the types.
#include <cups/cups.h>
#include <dlfcn.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/printer.h"
#include "platform/signals.h"

namespace tome {
namespace {

constexpr char kLibrary[] = "libcups.so.2";
// A server that takes the connection and then says nothing is given up
// after this long at any one wait,
constexpr int kConnectMs = 3000;
constexpr double kAnswerSeconds = 2.0;
// and an operation (a ready test, a piece of a job) after this long in all:
// libcups starts a wait afresh after each signal.
constexpr auto kOperation = std::chrono::seconds(3);
constexpr auto kStopLook = std::chrono::milliseconds(20);  // how often a stop is looked for

// The calls of libcups the printer makes.
struct Cups {
  decltype(&cupsServer) server = nullptr;
  decltype(&ippPort) port = nullptr;
  decltype(&cupsEncryption) encryption = nullptr;
  decltype(&httpConnect2) connect = nullptr;
  decltype(&httpSetTimeout) setTimeout = nullptr;
  decltype(&httpClose) close = nullptr;
  decltype(&httpGetFd) getFd = nullptr;
  decltype(&cupsGetNamedDest) getNamedDest = nullptr;
  decltype(&cupsGetOption) getOption = nullptr;
  decltype(&cupsFreeDests) freeDests = nullptr;
  decltype(&cupsCreateJob) createJob = nullptr;
  decltype(&cupsStartDocument) startDocument = nullptr;
  decltype(&cupsWriteRequestData) writeRequestData = nullptr;
  decltype(&cupsFinishDocument) finishDocument = nullptr;
  decltype(&cupsCancelJob2) cancelJob = nullptr;
  decltype(&ippNewRequest) newRequest = nullptr;
  decltype(&ippAddString) addString = nullptr;
  decltype(&cupsDoRequest) doRequest = nullptr;
  decltype(&ippFindAttribute) findAttribute = nullptr;
  decltype(&ippGetInteger) getInteger = nullptr;
  decltype(&ippDelete) deleteIpp = nullptr;
};

template <typename F>
bool Bind(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(library, name));
  return f != nullptr;
}

bool Load(Cups& c) {
  void* l = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);  // kept for the whole run
  return l != nullptr && Bind(l, "cupsServer", c.server) && Bind(l, "ippPort", c.port) &&
         Bind(l, "cupsEncryption", c.encryption) && Bind(l, "httpConnect2", c.connect) &&
         Bind(l, "httpSetTimeout", c.setTimeout) && Bind(l, "httpClose", c.close) &&
         Bind(l, "httpGetFd", c.getFd) && Bind(l, "cupsGetNamedDest", c.getNamedDest) &&
         Bind(l, "cupsGetOption", c.getOption) && Bind(l, "cupsFreeDests", c.freeDests) &&
         Bind(l, "cupsCreateJob", c.createJob) && Bind(l, "cupsStartDocument", c.startDocument) &&
         Bind(l, "cupsWriteRequestData", c.writeRequestData) &&
         Bind(l, "cupsFinishDocument", c.finishDocument) &&
         Bind(l, "cupsCancelJob2", c.cancelJob) && Bind(l, "ippNewRequest", c.newRequest) &&
         Bind(l, "ippAddString", c.addString) && Bind(l, "cupsDoRequest", c.doRequest) &&
         Bind(l, "ippFindAttribute", c.findAttribute) && Bind(l, "ippGetInteger", c.getInteger) &&
         Bind(l, "ippDelete", c.deleteIpp);
}

int GiveUp(http_t*, void*) {
  return 0;
}

// A connection of our own: the default one waits a minute for a silent server.
http_t* Connect(const Cups& c, int* cancel) {
  http_t* http =
      c.connect(c.server(), c.port(), nullptr, AF_UNSPEC, c.encryption(), 1, kConnectMs, cancel);
  if (http != nullptr) c.setTimeout(http, kAnswerSeconds, GiveUp, nullptr);
  return http;
}

bool IdleOrPrinting(const char* state) {
  return state != nullptr &&
         (std::atoi(state) == IPP_PSTATE_IDLE || std::atoi(state) == IPP_PSTATE_PROCESSING);
}

bool Accepting(const char* accepting) {
  return accepting != nullptr && std::strcmp(accepting, "true") == 0;
}

// The default destination's name when it can print now, else empty.
std::string ReadyDestination(const Cups& c, http_t* http) {
  cups_dest_t* d = c.getNamedDest(http, nullptr, nullptr);
  if (d == nullptr) return {};
  const bool ready =
      IdleOrPrinting(c.getOption("printer-state", d->num_options, d->options)) &&
      Accepting(c.getOption("printer-is-accepting-jobs", d->num_options, d->options));
  std::string name = ready ? d->name : "";
  c.freeDests(1, d);
  return name;
}

// A job cancelled or aborted while it came in still takes every write.
bool JobLost(const Cups& c, http_t* http, int id) {
  ipp_t* request = c.newRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
  c.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  ipp_t* response = c.doRequest(http, request, "/jobs/");
  if (response == nullptr) return false;
  ipp_attribute_t* state = c.findAttribute(response, "job-state", IPP_TAG_ENUM);
  const int value = state != nullptr ? c.getInteger(state, 0) : IPP_JSTATE_PENDING;
  c.deleteIpp(response);
  return value == IPP_JSTATE_CANCELED || value == IPP_JSTATE_ABORTED;
}

// Ends an operation that waits too long or past a stop request: a thread
// of its own (with every signal blocked, so that they reach the reader's)
// shuts the connection, and the poll libcups restarts returns at once. A
// connection still being made is cancelled.
class Watchdog {
 public:
  // `fd` is the connection's descriptor when there is one already.
  explicit Watchdog(int& cancel, int fd = -1)
      : cancel_(cancel), deadline_(Clock::now() + kOperation), fd_(fd) {
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    thread_ = std::thread([this] { Watch(); });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }
  ~Watchdog() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // The connection's descriptor, once made.
  void Guard(int fd) {
    const std::lock_guard<std::mutex> lock(mutex_);
    fd_ = fd;
  }

 private:
  using Clock = std::chrono::steady_clock;

  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done_ && Clock::now() < deadline_ && !StopRequestPending()) {
      wake_.wait_for(lock, kStopLook);
    }
    if (done_) return;
    cancel_ = 1;
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
  }

  int& cancel_;
  const Clock::time_point deadline_;
  std::mutex mutex_;
  int fd_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

class CupsPrinter final : public Printer {
 public:
  ~CupsPrinter() override { Disconnect(); }

  bool Ready() override {
    if (!Loaded()) return false;
    Disconnect();
    destination_.clear();
    {
      Watchdog watch(cancel_);
      if (ConnectUnder(watch)) destination_ = ReadyDestination(cups_, http_);
    }
    Disconnect();
    return !destination_.empty();
  }

  bool StartJob(std::string_view title) override {
    if (!Loaded() || destination_.empty()) return false;
    bool opened = false;
    {
      Watchdog watch(cancel_);
      opened = ConnectUnder(watch) && OpenJob(std::string(title));
    }
    if (!opened) Disconnect();
    return opened;
  }

  bool Send(std::string_view bytes) override {
    if (http_ == nullptr) return false;
    const Watchdog watch = Guarded();
    return cups_.writeRequestData(http_, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE;
  }

  bool EndJob() override {
    if (http_ == nullptr || job_ == 0) return false;
    bool finished = false;
    {
      const Watchdog watch = Guarded();
      finished = cups_.finishDocument(http_, destination_.c_str()) <= IPP_STATUS_OK_CONFLICTING &&
                 !JobLost(cups_, http_, job_);
    }
    Disconnect();
    return finished;
  }

 private:
  bool Loaded() {
    if (!tried_) loaded_ = Load(cups_);
    tried_ = true;
    return loaded_;
  }

  bool OpenJob(const std::string& title) {
    job_ = cups_.createJob(http_, destination_.c_str(), title.c_str(), 0, nullptr);
    if (job_ == 0) return false;
    const http_status_t started =
        cups_.startDocument(http_, destination_.c_str(), job_, title.c_str(), CUPS_FORMAT_RAW, 1);
    if (started == HTTP_STATUS_CONTINUE) return true;
    cups_.cancelJob(http_, destination_.c_str(), job_, 0);
    return false;
  }

  Watchdog Guarded() { return Watchdog(cancel_, cups_.getFd(http_)); }

  // A connection whose waits `watch` ends; false when there is none.
  bool ConnectUnder(Watchdog& watch) {
    cancel_ = 0;
    http_ = Connect(cups_, &cancel_);
    if (http_ != nullptr) watch.Guard(cups_.getFd(http_));
    return http_ != nullptr;
  }

  void Disconnect() {
    if (http_ != nullptr) cups_.close(http_);
    http_ = nullptr;
    job_ = 0;
  }

  Cups cups_;
  bool tried_ = false, loaded_ = false;
  http_t* http_ = nullptr;
  std::string destination_;  // the default destination the last Ready found
  int job_ = 0;
  int cancel_ = 0;  // set by a watchdog: a connection being made is given up
};

}  // namespace

std::unique_ptr<Printer> MakeCupsPrinter() {
  return std::make_unique<CupsPrinter>();
}

}  // namespace tome

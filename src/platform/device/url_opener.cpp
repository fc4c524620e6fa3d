/*
 * Vets an address and hands it to the desktop's opener as a detached process. Open runs Check
 * first, then either the installed test launcher or Launch. Launch forks twice and learns through
 * a pipe whether the program really started, so its caller waits for the exec but not for the
 * program to finish.
 */
#include "platform/device/url_opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/core/log.h"
#include "platform/core/outside_text.h"

namespace vn {
namespace {

// Guards gLauncher, which is empty unless a test sets it.
std::mutex gMutex;
UrlOpener::Launcher gLauncher;

}  // namespace

std::string UrlOpener::Check(const std::string& url) {
  if (url.empty()) return "the address is empty";
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7F) return "the address holds a control character";
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "the address has no scheme";
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "file")
    return "scheme '" + scheme + "' is not one of http, https, mailto, file";
  // Refuses a bare scheme such as "mailto:", where nothing follows the colon.
  if (url.size() == colon + 1) return "the address is empty after its scheme";
  return {};
}

bool UrlOpener::Open(const std::string& url) {
  std::string problem = Check(url);
  if (!problem.empty()) {
    // The problem text is quoted as well, because it can repeat the scheme taken from the address.
    Log::Warning("Not opening '" + QuoteForLog(url) + "': " + QuoteForLog(problem));
    return false;
  }
  Launcher launcher;
  {
    std::lock_guard lock(gMutex);
    // Copied so that the launcher runs without the lock held and may itself call
    // SetLauncherForTests.
    launcher = gLauncher;
  }
  std::vector<std::string> argv = {"xdg-open", url};
  bool started = launcher ? launcher(argv) : Launch(argv);
  if (!started) Log::Warning("Could not open " + QuoteForLog(url) + "; is xdg-open (package xdg-utils) installed?");
  return started;
}

void UrlOpener::SetLauncherForTests(Launcher launcher) {
  std::lock_guard lock(gMutex);
  gLauncher = std::move(launcher);
}

bool UrlOpener::Launch(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  // Everything the child needs is built before fork: after fork only async-signal-safe calls are made.
  std::vector<char*> args;
  // The pointers borrow from argv, which outlives the call. execvp wants non-const pointers but
  // does not write through them, and needs the closing null.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The grandchild reports a failed exec through this pipe; a successful exec closes it (O_CLOEXEC).
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;

  pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    // Fork twice so that the program is adopted by init and never lingers as our zombie.
    ::close(report[0]);
    ::setsid();
    pid_t grandchild = ::fork();
    // The middle process exits at once, which lets the parent's waitpid return quickly; status 1
    // tells it that the second fork failed.
    if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
    int devNull = ::open("/dev/null", O_RDWR);
    if (devNull >= 0) {
      ::dup2(devNull, STDIN_FILENO);
      // If descriptor 0 was closed, open may return 0 itself, and closing that would take stdin
      // away again.
      if (devNull > STDERR_FILENO) ::close(devNull);
    }
    ::execvp(args[0], args.data());
    // Saved at once, since the write below may change errno.
    int err = errno;
    [[maybe_unused]] ssize_t n = ::write(report[1], &err, sizeof err);
    ::_exit(127);
  }
  ::close(report[1]);
  int status = 0;
  // A signal can interrupt the wait; giving up then would leave the middle process unreaped.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t n;
  do {
    // Blocks until the last write end closes, which is why the parent closes its own first. Zero
    // bytes mean that exec succeeded; a full int is the errno of a failed one.
    n = ::read(report[0], &execError, sizeof execError);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  if (n == static_cast<ssize_t>(sizeof execError)) {
    Log::Warning(std::string("Cannot run ") + argv[0] + ": " + std::strerror(execError));
    return false;
  }
  return true;
}

}  // namespace vn

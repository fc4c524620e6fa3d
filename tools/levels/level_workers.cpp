/*
 * Farms levels out to forked processes and gathers one JSON result for each. The parent gives each
 * worker a pair of pipes: level numbers go down as text lines, results come back as JSON lines. A
 * worker holds at most one level at a time, so its busyWith field tells the parent which level a
 * reply or a death belongs to. Closing a worker's input is the signal to stop, after which the
 * parent reaps it. With a single job no process is forked and the levels run in order in the
 * caller.
 */
#include "levels/level_workers.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace levels {

namespace {

nlohmann::json RunOne(const LevelWorkers::Job& job, int level) {
  try {
    return job(level);
  } catch (const std::exception& e) {
    return {{"error", std::string("the job failed: ") + e.what()}};
  }
}

// A pipe may accept only part of the text, so this loops from the first unsent byte and retries
// when a signal interrupts the call.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A worker: reads level numbers (one a line) until its input closes, writes one JSON line per level.
[[noreturn]] void Serve(int in, int out, const LevelWorkers::Job& job) {
  std::string buffer;
  char chunk[256];
  for (;;) {
    size_t eol;
    while ((eol = buffer.find('\n')) == std::string::npos) {
      ssize_t n = read(in, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      // End of input is the normal way out. _exit skips the exit handlers and stdio flushing that
      // the child inherited from the parent.
      if (n <= 0) _exit(0);
      buffer.append(chunk, static_cast<size_t>(n));
    }
    const int level = std::stoi(buffer.substr(0, eol));
    // Bytes after the newline stay in the buffer for the next round.
    buffer.erase(0, eol + 1);
    nlohmann::json result = RunOne(job, level);
    result["level"] = level;
    if (!WriteAll(out, result.dump() + "\n")) _exit(1);
  }
}

struct Worker {
  pid_t pid = -1;
  int toWorker = -1;
  int fromWorker = -1;
  int busyWith = 0;  // level being worked on, 0 when idle
  // Bytes received that do not yet form a complete line.
  std::string pending;
  bool alive = true;
};

}  // namespace

int LevelWorkers::AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask can allow fewer cores than are online, so it is asked first.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

std::map<int, nlohmann::json> LevelWorkers::Run(const std::vector<int>& levels, int jobs, const Job& job,
                                                const std::function<void(int, const nlohmann::json&)>& onResult) {
  std::map<int, nlohmann::json> results;
  auto deliver = [&](int level, nlohmann::json result) {
    // Successes and failures alike pass through here, so each entry carries its level. If a level
    // is listed twice, the later result replaces the earlier one in the map.
    result["level"] = level;
    if (onResult) onResult(level, result);
    results[level] = std::move(result);
  };
  // Eight jobs for three levels become three; an empty list gives one job, whose loop does nothing
  // and returns an empty map.
  jobs = std::max(1, std::min(jobs, static_cast<int>(levels.size())));
  if (jobs == 1) {
    for (int level : levels) deliver(level, RunOne(job, level));
    return results;
  }
  // Text still buffered at the fork would be copied into the children and could be printed more
  // than once.
  std::fflush(stdout);
  std::fflush(stderr);
  signal(SIGPIPE, SIG_IGN);  // a dead worker shows as a failed write, not a killed parent
  std::vector<Worker> workers(static_cast<size_t>(jobs));
  for (Worker& w : workers) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
      close(down[1]);
      close(up[0]);
      // A copy of an earlier worker's write end kept here would stop that worker from seeing end
      // of input while this process lives.
      for (const Worker& other : workers) {  // pipes of the workers forked before this one
        if (other.toWorker >= 0) close(other.toWorker);
        if (other.fromWorker >= 0) close(other.fromWorker);
      }
      Serve(down[0], up[1], job);
    }
    close(down[0]);
    close(up[1]);
    w.pid = pid;
    w.toWorker = down[1];
    w.fromWorker = up[0];
  }
  size_t next = 0;
  auto hand = [&](Worker& w) {
    if (next >= levels.size()) {
      if (w.toWorker >= 0) close(w.toWorker);
      w.toWorker = -1;
      return;
    }
    const int level = levels[next++];
    w.busyWith = level;
    if (!WriteAll(w.toWorker, std::to_string(level) + "\n")) {
      w.alive = false;
      deliver(level, {{"error", "the worker process is gone"}});
      w.busyWith = 0;
    }
  };
  for (Worker& w : workers) hand(w);
  for (;;) {
    std::vector<pollfd> fds;
    std::vector<Worker*> owners;
    for (Worker& w : workers)
      if (w.alive && w.busyWith) {
        fds.push_back({w.fromWorker, POLLIN, 0});
        owners.push_back(&w);
      }
    if (fds.empty()) break;
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      // A hang-up can arrive with a last result still in the pipe, so it is read like ordinary
      // data; only a read of zero bytes or an error means death.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = *owners[i];
      char chunk[65536];
      ssize_t n = read(w.fromWorker, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {  // the worker died mid-level
        w.alive = false;
        deliver(w.busyWith, {{"error", "the worker process died while on this level"}});
        w.busyWith = 0;
        continue;
      }
      w.pending.append(chunk, static_cast<size_t>(n));
      size_t eol;
      while ((eol = w.pending.find('\n')) != std::string::npos) {
        nlohmann::json result = nlohmann::json::parse(w.pending.substr(0, eol), nullptr, false);
        w.pending.erase(0, eol + 1);
        // Saved before hand() overwrites busyWith with the next level.
        const int level = w.busyWith;
        w.busyWith = 0;
        deliver(level, result.is_discarded() ? nlohmann::json{{"error", "unreadable result"}} : result);
        hand(w);
      }
    }
  }
  // Levels left when every worker died.
  while (next < levels.size()) deliver(levels[next++], {{"error", "no worker process left"}});
  for (Worker& w : workers) {
    // Closing the input must come before waitpid, since an idle worker leaves only at end of
    // input.
    if (w.toWorker >= 0) close(w.toWorker);
    close(w.fromWorker);
    int status = 0;
    waitpid(w.pid, &status, 0);
  }
  return results;
}

}  // namespace levels

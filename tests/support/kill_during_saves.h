#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>

namespace vntest {

struct KillCounts {
  int rounds = 0;
  int previous = 0;  ///< the file still held the record from before the killed save
  int next = 0;      ///< the killed child had stored its new record
  std::string failure;  ///< the first round whose file was neither (torn, empty, or another record)
};

/// Crashes a writer at random moments. Each round forks a child that saves generation `g + 1` in a loop
/// (`save(g + 1)`), kills it with SIGKILL after a random 0..`maxDelayMicros`, and asks `load()` what the
/// file now holds: it must be `g` or `g + 1` (-1 from `load` means it did not read as a record). The file
/// must hold generation `firstGeneration` when called. Stops after
/// `rounds` rounds or `maxSeconds`, whichever comes first; a child also dies by itself after a few seconds
/// should this process go away.
inline KillCounts KillDuringSaves(int rounds, int maxDelayMicros, double maxSeconds,
                                  const std::function<void(int)>& save, const std::function<int()>& load,
                                  int firstGeneration) {
  KillCounts counts;
  // The kills must spread over a whole save, however slow this build is (a sanitizer build is several
  // times slower): the window is at least three times a fork plus a save, measured here.
  const auto before = std::chrono::steady_clock::now();
  save(firstGeneration);  // the file already holds this generation: writing it again changes nothing
  const pid_t probe = ::fork();
  if (probe == 0) ::_exit(0);
  if (probe > 0) ::waitpid(probe, nullptr, 0);
  const auto measured = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before);
  maxDelayMicros = std::max<int>(maxDelayMicros, static_cast<int>(3 * measured.count()));
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay(0, maxDelayMicros);
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  int generation = firstGeneration;
  for (; counts.rounds < rounds && std::chrono::steady_clock::now() < until; ++counts.rounds) {
    const pid_t child = ::fork();
    if (child < 0) {
      counts.failure = "fork failed";
      return counts;
    }
    if (child == 0) {
      ::alarm(5);
      for (;;) save(generation + 1);
    }
    ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const int found = load();
    if (found == generation) {
      ++counts.previous;
    } else if (found == generation + 1) {
      ++counts.next;
      generation = found;
    } else {
      counts.failure = "round " + std::to_string(counts.rounds) + ": expected generation " +
                       std::to_string(generation) + " or " + std::to_string(generation + 1) + ", the file gave " +
                       std::to_string(found);
      return counts;
    }
  }
  return counts;
}

}  // namespace vntest

#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/outside_text.h"

namespace vn {
namespace fs = std::filesystem;

namespace {

// ".prefs.json.tmp-": hidden, next to its target; mkstemp adds six characters.
std::string TemporaryPrefix(const std::string& targetName) { return "." + targetName + ".tmp-"; }

// True when `name` is one of the temporary names WriteAtomic uses for a file called `targetName`.
bool IsTemporaryOf(const std::string& name, const std::string& targetName) {
  const std::string prefix = TemporaryPrefix(targetName);
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    char c = name[i];
    // mkstemp fills its six X with letters and digits only.
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool AtomicFile::WriteAtomic(const std::string& path, std::string_view bytes, std::string* error) {
  if (path.empty()) return Fail(error, "cannot write a file without a path");
  fs::path target(path);
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Fail(error, "cannot create folder " + folder.string() + ": " + ec.message());

  // Same folder as the target: rename is only atomic within one file system.
  std::string tmpl = (folder / (TemporaryPrefix(target.filename().string()) + "XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    return Fail(error, "cannot write " + path + ": " + ErrnoText(errno) + " (is the folder writable?)");
  }
  auto abandon = [&](const std::string& what) {
    int err = errno;
    ::close(fd);
    ::unlink(tmpl.c_str());
    return Fail(error, "cannot write " + path + ": " + what + ": " + ErrnoText(err) +
                           "; the previous file was kept");
  };
  if (!WriteAll(fd, bytes)) return abandon("write failed");
  if (::fsync(fd) != 0) return abandon("flush to disk failed");
  // mkstemp makes the file private (0600); game data stays that way.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    return Fail(error, "cannot write " + path + ": close failed: " + ErrnoText(err));
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmpl.c_str());
    return Fail(error, "cannot replace " + path + ": " + ErrnoText(err) + "; the previous file was kept");
  }
  // Make the rename itself durable; failure here does not undo the write.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool AtomicFile::ReadFile(const std::string& path, std::string& out, std::string* error, uint64_t maxBytes) {
  out.clear();
  // Non-blocking open: a FIFO or a device in place of a data file would otherwise hang the reader for ever
  // (open of a FIFO waits for a writer). What is not a regular file is refused after fstat.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Fail(error, "cannot open " + path + ": " + ErrnoText(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int err = errno;
    ::close(fd);
    return Fail(error, "cannot read " + path + ": " + ErrnoText(err));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return Fail(error, path + (S_ISDIR(info.st_mode) ? " is a folder, not a file" : " is not a regular file"));
  }
  const auto tooLarge = [&] {
    ::close(fd);
    return Fail(error, path + " is larger than " + std::to_string(maxBytes) + " bytes; refused");
  };
  if (static_cast<uint64_t>(info.st_size) > maxBytes) return tooLarge();
  std::string text;
  if (info.st_size > 0) text.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return Fail(error, "cannot read " + path + ": " + ErrnoText(err));
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    // The file may grow while it is read: the cap holds for what is read, not only for what fstat said.
    if (text.size() > maxBytes) return tooLarge();
  }
  ::close(fd);
  out = std::move(text);
  return true;
}

int AtomicFile::RemoveStaleTemporaries(const std::string& path) {
  fs::path target(path);
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const std::string targetName = target.filename().string();
  if (targetName.empty()) return 0;
  int removed = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (!IsTemporaryOf(it->path().filename().string(), targetName)) continue;
    std::error_code fec;
    if (!it->is_regular_file(fec) || it->is_symlink(fec)) continue;  // only what the writer itself leaves
    if (fs::remove(it->path(), fec)) ++removed;
  }
  if (removed > 0)
    Log::Info("Removed " + std::to_string(removed) + " unfinished temporary file(s) of " + path +
              " left by an interrupted save");
  return removed;
}

bool AtomicFile::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::string AtomicFile::SetAside(const std::string& path, std::string_view reason, std::string_view outcome) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string base = path + ".broken-" + stamp;
  std::string aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    Log::Error("File " + path + " does not parse (" + QuoteForLog(reason) + ") and could not be set aside: " +
               ErrnoText(errno) + "; " + std::string(outcome));
    return {};
  }
  Log::Warning("File " + path + " does not parse (" + QuoteForLog(reason) + "); kept it as " + aside + " and " +
               std::string(outcome));
  return aside;
}

}  // namespace vn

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
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"

namespace vn {
namespace fs = std::filesystem;

namespace {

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
  std::string tmpl = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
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
  std::error_code ec;
  if (fs::is_directory(path, ec)) return Fail(error, path + " is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open " + path + ": " + ErrnoText(errno));
  const auto tooLarge = [&] {
    return Fail(error, path + " is larger than " + std::to_string(maxBytes) + " bytes; refused");
  };
  if (maxBytes != UINT64_MAX) {
    const uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > maxBytes) return tooLarge();
    // The file may still grow while it is read, so the read itself stops once past the cap.
    std::string bytes;
    if (!ec) bytes.reserve(static_cast<size_t>(size));
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
      bytes.append(chunk, static_cast<size_t>(in.gcount()));
      if (bytes.size() > maxBytes) return tooLarge();
    }
    if (in.bad()) return Fail(error, "cannot read " + path);
    out = std::move(bytes);
    return true;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    out.clear();
    return Fail(error, "cannot read " + path);
  }
  out = std::move(buffer).str();
  return true;
}

bool AtomicFile::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::string AtomicFile::SetAside(const std::string& path, std::string_view reason) {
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
    Log::Error("File " + path + " does not parse (" + std::string(reason) + ") and could not be set aside: " +
               ErrnoText(errno));
    return {};
  }
  Log::Warning("File " + path + " does not parse (" + std::string(reason) + "); kept it as " + aside +
               " and started from defaults");
  return aside;
}

}  // namespace vn

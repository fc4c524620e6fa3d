#pragma once
#include <sys/types.h>

#include <string>

namespace vntest {

/// Debian's nginx on loopback, started by a test and stopped with the object: a real HTTP server for what the
/// game fetches. Serves `root` on a free port over plain HTTP ("/slow/..." is the same files at a throttled
/// rate), and when `tls` is set also over HTTPS on a second port with a self-signed certificate for
/// 127.0.0.1 made for the run (CertificateFile()), where "/downgrade" redirects to the plain port's index.
class NginxServer {
 public:
  NginxServer(const std::string& root, bool tls = false, int slowBytesPerSecond = 20000);
  ~NginxServer();
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  /// False, with Error() saying why, when nginx could not be started.
  bool Running() const { return pid_ > 0; }
  const std::string& Error() const { return error_; }
  /// "http://127.0.0.1:PORT/" and "https://127.0.0.1:PORT/".
  std::string Url() const;
  std::string SecureUrl() const;
  const std::string& CertificateFile() const { return certificate_; }
  void Stop();

  /// A port nothing listens on right now.
  static int FreePort();

 private:
  std::string folder_;
  std::string certificate_;
  std::string error_;
  int port_ = 0;
  int securePort_ = 0;
  pid_t pid_ = -1;
};

}  // namespace vntest

/*
 * Runs a real nginx as a child process for the life of one object. The constructor works in a
 * fixed order: find the binary, make a temporary folder, build a configuration in it, start the
 * process and wait until its ports accept connections. Failures along the way do not throw; they
 * leave pid_ at -1 and a text in error_, so a test has to look at these before it uses the URLs.
 * The destructor ends the process and then removes the folder.
 */
#include "support/nginx_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "support/free_port.h"

extern char** environ;

namespace vntest {

namespace {

namespace fs = std::filesystem;

bool Listening(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return ok;
}

std::string NginxBinary() {
  for (const char* path : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/local/nginx/sbin/nginx"})
    if (::access(path, X_OK) == 0) return path;
  return {};
}

// Returns the child's pid, or -1 when it could not be started; the caller has to reap it with
// waitpid. The argv pointers borrow from args, which outlives the spawn. A bare name such as
// openssl is looked up in PATH, a name with a slash is used as it stands.
pid_t Spawn(const std::vector<std::string>& args, bool quiet) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool RunQuietly(const std::vector<std::string>& args) {
  const pid_t pid = Spawn(args, true);
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int NginxServer::FreePort() { return FreeLoopbackPort(); }

NginxServer::NginxServer(const std::string& root, bool tls, int slowBytesPerSecond) {
  const std::string binary = NginxBinary();
  if (binary.empty()) {
    error_ = "nginx is not installed (tools/ci/install_deps.sh installs it)";
    return;
  }
  std::string tmpl = (fs::temp_directory_path() / "vornelle-nginx-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    error_ = "no temporary folder";
    return;
  }
  folder_ = tmpl;
  port_ = FreePort();
  std::ostringstream conf;
  // The first two settings keep nginx in the one process that Spawn started, so pid_ is the server
  // itself. As a daemon, that process would exit at once and the wait below would take it for a
  // failure.
  conf << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << folder_ << "/nginx.pid;\n"
       << "error_log " << folder_ << "/error.log warn;\nevents { worker_connections 256; }\nhttp {\n"
       << "  access_log off;\n  default_type application/octet-stream;\n";
  for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
    conf << "  " << temp << "_temp_path " << folder_ << "/" << temp << ";\n";
  conf << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << root << ";\n"
       << "    location /slow/ { alias " << root << "/; limit_rate " << slowBytesPerSecond << "; }\n  }\n";
  if (tls) {
    certificate_ = folder_ + "/cert.pem";
    const std::string key = folder_ + "/key.pem";
    // -nodes leaves the key without a passphrase, which nobody could type here. The address goes
    // into subjectAltName because current clients match an IP against that and not against the
    // subject.
    if (!RunQuietly({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate_,
                     "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"})) {
      error_ = "openssl could not make a test certificate";
      return;
    }
    securePort_ = FreePort();
    conf << "  server {\n    listen 127.0.0.1:" << securePort_ << " ssl;\n    root " << root << ";\n"
         << "    ssl_certificate " << certificate_ << ";\n    ssl_certificate_key " << key << ";\n"
         << "    location = /downgrade { return 302 http://127.0.0.1:" << port_ << "/index.json; }\n  }\n";
  }
  conf << "}\n";
  std::ofstream(folder_ + "/nginx.conf") << conf.str();

  // With -e, messages from before the configuration is read reach the same log, the one read back
  // below when the start fails.
  pid_ = Spawn({binary, "-p", folder_, "-c", folder_ + "/nginx.conf", "-e", folder_ + "/error.log"}, true);
  if (pid_ <= 0) {
    error_ = "nginx did not start";
    return;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(Listening(port_) && (!tls || Listening(securePort_)))) {
    int status = 0;
    // waitpid gives 0 while nginx runs and its pid once it has exited, so a refused configuration
    // is reported at once and not after 10 seconds.
    if (::waitpid(pid_, &status, WNOHANG) == pid_ || std::chrono::steady_clock::now() > end) {
      std::ifstream log(folder_ + "/error.log");
      std::stringstream text;
      text << log.rdbuf();
      error_ = "nginx did not come up: " + text.str();
      Stop();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

NginxServer::~NginxServer() {
  // nginx has to be gone before its folder is. The error_code form keeps remove_all from throwing
  // out of the destructor.
  Stop();
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

std::string NginxServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
std::string NginxServer::SecureUrl() const { return "https://127.0.0.1:" + std::to_string(securePort_) + "/"; }

void NginxServer::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace vntest

// A private PostgreSQL server for tests and benchmarks: initdb and pg_ctl in a temporary folder, listening on a free
// port of 127.0.0.1 (password required) and on a socket in that folder. Started once per process on first use, a
// fresh database for each test, stopped and removed at exit; a watcher process does the same if this one dies first.
// When the process runs as root the server runs as the "postgres" user.
#pragma once

#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

class TPostgresCluster {
public:
  static TPostgresCluster& Shared() {
    static TPostgresCluster cluster;
    return cluster;
  }

  // Starts the server the first time; false with `Problem` when it cannot (`Missing`: PostgreSQL is not installed).
  bool Start() {
    if (Tried) return Running;
    Tried = true;
    Bin = FindBinaries();
    if (Bin.empty()) {
      Missing = true;
      Problem = "PostgreSQL is not installed (no initdb and pg_ctl under /usr/lib/postgresql/*/bin; "
                "scripts/install-deps.sh brings them)";
      return false;
    }
    // Under /tmp whatever TMPDIR says: the postgres user must reach it, and the socket's path must stay short.
    Folder = std::filesystem::path("/tmp") / ("quorvane-pg-" + std::to_string(getpid()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    std::random_device random;
    Password = "pw-" + std::to_string(random()) + "-" + std::to_string(random());
    std::ofstream(Folder / "password") << Password << "\n";
    if (geteuid() == 0) {
      const passwd* user = getpwnam("postgres");
      if (!user) {
        Problem = "running as root and there is no postgres user to run PostgreSQL as";
        return false;
      }
      for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder))
        (void)chown(entry.path().c_str(), user->pw_uid, user->pw_gid);
      (void)chown(Folder.c_str(), user->pw_uid, user->pw_gid);
      AsUser = {"runuser", "-u", "postgres", "--"};
    }
    chmod(Folder.c_str(), 0700);
    Watch();
    if (Run({Bin + "/initdb", "-D", Data(), "-U", "postgres", "--pwfile=" + (Folder / "password").string(),
             "--auth-host=scram-sha-256", "--auth-local=trust", "-E", "UTF8", "--locale=C", "--no-sync"}) != 0) {
      Problem = "initdb failed: " + Log();
      return false;
    }
    for (int attempt = 0; attempt < 3 && !Running; ++attempt) {
      Port = FreePort();
      Running = Run({Bin + "/pg_ctl", "-D", Data(), "-l", (Folder / "server.log").string(), "-w", "-t", "30", "-o",
                     "-h 127.0.0.1 -p " + std::to_string(Port) + " -k " + Folder.string() +
                         " -c max_connections=200" + (Durable ? "" : " -c fsync=off -c full_page_writes=off"),
                     "start"}) == 0;
    }
    if (!Running) Problem = "pg_ctl start failed: " + Log();
    return Running;
  }

  // A new empty database; its postgresql:// address with the password, or empty on failure.
  std::string NewDatabase() {
    if (!Running) return {};
    const std::string name = "quorvane_" + std::to_string(++Databases);
    PGconn* admin = PQconnectdb(Url("postgres").c_str());
    PGresult* made = PQexec(admin, ("CREATE DATABASE " + name).c_str());   // a name of our own, never input
    const bool good = PQresultStatus(made) == PGRES_COMMAND_OK;
    if (!good) Problem = PQerrorMessage(admin);
    PQclear(made);
    PQfinish(admin);
    return good ? Url(name) : std::string();
  }

  std::string Url(const std::string& database, bool withPassword = true) const {
    return "postgresql://postgres" + (withPassword ? ":" + Password : std::string()) + "@127.0.0.1:" +
           std::to_string(Port) + "/" + database;
  }

  // A fast restart, as an operator's upgrade would do: every connection to it is dropped.
  bool Restart() {
    return Running && Run({Bin + "/pg_ctl", "-D", Data(), "restart", "-m", "fast", "-w", "-t", "30"}) == 0;
  }

  void Stop() {
    if (Running) Run({Bin + "/pg_ctl", "-D", Data(), "stop", "-m", "immediate", "-w"});
    Running = false;
    if (!Folder.empty()) std::filesystem::remove_all(Folder);
    if (WatcherPipe >= 0) close(WatcherPipe);        // the watcher finds nothing left to do
    WatcherPipe = -1;
    if (Watcher > 0) waitpid(Watcher, nullptr, 0);
    Watcher = -1;
  }

  ~TPostgresCluster() { Stop(); }

  bool Durable = false;                                // set before Start: flush to disk as a real server does
  bool Missing = false;
  std::string Problem;
  std::string Password;
  int Port = 0;

private:
  static std::string FindBinaries() {
    std::vector<std::string> found;
    if (std::filesystem::exists("/usr/lib/postgresql/15/bin/pg_ctl")) return "/usr/lib/postgresql/15/bin";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
      if (std::filesystem::exists(entry.path() / "bin/pg_ctl") && std::filesystem::exists(entry.path() / "bin/initdb"))
        found.push_back((entry.path() / "bin").string());
    return found.empty() ? std::string() : found.back();
  }

  static int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    close(s);
    return port;
  }

  std::string Data() const { return (Folder / "data").string(); }

  std::string Log() const {
    std::ifstream in(Folder / "commands.log");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
  }

  // Runs a PostgreSQL program (as the postgres user when we are root) in the folder; its exit status.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), AsUser.begin(), AsUser.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string log = (Folder / "commands.log").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, Folder.c_str());
    pid_t pid = -1;
    const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (!spawned || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A shell that waits for this process to end (its end of a pipe closes), then stops the server and removes the
  // folder: a crash or a time-out of the test leaves no PostgreSQL behind.
  void Watch() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    std::string prefix;
    for (const std::string& word : AsUser) prefix += word + " ";
    const std::string script = "read _; " + prefix + Bin + "/pg_ctl -D '" + Data() +
                               "' stop -m immediate >/dev/null 2>&1; rm -rf '" + Folder.string() + "'";
    std::vector<std::string> args = {"/bin/sh", "-c", script};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);   // out of the test's group, outlives its kill
    if (posix_spawn(&Watcher, "/bin/sh", &actions, &attributes, argv.data(), environ) != 0) Watcher = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    WatcherPipe = ends[1];
  }

  bool Tried = false, Running = false;
  std::string Bin;
  std::vector<std::string> AsUser;
  std::filesystem::path Folder;
  int Databases = 0;
  pid_t Watcher = -1;
  int WatcherPipe = -1;
};

// Replays played back in limited child processes, and the queue of replays waiting for it.
#include "server/replay_check.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

#include "common/whole_number.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
constexpr rlim_t kMostOutputBytes = 16u << 20;      // what a playback may write: its player files, its output
constexpr int kWaitSliceMs = 20;
constexpr const char* kFolderPrefix = "quorvane-check-";   // then the server's process id, "-", and a random part

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceLimited = false;          // the sanitizer's shadow memory needs terabytes of addresses
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSpaceLimited = false;
#else
constexpr bool kAddressSpaceLimited = true;
#endif
#else
constexpr bool kAddressSpaceLimited = true;
#endif

// A private folder for one playback: the replay, the player's files the game writes, the output.
struct ScratchFolder {
  fs::path path;
  // mkdtemp replaces the six X's with a random part and creates the folder; when it fails, path
  // stays empty and the caller gives up.
  ScratchFolder() {
    std::string pattern =
        (fs::temp_directory_path() / (kFolderPrefix + std::to_string(getpid()) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

// Reads up to `most` bytes; a missing or shorter file yields just what was read, possibly an empty
// string.
std::string ReadAtMost(const fs::path& file, size_t most) {
  std::ifstream in(file, std::ios::binary);
  std::string text(most, '\0');
  in.read(text.data(), static_cast<std::streamsize>(most));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

// Soft and hard limits are set equal, so the child cannot raise them again; a failing setrlimit is
// not reported.
void Limit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  setrlimit(resource, &limit);
}

// The environment of a playback: nothing of the server's but the sanitizers' settings of a test build.
std::vector<std::string> PlaybackEnvironment(const fs::path& home) {
  // HOME points at the scratch folder, so whatever is written under HOME lands there and goes with
  // it; SDL gets a dummy audio and an offscreen video driver.
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + home.string(), "SDL_AUDIODRIVER=dummy",
                                  "SDL_VIDEODRIVER=offscreen"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  return env;
}
}  // namespace

// Folder names are prefix, owner pid, dash, random part: a rest of "1234-ab12Cd" has its dash at 4
// and only digits before it, giving owner 1234.
void RemoveOrphanedPlaybackFolders() {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::temp_directory_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kFolderPrefix)) continue;
    const std::string rest = name.substr(std::strlen(kFolderPrefix));
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash) continue;
    const pid_t owner = static_cast<pid_t>(std::atol(rest.substr(0, dash).c_str()));
    // Removed only when the owner is another process and kill(owner, 0) reports ESRCH; EPERM means
    // the owner lives under another user, so its folder stays.
    if (owner > 0 && owner != getpid() && kill(owner, 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      fs::remove_all(entry.path(), ignored);
    }
  }
}

std::string HarnessBeside(const std::string& serverExecutable) {
  std::error_code error;
  // /proc/self/exe names the running binary; when it cannot be read, the given path made absolute
  // against the working folder is used.
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) self = fs::absolute(serverExecutable, error);
  return (self.parent_path() / "quorvane-harness").string();
}

TReplayPlay PlayReplayInChild(const TReplayCheckSettings& settings, const std::string& replay,
                              const std::atomic<bool>* cancel) {
  TReplayPlay play;
  ScratchFolder scratch;
  if (scratch.path.empty()) {
    play.Problem = "no temporary folder for the playback";
    return play;
  }
  const fs::path replayFile = scratch.path / "game.qrp", player = scratch.path / "player";
  const fs::path outFile = scratch.path / "out.txt", errFile = scratch.path / "err.txt";
  std::error_code error;
  fs::create_directories(player / "data", error);
  {
    // The stream is flushed and closed at the end of this block, before the fork, so the child
    // reads the whole file.
    std::ofstream out(replayFile, std::ios::binary);
    out.write(replay.data(), static_cast<std::streamsize>(replay.size()));
    if (!out) {
      play.Problem = "the replay cannot be written to " + replayFile.string();
      return play;
    }
  }

  // Everything the child needs is made before the fork: after it, only calls that are safe in a copy of a
  // threaded process.
  std::vector<std::string> args = {settings.Harness, "--root",   settings.GameRoot, "--player", player.string(),
                                   "--replay",        replayFile.string()};
  std::vector<std::string> env = PlaybackEnvironment(scratch.path);
  // argv and envp point into the strings of args and env, which must stay unchanged and alive
  // until execve.
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string folder = scratch.path.string();
  const rlim_t cpu = static_cast<rlim_t>(settings.CpuSeconds);
  const rlim_t memory = static_cast<rlim_t>(settings.MemoryMiB) << 20;

  const auto start = std::chrono::steady_clock::now();
  const pid_t server = getpid();
  const pid_t child = fork();
  if (child < 0) {
    play.Problem = "no process for the playback";
    return play;
  }
  if (child == 0) {
    setpgid(0, 0);                                     // its own group: a time-out kills whatever it started
    prctl(PR_SET_PDEATHSIG, SIGKILL);                  // and a killed server takes its playback with it
    // PR_SET_PDEATHSIG fires only for a parent that dies later; if the server is already gone, the
    // child was reparented and quits with 125.
    if (getppid() != server) _exit(125);
    Limit(RLIMIT_CPU, cpu);
    if (kAddressSpaceLimited) Limit(RLIMIT_AS, memory);
    Limit(RLIMIT_FSIZE, kMostOutputBytes);
    Limit(RLIMIT_CORE, 0);
    // The descriptors carry O_CLOEXEC, but dup2 clears it on 0, 1 and 2, so after execve only the
    // null input and the two output files stay open.
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Exit codes tell the parent how far the child got: 126 when its files or folder could not be
    // set up, 127 when execve failed.
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(folder.c_str()) != 0)
      _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  setpgid(child, child);                               // either side may get there first

  int status = 0;
  rusage usage{};
  bool timedOut = false;
  const auto deadline = start + std::chrono::seconds(settings.WallSeconds);
  for (;;) {
    const pid_t done = wait4(child, &status, WNOHANG, &usage);
    if (done == child) break;
    if (done < 0 && errno != EINTR) break;
    // A cancel is handled like a time-out: the group and the child are killed, then the child is
    // reaped by the blocking wait.
    if (std::chrono::steady_clock::now() >= deadline || (cancel && cancel->load())) {
      timedOut = true;
      kill(-child, SIGKILL);
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
      break;
    }
    usleep(kWaitSliceMs * 1000);
  }
  kill(-child, SIGKILL);                               // anything the playback left behind goes with it
  // User and system times are added: 3 s 600000 us plus 1 s 500000 us gives 4 + 1.1 = 5.1 s, since
  // the microsecond sum may pass a million.
  play.CpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;

  if (timedOut) {
    play.Problem = "the playback took longer than " + std::to_string(settings.WallSeconds) + " s";
    return play;
  }
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    // Both CPU limits are equal, so the kernel may end the child with SIGXCPU or SIGKILL; a
    // wall-time kill has already returned above.
    play.Problem = signal == SIGXCPU || signal == SIGKILL
                       ? "the playback went over its " + std::to_string(settings.CpuSeconds) + " s of CPU"
                       : "the playback ended with signal " + std::to_string(signal);
    return play;
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::string out = ReadAtMost(outFile, 4096);
  // Only the first 4096 bytes of output are searched; 13 is the length of "replay-score ", and
  // "replay-score 1234\n" gives "1234".
  const size_t at = out.find("replay-score ");
  std::optional<long long> score;
  if (at != std::string::npos) {
    const std::string_view number = std::string_view(out).substr(at + 13);
    score = ParseWhole<long long>(number.substr(0, number.find_first_not_of("-0123456789")));
  }
  // Played only when the harness exited with 0 and printed a score that ParseWhole accepted; a
  // nonzero code fails even with a score.
  if (code == 0 && score) {
    play.Played = true;
    play.Score = *score;
    return play;
  }
  // The first line of the error output explains the failure, e.g. "the playback failed (status
  // 127)" when the harness could not be started.
  std::string why = ReadAtMost(errFile, 4096);
  if (const size_t end = why.find('\n'); end != std::string::npos) why.resize(end);
  play.Problem = "the playback failed (status " + std::to_string(code) + (why.empty() ? ")" : "): " + why);
  return play;
}

namespace {
// How long an idle checker waits before asking the database again when no Poke wakes it.
constexpr auto kLookForChecksEvery = std::chrono::seconds(1);

// Tokens are spent secrets, but a log has no need of more than their start.
std::string Shown(const std::string& token) { return token.substr(0, 8); }

void LogVerdict(const std::string& token, bool verified, const TReplayPlay& play) {
  if (play.Played)
    std::fprintf(stderr, "replay for %s...: %s (played to %lld in %.2f s of CPU)\n", Shown(token).c_str(),
                 verified ? "verified" : "not verified", static_cast<long long>(play.Score), play.CpuSeconds);
  else
    std::fprintf(stderr, "replay for %s...: not verified (%s)\n", Shown(token).c_str(), play.Problem.c_str());
}
}  // namespace

// Orphaned folders are cleared before any playback starts; with 0 or fewer Workers no checking
// thread is made, but the lease thread always runs.
TCheckRunner::TCheckRunner(TReplayCheckSettings settings, TScoreStore& store)
    : Config(std::move(settings)), Store(store) {
  RemoveOrphanedPlaybackFolders();
  for (int i = 0; i < Config.Workers; ++i) Threads.emplace_back([this] { Work(); });
  Leases = std::thread([this] { KeepLeases(); });
}

// Stopping is set under the mutex so no waiter misses it between its check and its wait; Cancel
// cuts short running playbacks before the joins.
TCheckRunner::~TCheckRunner() {
  {
    std::lock_guard lock(Mutex);
    Stopping = true;
  }
  Cancel = true;
  Wake.notify_all();
  LeaseWake.notify_all();
  for (std::thread& thread : Threads) thread.join();
  Leases.join();
}

// Poked stays set until a waiting checker consumes it, so a poke that comes while all are busy
// still shortens the next wait.
void TCheckRunner::Poke() {
  {
    std::lock_guard lock(Mutex);
    Poked = true;
  }
  Wake.notify_one();
}

void TCheckRunner::Work() {
  for (;;) {
    TCheckJob job;
    // The database hands over one check at a time; the take happens outside the mutex, so a slow
    // database blocks no other thread.
    const TTake take = Store.TakeReplayCheck(job);
    {
      std::unique_lock lock(Mutex);
      if (Stopping) {
        lock.unlock();
        if (take == TTake::Taken) Store.ReturnReplayCheck(job.Token);
        return;
      }
      if (take != TTake::Taken) {
        Wake.wait_for(lock, kLookForChecksEvery, [&] { return Stopping || Poked; });
        Poked = false;
        continue;
      }
      // Listed as running before the playback, so the lease thread renews its claim while it
      // plays.
      Running.push_back(job.Token);
    }
    TReplayPlay play;
    if (job.Replay.empty())
      play.Problem = "its file was not kept";
    else
      play = PlayReplayInChild(Config, job.Replay, &Cancel);
    if (Cancel) {                                      // stopped under way: another checker takes it again
      if (!Store.ReturnReplayCheck(job.Token))
        std::fprintf(stderr, "replay for %s...: given back to the queue once its lease runs out\n",
                     Shown(job.Token).c_str());
    } else {
      const bool verified = play.Played && play.Score == job.Score;
      LogVerdict(job.Token, verified, play);
      if (!Store.SettleReplay(job.Token, true, verified)) {
        std::lock_guard lock(Mutex);
        Unsettled.push_back({job.Token, verified});   // tried again, its lease renewed meanwhile
      }
    }
    // Erased from Running only after a failed settle was moved to Unsettled, so here the token is
    // never missing from both lists at once.
    std::lock_guard lock(Mutex);
    std::erase(Running, job.Token);
  }
}

void TCheckRunner::KeepLeases() {
  // About six renewals per lease: 120 s gives a round every 20 s, and any lease under 12 s gives 1
  // s.
  const auto every = std::chrono::seconds(std::max(1, Config.LeaseSeconds / 6));
  std::unique_lock lock(Mutex);
  while (!Stopping) {
    std::vector<TUnsettled> retry;
    // The pending verdicts are taken out under the lock and retried unlocked, so workers are not
    // held up by the database calls.
    retry.swap(Unsettled);
    std::vector<std::string> held = Running;
    lock.unlock();
    std::vector<TUnsettled> still;
    for (const TUnsettled& u : retry)
      if (!Store.SettleReplay(u.Token, true, u.Verified)) still.push_back(u);
    // Verdicts the database still refuses keep their leases renewed like running checks, so no
    // other checker takes them meanwhile.
    for (const TUnsettled& u : still) held.push_back(u.Token);
    if (!held.empty()) Store.RenewReplayClaims(held);
    if (const int64_t released = Store.ReleaseStaleReplayClaims(Config.LeaseSeconds); released > 0)
      std::fprintf(stderr, "%lld replay checks whose process stopped were released\n",
                   static_cast<long long>(released));
    RemoveOrphanedPlaybackFolders();                   // of a checker on this machine that was killed
    lock.lock();
    Unsettled.insert(Unsettled.end(), still.begin(), still.end());
    LeaseWake.wait_for(lock, every, [&] { return Stopping; });
  }
  // The verdicts the database never took: their checks run again elsewhere once the leases run out.
}

std::vector<std::string> TCheckRunner::TokensInHand() {
  std::lock_guard lock(Mutex);
  std::vector<std::string> tokens = Running;
  for (const TUnsettled& u : Unsettled) tokens.push_back(u.Token);
  return tokens;
}

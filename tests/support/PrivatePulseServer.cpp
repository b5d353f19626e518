/*
 * Runs a private PulseAudio server and its helper clients as child processes of the test. The
 * constructor makes a 0700 runtime folder and points the process environment at it, so every later
 * child inherits that setup. Start spawns the server and polls pactl until it answers. Spawn is
 * the one fork/exec path, and it sends child output to a given descriptor or to children.log in
 * the folder. Tone players and monitor recorders stay in players_ until StopPlayers kills and
 * reaps them, and the destructor stops players, then the server, then restores the environment and
 * removes the folder.
 */
#include "PrivatePulseServer.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace levora::testing {

namespace {

// Writes the low `bytes` bytes of `value`, least significant first, as WAV headers and samples
// need; e.g. 44100 with 4 bytes gives 0x44 0xAC 0x00 0x00.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFFU));
    }
}

void WriteToneWav(const std::string& path, double hz, double amplitude, double seconds) {
    constexpr std::uint32_t kRate = 44100;
    // Frames are truncated toward zero, and each frame holds two 16-bit samples, so 4 bytes: 1 s
    // gives 44100 frames and 176400 data bytes.
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    const std::uint32_t dataBytes = frames * 4;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 36 bytes for the WAVE tag, the fmt chunk
    // and the data header, plus the samples, e.g. 176436 for 1 s.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    // A 16-byte PCM fmt chunk: format 1 (PCM), 2 channels, the rate, a byte rate of rate*4, a
    // block align of 4 and 16 bits per sample.
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, kRate, 4);
    PutLittleEndian(out, kRate * 4, 4);
    PutLittleEndian(out, 4, 2);
    PutLittleEndian(out, 16, 2);
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The phase restarts from frame 0 in every file, so each tone begins at a zero crossing.
        const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate;
        const auto sample =
            static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
        // The signed sample is written as its two's-complement bit pattern, with the same value on
        // left and right.
        const auto bits = static_cast<std::uint16_t>(sample);
        PutLittleEndian(out, bits, 2);
        PutLittleEndian(out, bits, 2);
    }
}

} // namespace

PrivatePulseServer::PrivatePulseServer(std::string sinkName) : sinkName_(std::move(sinkName)) {
    // mkdtemp replaces the X's in place with a unique name and creates the folder. Nothing else
    // can be isolated without it, so a failure aborts the run.
    char pattern[] = "/tmp/levora-pulse-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::abort();
    }
    dir_ = pattern;
    ::chmod(dir_.c_str(), 0700);
    std::filesystem::create_directories(dir_ + "/home");
    // autospawn = no keeps clients from starting a server of their own while this one is down, so
    // a killed or not-yet-started server stays absent.
    std::ofstream(dir_ + "/client.conf") << "autospawn = no\n";

    // Both the test process and every child (server, pactl, paplay) see only this
    // server and never write into the user's home.
    const std::map<std::string, std::string> environment = {
        {"XDG_RUNTIME_DIR", dir_},
        {"PULSE_RUNTIME_PATH", dir_ + "/pulse"},
        {"PULSE_SERVER", "unix:" + dir_ + "/pulse/native"},
        {"PULSE_CLIENTCONFIG", dir_ + "/client.conf"},
        {"PULSE_COOKIE", dir_ + "/cookie"},
        {"PULSE_STATE_PATH", dir_ + "/state"},
        {"HOME", dir_ + "/home"},
        {"XDG_CONFIG_HOME", dir_ + "/home/.config"},
    };
    // Each variable's earlier value, or its absence, is recorded before it is overwritten, so the
    // destructor can put it back exactly.
    for (const auto& [name, value] : environment) {
        const char* old = std::getenv(name.c_str());
        savedEnvironment_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv(name.c_str(), value.c_str(), 1);
    }
}

PrivatePulseServer::~PrivatePulseServer() {
    // Clients stop before the server, and all processes end before the folder holding the socket
    // and their files is removed.
    StopPlayers();
    Kill();
    for (const auto& [name, value] : savedEnvironment_) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

pid_t PrivatePulseServer::Spawn(const std::vector<std::string>& argv, int stdoutFd) const {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        // These pointers stay valid in the child, which has its own copy of the strings until
        // execvp replaces it.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const std::string log = dir_ + "/children.log";
    // fork returns -1 on failure and Spawn passes that back; callers and Stop treat pid <= 0 as no
    // process.
    const pid_t pid = ::fork();
    // In the child, stderr always goes to children.log and stdout goes to stdoutFd or the log.
    // Exit code 127 reports an exec that failed.
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(stdoutFd >= 0 ? stdoutFd : logFd, STDOUT_FILENO);
        ::dup2(logFd, STDERR_FILENO);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

void PrivatePulseServer::Stop(pid_t pid) {
    // This guard matters because kill(-1, ...) would signal every process the user may signal.
    if (pid <= 0) {
        return;
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    // Reaping after SIGKILL leaves no zombie. waitpid is retried only when a signal interrupted
    // it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

bool PrivatePulseServer::Start() {
    // A second Start while running does nothing. Restart clears server_ first, so it really starts
    // again.
    if (IsRunning()) {
        return true;
    }
    // -n skips the default startup script, so only the null sink and the unix-socket protocol are
    // loaded. An exit-idle-time of -1 keeps the server up with no clients.
    server_ = Spawn({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
                     "--load=module-null-sink sink_name=" + sinkName_,
                     "--load=module-native-protocol-unix"},
                    -1);
    // Polls every 50 ms for up to 10 s. Success is pactl info exiting 0. A server that has already
    // exited is reaped here and reported as failure, and on timeout the server is killed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int exitCode = -1;
        Pactl({"info"}, &exitCode);
        if (exitCode == 0) {
            return true;
        }
        if (::waitpid(server_, nullptr, WNOHANG) == server_) {
            server_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Kill();
    return false;
}

void PrivatePulseServer::Kill() {
    Stop(server_);
    server_ = -1;
}

// Guarded like Stop so that no signal goes to pid -1; with no server, Freeze and Thaw do nothing.
void PrivatePulseServer::Freeze() {
    if (server_ > 0) {
        ::kill(server_, SIGSTOP);
    }
}

void PrivatePulseServer::Thaw() {
    if (server_ > 0) {
        ::kill(server_, SIGCONT);
    }
}

bool PrivatePulseServer::Restart() {
    Kill();
    return Start();
}

std::string PrivatePulseServer::Pactl(const std::vector<std::string>& args, int* exitCode) const {
    // On pipe failure this returns empty text and leaves *exitCode untouched.
    std::array<int, 2> pipeFds{};
    if (::pipe(pipeFds.data()) != 0) {
        return {};
    }
    std::vector<std::string> argv{"pactl"};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = Spawn(argv, pipeFds[1]);
    ::close(pipeFds[1]);
    // The parent's write end has just been closed, so read sees end of file once pactl exits
    // instead of waiting on the parent's own open copy.
    std::string output;
    std::array<char, 4096> chunk{};
    ssize_t got = 0;
    while ((got = ::read(pipeFds[0], chunk.data(), chunk.size())) > 0) {
        output.append(chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A pactl ended by a signal reports -1.
    if (exitCode != nullptr) {
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return output;
}

bool PrivatePulseServer::PlayTone(double hz, double amplitude, double seconds) {
    // Each call writes a new numbered file, so a tone that is still playing keeps its own file.
    const std::string path = dir_ + "/tone-" + std::to_string(tones_++) + ".wav";
    WriteToneWav(path, hz, amplitude, seconds);
    // paplay is not waited for here. Its pid stays in players_, even after it finishes, until
    // StopPlayers or the destructor kills and reaps it.
    const pid_t pid = Spawn({"paplay", path}, -1);
    if (pid <= 0) {
        return false;
    }
    players_.push_back(pid);
    return true;
}

bool PrivatePulseServer::RecordMonitor(int latencyMs) {
    // O_CLOEXEC marks only the parent's descriptor. dup2 in the child gives parec a stdout without
    // the flag, and the parent closes its copy right after the fork.
    const int discard = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (discard < 0) {
        return false;
    }
    // Records from the monitor source of this server's null sink.
    const pid_t pid = Spawn({"parec", "--raw", "--latency-msec=" + std::to_string(latencyMs),
                             "-d", sinkName_ + ".monitor"},
                            discard);
    ::close(discard);
    if (pid <= 0) {
        return false;
    }
    players_.push_back(pid);
    return true;
}

void PrivatePulseServer::StopPlayers() {
    // Kills and reaps every player and recorder, finished or not.
    for (const pid_t pid : players_) {
        Stop(pid);
    }
    players_.clear();
}

} // namespace levora::testing

#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace levora::testing {

// A PulseAudio server of the test's own, never the user's: its own 0700 runtime
// folder under /tmp, a null sink as default sink (its monitor is the default
// source), and the test process pointed at it through PULSE_SERVER and friends for
// as long as the object lives. Without Start() the environment points at a server
// that does not exist. The destructor stops everything it started and restores the
// environment.
class PrivatePulseServer {
public:
    explicit PrivatePulseServer(std::string sinkName = "levora_test_sink");
    ~PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    // Starts the server and waits until `pactl info` answers.
    bool Start();
    // Kills the server at once (SIGKILL), as a crash would.
    void Kill();
    bool Restart();
    // Stops the server without ending it (SIGSTOP), as a hung server would be, and
    // lets it go on again (SIGCONT).
    void Freeze();
    void Thaw();
    bool IsRunning() const { return server_ > 0; }

    const std::string& SinkName() const { return sinkName_; }
    const std::string& Dir() const { return dir_; }

    // Runs pactl against this server; the exit code goes to *exitCode.
    std::string Pactl(const std::vector<std::string>& args, int* exitCode = nullptr) const;
    // Plays a stereo sine tone (amplitude 0..1 of full scale) with paplay in the
    // background.
    bool PlayTone(double hz, double amplitude, double seconds);
    // Records the sink's monitor with parec at `latencyMs` (the sound thrown
    // away), as a level meter beside Levora would; it stops with the players.
    bool RecordMonitor(int latencyMs);
    void StopPlayers();

private:
    pid_t Spawn(const std::vector<std::string>& argv, int stdoutFd) const;
    static void Stop(pid_t pid);

    std::string sinkName_;
    std::string dir_;
    pid_t server_ = -1;
    std::vector<pid_t> players_;
    int tones_ = 0;
    std::map<std::string, std::optional<std::string>> savedEnvironment_;
};

} // namespace levora::testing

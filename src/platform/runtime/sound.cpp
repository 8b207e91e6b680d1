/*
 * Turns tune text and beeps into sound through one replaceable device. A tune is parsed,
 * synthesised into samples and passed to the current device; the system's device writes them to a
 * temporary WAV file and forks a player on it. A foreground call waits for that child, while a
 * background call records its process and file in a list. No thread or signal handler watches the
 * list, so the device's public methods sweep it first, and finished players stay unreaped until
 * the next such call.
 */
#include "platform/runtime/sound.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/runtime/shell.h"
#include "platform/runtime/tune.h"
#include "platform/runtime/wav.h"

namespace scrivex {

namespace {

constexpr int kSampleRate = 22050;

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

std::string findPlayer() {
    for (const char* name : {"pw-play", "paplay", "aplay"}) {
        std::string path = findProgram(name);
        if (!path.empty()) return path;
    }
    return "";
}

// Writes the WAV into a fresh temporary file and returns its path, or "" on failure.
std::string writeTempWav(const std::vector<int16_t>& samples, int sampleRate) {
    const char* tmp = std::getenv("TMPDIR");
    std::string path =
        std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/scrivex-sound-XXXXXX.wav";
    // The 4 is the length of ".wav", which must follow the six X's. The call rewrites the X's
    // inside `path`, so afterwards it holds the real name.
    int fd = mkostemps(path.data(), 4, O_CLOEXEC);
    if (fd < 0) return "";
    close(fd);
    try {
        writeWavFile(path, samples, sampleRate);
    } catch (...) {
        unlink(path.c_str());
        return "";
    }
    return path;
}

// Starts the player on the file with stdin, stdout and stderr on /dev/null; -1 on failure.
pid_t startPlayer(const std::string& player, const std::string& wavPath) {
    // Built before the fork so the child need not allocate memory. The pointers borrow from both
    // strings, which outlive the exec.
    std::vector<char*> argv{const_cast<char*>(player.c_str()), const_cast<char*>(wavPath.c_str()),
                            nullptr};
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        // Ignored signals stay ignored across exec, so the player would otherwise inherit this
        // process's choices.
        for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGPIPE, SIGCHLD}) signal(sig, SIG_DFL);
        execv(argv[0], argv.data());
        // Skips the exit handlers and stdio buffers copied from the parent. A foreground caller
        // sees 127 as a failure and rings the bell.
        _exit(127);
    }
    return pid;
}

std::unique_ptr<SoundDevice>& currentDevice() {
    static std::unique_ptr<SoundDevice> device = std::make_unique<SystemSoundDevice>();
    return device;
}

}  // namespace

void ringTerminalBell() {
    int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    ssize_t ignored = write(fd, "\a", 1);
    (void)ignored;
    close(fd);
}

// Looks only for traces of a sound system and connects to nothing, so true does not promise that a
// player will succeed.
bool soundOutputAvailable() {
    if (exists("/dev/snd")) return true;
    for (const char* var : {"PULSE_SERVER", "PIPEWIRE_REMOTE"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && value[0] != '\0') return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] == '\0') return false;
    std::string dir = runtime;
    return exists(dir + "/pulse/native") || exists(dir + "/pipewire-0");
}

SystemSoundDevice::~SystemSoundDevice() {
    reapFinished();
    // Players still sounding keep the tune: they have the file open, so it can go now.
    for (const Player& p : background_) unlink(p.wavPath.c_str());
}

void SystemSoundDevice::beep() {
    reapFinished();
    bell_();
}

void SystemSoundDevice::playPcm(const std::vector<int16_t>& samples, int sampleRate,
                                bool background) {
    reapFinished();
    if (samples.empty() || sampleRate <= 0) return;
    std::string player = findPlayer();
    if (player.empty() || !soundOutputAvailable()) {
        bell_();
        return;
    }
    std::string wav = writeTempWav(samples, sampleRate);
    // A failed file write takes the same path as a failed fork: -1, then the bell.
    pid_t pid = wav.empty() ? -1 : startPlayer(player, wav);
    if (pid < 0) {
        if (!wav.empty()) unlink(wav.c_str());
        bell_();
        return;
    }
    if (background) {
        // The file now belongs to the list entry and is removed once the player is seen to have
        // ended.
        background_.push_back({pid, wav});
        return;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    unlink(wav.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) bell_();
}

size_t SystemSoundDevice::playersRunning() {
    reapFinished();
    return background_.size();
}

void SystemSoundDevice::reapFinished() {
    // The index advances only past entries that stay. With players A, B, C and B finished, erasing
    // index 1 moves C there, and C is checked next.
    for (size_t i = 0; i < background_.size();) {
        int status = 0;
        pid_t r = waitpid(background_[i].pid, &status, WNOHANG);
        // r < 0: someone else reaped it (or it is gone); either way it no longer plays.
        if (r == background_[i].pid || r < 0) {
            unlink(background_[i].wavPath.c_str());
            background_.erase(background_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

SoundDevice& sound() {
    return *currentDevice();
}

std::unique_ptr<SoundDevice> setSoundDevice(std::unique_ptr<SoundDevice> device) {
    if (!device) device = std::make_unique<SystemSoundDevice>();
    std::unique_ptr<SoundDevice> old = std::move(currentDevice());
    currentDevice() = std::move(device);
    return old;
}

void beep() {
    sound().beep();
}

void playTune(const std::string& mml) {
    Tune tune = parseTune(mml);
    if (tune.notes.empty()) return;
    // Both rates must agree, or the tune would play at the wrong pitch and speed.
    sound().playPcm(synthesiseTune(tune, kSampleRate), kSampleRate, tune.background);
}

}  // namespace scrivex

/*
 * Runs a child program and exchanges JSON lines with it through its standard input and output.
 * Requests leave through writeLine(); call() and poll() then block in readLine(), which takes
 * lines out of one shared buffer. A broken exchange ends in fail(), which records the reason and
 * stops the child, after which running() is false and reads and writes give up at once. The
 * recorded reason leaves with the next poll(), so polling has to go on after a failure for it to
 * be seen.
 */
#include "game/services/simulator_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <nlohmann/json.hpp>
#include <thread>

// POSIX leaves this declaration to the program; start() passes it on so that the child inherits
// the game's environment.
extern char** environ;

namespace VelaSDK {

namespace {

using nlohmann::json;

// Limits the bytes held without a newline to 1,048,576, so a child that never ends its line cannot
// grow the buffer without bound.
constexpr size_t kMaxLine = 1 << 20;

// Writes everything, or false. A simulator that has exited makes the write fail with EPIPE
// instead of ending the game with SIGPIPE: the signal is blocked for the write and a pending one
// taken back.
bool writeAll(int fd, const std::string& data) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // Blocking in this thread is enough, since the SIGPIPE of a failed write goes to the thread
    // that wrote.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool ok = true;
    int failure = 0;
    for (size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            // Saved at once, because later calls may change errno.
            failure = errno;
            break;
        }
        // A pipe may take only part of the data; the loop goes on from the first byte not yet
        // written.
        done += static_cast<size_t>(n);
    }
    // The pending signal has to be consumed before the old mask returns, or unblocking would
    // deliver it. The zero timeout keeps sigtimedwait from waiting when none is pending.
    if (!ok && failure == EPIPE) {
        const timespec none{0, 0};
        (void)sigtimedwait(&pipeSignal, nullptr, &none);
    }
    // Restoring the former mask, rather than unblocking SIGPIPE, respects a caller that had it
    // blocked already.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

}  // namespace

// The returns of the form `error = ..., nullptr` use the comma operator: the reason is stored
// first, then null is returned.
std::unique_ptr<SimulatorChannel> SimulatorChannel::start(const std::vector<std::string>& command, std::string& error) {
    if (command.empty()) return error = "no simulator program given", nullptr;
    // The program must be given as a path, since neither access nor posix_spawn searches PATH.
    if (::access(command[0].c_str(), X_OK) != 0)
        return error = "the simulator " + command[0] + " is not an executable file", nullptr;
    int toChild[2], fromChild[2];
    // O_CLOEXEC closes the original pipe ends in the child, while the copies made by dup2 stay
    // open as its standard input and output. Without it the child would hold a write end of its
    // own input and would not see the end of input when stop() closes ours.
    if (::pipe2(toChild, O_CLOEXEC) != 0) return error = std::string("no pipe: ") + std::strerror(errno), nullptr;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return error = std::string("no pipe: ") + std::strerror(errno), nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, command[0].c_str(), &actions, nullptr, argv.data(), environ);
    // The child's ends are closed here whether or not it started; if the game kept the write end
    // of fromChild, reading would not report the end when the child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // posix_spawn returns its error number instead of setting errno, hence strerror(spawned).
    if (spawned != 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return error = "the simulator " + command[0] + " could not start: " + std::strerror(spawned), nullptr;
    }
    // The constructor is private, which rules out make_unique; the object now owns the process and
    // both remaining pipe ends.
    return std::unique_ptr<SimulatorChannel>(new SimulatorChannel(pid, toChild[1], fromChild[0]));
}

SimulatorChannel::~SimulatorChannel() { stop(); }

// May be called again, as the destructor does after a failure: the fields reset to -1 turn each
// step into a no-op.
void SimulatorChannel::stop() {
    if (toChild_ >= 0) ::close(toChild_);
    toChild_ = -1;
    if (pid_ > 0) {
        // It exits once its input is closed; one that does not is ended.
        bool ended = false;
        // 100 tries 10 ms apart give the child about one second; this blocks the caller. Success
        // also reaps the process, so no zombie remains.
        for (int i = 0; i < 100 && !ended; ++i) {
            ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_ = -1;
    if (fromChild_ >= 0) ::close(fromChild_);
    fromChild_ = -1;
    buffer_.clear();
}

// The test keeps only the first reason, and stop() leaves failures_ alone so that poll() can still
// report it.
void SimulatorChannel::fail(const std::string& reason) {
    if (!running()) return;
    failures_.push_back("SDK: the advertising simulator " + reason + "; advertising requests are dropped from now on");
    stop();
}

bool SimulatorChannel::writeLine(const std::string& line) {
    if (!running()) return false;
    // The messages come from dump() without indentation, which escapes line breaks inside strings,
    // so the newline added here is the only one.
    if (writeAll(toChild_, line + "\n")) return true;
    fail("has stopped reading");
    return false;
}

bool SimulatorChannel::readLine(std::string& line) {
    // One deadline covers the whole line, so a child that trickles single bytes does not extend
    // it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kAnswerSeconds);
    while (running()) {
        // The buffer is searched before reading because one read may bring several lines; the rest
        // waits here for the next call.
        if (const auto end = buffer_.find('\n'); end != std::string::npos) {
            line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return true;
        }
        // Reached only when no newline is buffered. The test precedes the read, so a line
        // completed by the next chunk may still exceed the limit by up to 4095 bytes.
        if (buffer_.size() > kMaxLine) return fail("wrote a line too long"), false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The cast drops fractions, so less than 1 ms counts as expired; the timeout given to
        // ::poll is therefore positive and never the negative value that waits forever.
        if (left.count() <= 0) return fail("stopped answering"), false;
        pollfd p{fromChild_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;  // the deadline check above decides
        char chunk[4096];
        const ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("has exited"), false;
        buffer_.append(chunk, static_cast<size_t>(n));
    }
    return false;
}

// The replace handler turns bytes that are not valid UTF-8 into U+FFFD; by default dump() would
// throw on them.
void SimulatorChannel::send(int32_t code, const std::string& text) {
    (void)writeLine(json{{"send", code}, {"text", text}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

// The answer stays JSON text, so a string answer keeps its quotes and an empty result can only
// mean failure.
std::string SimulatorChannel::call(std::string_view method) {
    if (!writeLine(json{{"call", std::string(method)}}.dump())) return {};
    std::string line;
    if (!readLine(line)) return {};
    const json answer = json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!answer.is_object() || !answer.contains("answer")) return fail("answered a call with nonsense"), std::string{};
    return answer["answer"].dump();
}

// Only the JSON value true counts: 1, the string "true" and the empty text of a failure all give
// false.
bool SimulatorChannel::callBool(std::string_view method) { return call(method) == "true"; }

int32_t SimulatorChannel::callInt(std::string_view method) {
    const json value = json::parse(call(method), nullptr, false);
    if (!value.is_number_integer()) return 0;
    const auto n = value.get<int64_t>();
    // A value outside 32 bits becomes 0 rather than being cut off: 3000000000 gives 0.
    return n < INT32_MIN || n > INT32_MAX ? 0 : static_cast<int32_t>(n);
}

void SimulatorChannel::poll(double unscaledSeconds, NativeEvents& out) {
    if (writeLine(json{{"tick", unscaledSeconds}}.dump())) {
        std::string line;
        // Reads until the line with "done" that closes the frame's answer; each line gets its own
        // time limit.
        while (readLine(line)) {
            const json message = json::parse(line, nullptr, /*allow_exceptions=*/false);
            if (!message.is_object()) {
                fail("wrote a line that is not JSON");
                break;
            }
            if (message.contains("done")) break;
            if (auto r = message.find("report"); r != message.end() && r->is_string()) {
                out.reports.push_back(r->get<std::string>());
            } else if (auto l = message.find("log"); l != message.end() && l->is_string()) {
                out.logLines.push_back(l->get<std::string>());
            } else if (auto o = message.find("overlay"); o != message.end() && o->is_array()) {
                std::vector<OverlayItem> items;
                for (const json& item : *o)
                    if (item.is_object() && item.value("slot", json()).is_string() &&
                        item.value("text", json()).is_string())
                        items.push_back({item["slot"].get<std::string>(), item["text"].get<std::string>()});
                // An overlay line carries the complete list, so the last one in a frame wins;
                // items without string "slot" and "text" are left out.
                out.overlays = std::move(items);
            } else if (message.contains("quit")) {
                out.quit = true;
            }
        }
    }
    // Outside the branch above, so that a failure in an earlier send or call is reported even
    // though the tick could not be written.
    for (std::string& f : failures_) out.errors.push_back(std::move(f));
    failures_.clear();
}

}  // namespace VelaSDK

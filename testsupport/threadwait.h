// What the other threads of a test's process are doing, read from /proc: a test that must act while
// another thread's call waits (close a port under a waiting read) waits until the thread sleeps in
// that call, instead of sleeping a while and hoping a busy machine let the thread get there. Test
// support (Linux).
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// How long a test waits for another thread before it gives up: far beyond any busy machine's delay.
inline constexpr std::chrono::seconds kThreadWaitLimit{60};

// The system call the thread sleeps in; -1 while it runs or is outside one.
inline long BlockedCall(pid_t thread) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long call = -1;
    return in >> call ? call : -1; // a running thread reads "running"
}

// Whether the thread waits for descriptors (poll), or sleeps a set time.
inline bool Polling(pid_t thread) {
    const long call = BlockedCall(thread);
#ifdef SYS_poll
    if (call == SYS_poll)
        return true;
#endif
    return call == SYS_ppoll;
}
inline bool Pausing(pid_t thread) {
    const long call = BlockedCall(thread);
#ifdef SYS_nanosleep
    if (call == SYS_nanosleep)
        return true;
#endif
    return call == SYS_clock_nanosleep;
}

// The threads of this process but the calling one.
inline std::vector<pid_t> OtherThreads() {
    std::vector<pid_t> threads;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        const pid_t t = pid_t(std::stol(e.path().filename().string()));
        if (t != ::gettid())
            threads.push_back(t);
    }
    return threads;
}

// Looks until done() comes true; false when it is still false after the limit.
inline bool Eventually(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + kThreadWaitLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testsupport

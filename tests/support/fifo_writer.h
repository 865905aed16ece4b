// A guard for tests that hand a FIFO to code that must not wait for a
// writer: if the code waits anyway, the test fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace quorvel_test {

// Runs call.  When it has not returned after two seconds, a helper thread
// opens the FIFO for writing and closes it again, which lets a waiting open
// go on.  Returns whether that was needed, that is whether call waited.
inline bool NeededAWriter(const char* fifo, const std::function<void()>& call) {
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    std::thread releaser([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < deadline) continue;
            const int fd = ::open(fifo, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                released = true;
            }
        }
    });
    struct Join {
        std::atomic<bool>& done;
        std::thread& thread;
        ~Join() {
            done = true;
            thread.join();
        }
    } join{done, releaser};
    call();
    return released;
}

}  // namespace quorvel_test

// A guard for tests that hand a FIFO to code that must not wait for a
// writer (or a reader): if the code waits anyway, the test fails instead of
// hanging.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace quorvel_test {

namespace fifo_detail {

// Runs call.  When it has not returned after two seconds, a helper thread
// opens the FIFO (non-blocking, with openFlags: O_WRONLY or O_RDONLY) and
// closes it again, which lets an open of the other side go on.  Returns
// whether that was needed, that is whether call waited.
inline bool ReleasedByOpening(int openFlags, const char* fifo, const std::function<void()>& call) {
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    std::thread releaser([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < deadline) continue;
            const int fd = ::open(fifo, openFlags | O_NONBLOCK | O_CLOEXEC);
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

}  // namespace fifo_detail

// Runs call, which must not wait for a writer of the FIFO; true when it did
// (a helper had to open the FIFO for writing to let it go on).
inline bool NeededAWriter(const char* fifo, const std::function<void()>& call) {
    return fifo_detail::ReleasedByOpening(O_WRONLY, fifo, call);
}

// Runs call, which must not wait for a reader of the FIFO (an open for
// writing does); true when it did.
inline bool NeededAReader(const char* fifo, const std::function<void()>& call) {
    return fifo_detail::ReleasedByOpening(O_RDONLY, fifo, call);
}

}  // namespace quorvel_test

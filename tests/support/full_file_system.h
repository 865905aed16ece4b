// A file system that runs full, for tests of what a writer leaves when the
// disk is full: a small tmpfs, mounted in a child process that has a mount
// namespace of its own, so that nothing outside the test sees it.  Only
// root may mount one.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace quorvel_test {

// Runs body in a child process in which folder (which must exist) is a new,
// empty tmpfs of `bytes` bytes, with folder as the current directory.
// Returns what body returns: an empty text when all that it checked held,
// else what did not; or what kept the child from running it.
inline std::string InSmallFileSystem(const std::filesystem::path& folder, std::size_t bytes,
                                     const std::function<std::string()>& body) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return std::string("no pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0) return std::string("no child: ") + std::strerror(errno);
    if (child == 0) {
        ::close(report[0]);
        std::string text;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0 ||
            ::chdir(folder.c_str()) != 0) {
            text = std::string("no file system of its own: ") + std::strerror(errno);
        } else {
            text = body();
        }
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(report[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    std::string text;
    char block[4096];
    for (ssize_t n; (n = ::read(report[0], block, sizeof block)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(block, static_cast<std::size_t>(n));
    }
    ::close(report[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "\nthe child did not end normally";
    return text;
}

// Writes a file of that name until the file system it lies on is full, and
// returns its size (a whole number of pages); then frees `left` bytes of it
// (a whole number of pages too), when asked.
inline std::size_t FillUp(const char* name, std::size_t left = 0) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    static const char page[4096] = {};
    std::size_t size = 0;
    for (ssize_t n; (n = ::write(fd, page, sizeof page)) > 0;) size += static_cast<std::size_t>(n);
    if (left > 0 && left <= size && ::ftruncate(fd, static_cast<off_t>(size - left)) == 0) size -= left;
    ::close(fd);
    return size;
}

}  // namespace quorvel_test

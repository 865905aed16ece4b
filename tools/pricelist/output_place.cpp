#include "tools/pricelist/output_place.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <pwd.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;
// How each name on the way is opened: as a path only, a link as itself.
constexpr int kLooked = O_PATH | O_NOFOLLOW | O_CLOEXEC;

bool Failed(std::string& why) {
    why = std::strerror(errno);
    return false;
}

// Puts the names of path on pending, to be taken from the back, the first
// name last.  A path that ends in '/' names a folder: "." stands for it.
void PushNames(const std::string& path, std::vector<std::string>& pending) {
    std::vector<std::string> names;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (!path.empty() && path.back() == '/') names.emplace_back(".");
    pending.insert(pending.end(), names.rbegin(), names.rend());
}

// The path of name in the folder shown, as messages name it.
std::string Joined(const std::string& shown, const std::string& name) {
    if (shown.empty()) return name;
    return shown.back() == '/' ? shown + name : shown + '/' + name;
}

// The text of the link opened (as a path only) as link.
bool ReadLink(int link, std::string& text) {
    char buffer[4096];
    const ssize_t length = ::readlinkat(link, "", buffer, sizeof buffer);
    if (length < 0) return false;
    if (length == 0 || static_cast<std::size_t>(length) == sizeof buffer) {
        errno = length == 0 ? ENOENT : ENAMETOOLONG;
        return false;
    }
    text.assign(buffer, static_cast<std::size_t>(length));
    return true;
}

// Whether the link opened as link is one of the kernel's under /proc
// (/proc/self, /proc/self/fd/N, /proc/self/cwd): these name a process or an
// open file, which only the kernel can follow; their text may name nothing
// ("pipe:[4026]").
bool IsProcLink(int link) {
    struct statfs fs {};
    return ::fstatfs(link, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The folder reached, as messages name it ("." for the current one).
std::string Shown(const std::string& shown) { return shown.empty() ? "." : shown; }

// Who besides the runner and root may rename what lies in the folder of
// status, and so choose what lies at each name there: "a folder of nobody
// (uid 65534)" for another user's folder, "a folder of root (uid 0) that
// all may write, without the sticky bit", or empty when nobody else may.  A
// group that may write the folder is not counted: a user's private group
// is the common case, and the runner shares the folder with it on purpose.
std::string OthersWhoMayRename(const struct stat& folder) {
    if (!IsOwnedByRunnerOrRoot(folder.st_uid)) return "a folder of " + OwnerName(folder.st_uid);
    if ((folder.st_mode & S_IWOTH) != 0 && (folder.st_mode & S_ISVTX) == 0)
        return "a folder of " + OwnerName(folder.st_uid) + " that all may write, without the sticky bit";
    return std::string();
}

// The first folder on OUT's way where another user can rename entries.
// From there on, that user chooses what lies at each name, also which of
// root's links, FIFOs and folders lie there (a folder of root's that lies in
// one of theirs they can swap for another), so in it and below it no link
// is followed and nothing is written into a FIFO or a device.
class Exposure {
public:
    // Takes the folder reached (as messages name it) and its status.
    void Enter(const std::string& shown, const struct stat& status) {
        if (IsExposed()) return;
        renamers_ = OthersWhoMayRename(status);
        if (IsExposed()) folder_ = Shown(shown);
    }
    bool IsExposed() const { return !renamers_.empty(); }
    // Where the folder shown lies, for messages: " in theirs, a folder of
    // nobody (uid 65534), where ...", or " below" it.
    std::string Where(const std::string& shown) const {
        return (Shown(shown) == folder_ ? " in " : " below ") + folder_ + ", " + renamers_ +
               ", where another user can rename what lies there";
    }

private:
    std::string folder_;
    std::string renamers_;
};

}  // namespace

const char* KindOf(mode_t mode) { return S_ISFIFO(mode) ? "FIFO" : "character device"; }

bool IsOwnedByRunnerOrRoot(uid_t uid) { return uid == 0 || uid == ::geteuid(); }

std::string OwnerName(uid_t uid) {
    const std::string number = "uid " + std::to_string(uid);
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[16384];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || !found) return number;
    return std::string(found->pw_name) + " (" + number + ")";
}

bool FindOutputPlace(const char* path, OutputPlace& place, std::string& why) {
    const std::string whole = path;
    std::vector<std::string> pending;
    PushNames(whole, pending);
    if (pending.empty()) {
        errno = ENOENT;
        return Failed(why);
    }
    platform::Descriptor folder;
    std::string shown;  // the folder reached, as messages name it
    struct stat status {};
    Exposure exposure;
    // The way starts again from the top folder, or from the current one.
    const auto startAt = [&](bool top) {
        folder.Reset(::open(top ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder.IsOpen() || ::fstat(folder.Get(), &status) != 0) return Failed(why);
        shown = top ? "/" : "";
        exposure.Enter(shown, status);
        return true;
    };
    if (!startAt(whole.front() == '/')) return false;
    int links = 0;
    bool linkAtTheEnd = false;  // the last name is a link's: a link to nothing is refused
    for (;;) {
        const std::string name = pending.back();
        pending.pop_back();
        const bool last = pending.empty();
        const std::string at = Joined(shown, name);
        // A folder on the way is opened as a folder, so that an automount
        // point there is mounted; a link there fails so, and is opened then.
        platform::Descriptor object(::openat(folder.Get(), name.c_str(), kLooked | (last ? 0 : O_DIRECTORY)));
        if (!object.IsOpen() && !last && errno == ENOTDIR) object.Reset(::openat(folder.Get(), name.c_str(), kLooked));
        if (!object.IsOpen()) {
            if (errno != ENOENT || !last) return Failed(why);
            if (linkAtTheEnd) {
                why = "it is a link to a file that does not exist";
                return false;
            }
            place.folder = std::move(folder);
            place.name = name;
            return true;
        }
        if (::fstat(object.Get(), &status) != 0) return Failed(why);
        bool kernelLink = false;
        if (S_ISLNK(status.st_mode)) {
            if (exposure.IsExposed()) {
                why = "the link " + at + " lies" + exposure.Where(shown) + ": no link is followed there";
                return false;
            }
            if (!IsOwnedByRunnerOrRoot(status.st_uid)) {
                why = "the link " + at + " belongs to " + OwnerName(status.st_uid) +
                      ", neither to the user who runs the tool nor to root";
                return false;
            }
            if (++links > kMostLinks) {
                errno = ELOOP;
                return Failed(why);
            }
            kernelLink = IsProcLink(object.Get());
            if (!kernelLink) {
                std::string text;
                if (!ReadLink(object.Get(), text)) return Failed(why);
                linkAtTheEnd = linkAtTheEnd || last;
                PushNames(text, pending);
                if (text.front() == '/' && !startAt(true)) return false;
                continue;
            }
            object.Reset(::openat(folder.Get(), name.c_str(), O_PATH | O_CLOEXEC | (last ? 0 : O_DIRECTORY)));
            if (!object.IsOpen() || ::fstat(object.Get(), &status) != 0) return Failed(why);
        }
        if (last) {
            if (exposure.IsExposed() && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))) {
                why = std::string("it is a ") + KindOf(status.st_mode) + exposure.Where(shown) +
                      ": nothing is written into a FIFO or a device there";
                return false;
            }
            // Behind a link of the kernel's lies an open file: no folder to
            // make a new file in.
            if (!kernelLink) {
                place.folder = std::move(folder);
                place.name = name;
            }
            place.object = std::move(object);
            place.status = status;
            return true;
        }
        if (!S_ISDIR(status.st_mode)) {
            errno = ENOTDIR;
            return Failed(why);
        }
        folder = std::move(object);
        shown = at;
        exposure.Enter(shown, status);
    }
}

#include "platform/system.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "platform/codepage.h"

namespace platform {
namespace {
thread_local int t_lastError = 0;
MessageBoxHandler g_handler = nullptr;
constexpr const char* kCaption = "Quorvel";
}  // namespace

int GetLastSystemError() { return t_lastError; }
void SetLastSystemError(int code) { t_lastError = code; }

std::string GetTempFolder() {
    const char* dir = std::getenv("TMPDIR");
    std::string folder = (dir && *dir) ? dir : "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

void SetMessageBoxHandler(MessageBoxHandler handler) { g_handler = handler; }

void ShowMessageBox(const std::string& text) {
    const std::string utf8 = Cp1252ToUtf8(text);
    if (g_handler) {
        g_handler(utf8, kCaption);
        return;
    }
    using HostHook = void (*)(const char*, const char*);
    if (auto hook = reinterpret_cast<HostHook>(dlsym(RTLD_DEFAULT, "QuorvelShowMessageBox"))) {
        hook(utf8.c_str(), kCaption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", kCaption, utf8.c_str());
}

}  // namespace platform

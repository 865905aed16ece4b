#include "platform/c_locale.h"

#include <locale.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// The C locale as an object of its own; (locale_t)0 only when the system
// cannot give one, and then the process's locale is used.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

// The C locale on the calling thread for the lifetime of the object.
class ThreadCLocale {
public:
    ThreadCLocale() : previous_(CLocale() ? uselocale(CLocale()) : locale_t(0)) {}
    ~ThreadCLocale() {
        if (previous_) uselocale(previous_);
    }
    ThreadCLocale(const ThreadCLocale&) = delete;
    ThreadCLocale& operator=(const ThreadCLocale&) = delete;

private:
    locale_t previous_;
};

}  // namespace

double StrtodC(const char* text, char** end) {
    return CLocale() ? strtod_l(text, end, CLocale()) : std::strtod(text, end);
}

long StrtolC(const char* text, char** end, int base) {
    return CLocale() ? strtol_l(text, end, base, CLocale()) : std::strtol(text, end, base);
}

int VsnprintfC(char* buffer, std::size_t size, const char* format, va_list args) {
    const ThreadCLocale c;
    return std::vsnprintf(buffer, size, format, args);
}

int SnprintfC(char* buffer, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = VsnprintfC(buffer, size, format, args);
    va_end(args);
    return n;
}

}  // namespace platform

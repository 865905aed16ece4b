/*
 * Makes a private temporary copy of the sample catalogue for the fuzz targets and makes it the
 * current directory for each run. UsePrivateCatalogue must run first: it fills g_dir, which
 * InCatalogue, ReadCatalogueFile and WriteCatalogueFile all resolve against. It also takes the
 * price password from the catalogue's README and removes the folder when the process exits.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/system.h"

namespace fs = std::filesystem;

namespace quorvel_fuzz {
namespace {

fs::path g_dir;

void RemovePrivateCatalogue() {
    std::error_code ignored;
    fs::remove_all(g_dir, ignored);
}

void SilentMessageBox(const std::string&, const std::string&) {}

void KeepArtifactsHere(int* argc, char*** argv) {
    const std::string flag = "-artifact_prefix=";
    for (int k = 1; k < *argc; ++k)
        if (std::string((*argv)[k]).rfind(flag, 0) == 0) return;
    // Static so that the pointers handed back through argv stay valid after this function returns.
    static std::string prefix = flag + fs::current_path().string() + "/";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    // The prefix goes right after the program name: {"prog", "corpus"} becomes {"prog",
    // "-artifact_prefix=<cwd>/", "corpus"}, so argc becomes 3.
    args.insert(args.begin() + 1, prefix.data());
    // The trailing null keeps argv null-terminated and is left out of argc.
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}

}  // namespace

const fs::path& UsePrivateCatalogue(int* argc, char*** argv, const char* stem) {
    // A second call returns the same folder without copying the files again.
    if (!g_dir.empty()) return g_dir;
    KeepArtifactsHere(argc, argv);
    const fs::path data(QUORVEL_DATA_DIR);
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_dir = pattern;
    std::atexit(RemovePrivateCatalogue);
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), g_dir / entry.path().filename());

    std::ifstream readme(data / "README.md");
    const std::string key = "QUORVEL_PRICE_PASSWORD=";
    for (std::string line; std::getline(readme, line);)
        if (line.rfind(key, 0) == 0) setenv("QUORVEL_PRICE_PASSWORD", line.substr(key.size()).c_str(), 1);
    unsetenv("QUORVEL_PRICE_PASSWORD_FILE");
    platform::SetMessageBoxHandler(SilentMessageBox);
    return g_dir;
}

// The old directory is held open, so the destructor returns to it with fchdir rather than by its
// path.
InCatalogue::InCatalogue() : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0 || chdir(g_dir.c_str()) != 0) std::abort();
}

InCatalogue::~InCatalogue() {
    if (fchdir(previous_) != 0) std::abort();
    close(previous_);
}

std::string ReadCatalogueFile(const std::string& name) {
    std::ifstream in(g_dir / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteCatalogueFile(const std::string& name, const std::string& content) {
    std::ofstream out(g_dir / name, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) std::abort();
}

}  // namespace quorvel_fuzz

// The price-list tool as the tests run it: through the shell, as a
// maintainer does.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace quorvel_test {

inline const std::filesystem::path kPriceListTool =
    std::filesystem::path(QUORVEL_BINARY_DIR) / "tools" / "pricelist" / "quorvel-pricelist";

// What a shell command writes to its standard output, and its exit status
// (-1 when it did not exit).
inline std::string ShellOutput(const std::string& command, int& exitStatus) {
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    char block[4096];
    for (std::size_t got; pipe && (got = std::fread(block, 1, sizeof block, pipe)) > 0;) text.append(block, got);
    const int status = pipe ? ::pclose(pipe) : -1;
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return text;
}

// The tool with these arguments (and redirections): what it writes to its
// standard output and its messages, and its exit status; run in folder
// when one is given.
inline std::string CaptureTool(const std::string& arguments, int& exitStatus,
                               const std::filesystem::path& folder = std::filesystem::path()) {
    const std::string cd = folder.empty() ? std::string() : "cd '" + folder.string() + "' && ";
    return ShellOutput(cd + kPriceListTool.string() + " " + arguments + " 2>&1", exitStatus);
}

}  // namespace quorvel_test

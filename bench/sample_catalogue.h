// The sample catalogue of the benchmarks (QUORVEL_DATA_DIR) as the current
// directory, with its password.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

// Makes data/ the current directory and, unless the environment already
// names one, sets the sample price password that data/README.md states.
// False when the folder or the password cannot be had.
inline bool UseSampleCatalogue() {
    if (chdir(QUORVEL_DATA_DIR) != 0) return false;
    if (std::getenv("QUORVEL_PRICE_PASSWORD")) return true;
    std::ifstream readme("README.md");
    const std::string key = "QUORVEL_PRICE_PASSWORD=";
    for (std::string line; std::getline(readme, line);)
        if (line.rfind(key, 0) == 0) return setenv("QUORVEL_PRICE_PASSWORD", line.substr(key.size()).c_str(), 1) == 0;
    return false;
}

// The price password setting, from the environment or from a file.
#pragma once

#include <cstddef>
#include <string>

// The longest first line of the password file (line end not counted).
constexpr std::size_t kPasswordLineLimit = 4096;

// The price password setting: QUORVEL_PRICE_PASSWORD, else the first line
// (without its line end) of the file named by QUORVEL_PRICE_PASSWORD_FILE,
// of at most kPasswordLineLimit bytes; that file must be a regular file
// that holds the size it reports and lies on no kernel file system (a
// pipe, a device or a file under /proc or /sys is refused, so every reader
// of the setting gets the same answer).  False when there is none; why
// then says what is missing (never the password itself).
bool GetPricePassword(std::string& password, std::string& why);

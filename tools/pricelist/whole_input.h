// The tool's input file, read whole.
#pragma once

#include <string>

// Reads the whole input into data, a pipe too, but never more than the
// engine reads of a price file: a larger list could never be used, and a
// device such as /dev/zero would otherwise be read until memory runs out.
// False when it cannot be opened or read (errno tells why) or, with
// tooLarge set, when it is longer than that.  No copy of the input is left
// in freed memory: a plain list is a secret.
bool ReadWholeInput(const char* path, std::string& data, bool& tooLarge);

// Catalogue files: the field reader, the common line reader, the library-wide
// loaders and lookups (the number conversions of the fields are in
// catalogue_text.h).  The engine's own loaders are members of
// CSelectionEngine.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/catalogue_text.h"
#include "engine/core/records.h"

// The field that starts at pos in line; advances pos past the separator.
std::string NextField(const std::string& line, int& pos, const std::string& separator);

// Largest catalogue file that is read; a real catalogue is a few kilobytes.
constexpr std::size_t kCatalogueFileLimit = 64 * 1024 * 1024;

// Reads the catalogue file of that bare name from the current directory,
// one row a line, calling row for every line up to the first empty one (or
// the end of the file).  A line end may be LF or CR LF; a line holding only
// CR is empty.  With skipHeader the first line is skipped whatever it holds.
// False (and no call) when the file cannot be opened, is not a regular
// file (a FIFO or a device is never waited for nor read), cannot be read or
// is longer than kCatalogueFileLimit.
bool ReadCatalogueFile(const char* fileName, bool skipHeader, const std::function<void(const std::string& line)>& row);

bool LoadBackPressureTable();
bool LoadValveTable();
valbackpressureinfo GetBackPressureInfo(int id);
// Position 0..16 of a one-letter text in "ABCDEFGHIJKLMNOPQ"; 0 otherwise.
int LetterToIndex(const std::string& text);

// Catalogue files: the field reader, the library-wide loaders and lookups.
// The engine's own loaders are members of CSelectionEngine.
#pragma once

#include <string>

#include "engine/core/records.h"

// The field that starts at pos in line; advances pos past the separator.
std::string NextField(const std::string& line, int& pos, const std::string& separator);

bool LoadBackPressureTable();
bool LoadValveTable();
valbackpressureinfo GetBackPressureInfo(int id);
// Position 0..16 of a one-letter text in "ABCDEFGHIJKLMNOPQ"; 0 otherwise.
int LetterToIndex(const std::string& text);

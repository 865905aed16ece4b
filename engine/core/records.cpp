/*
 * Empties a reverse-osmosis record by zeroing every byte, texts and numbers alike.
 */
#include "engine/core/records.h"

#include <cstring>

void SistemaOsmosiInversa::Reset() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

// ClQVEN: the distributor calculation run from a record.
#include "engine/core/engine.h"
#include "engine/core/frame.h"
#include "engine/core/globals.h"
#include "quorvel.h"

extern "C" QUORVEL_API int ClQVEN(const double* input) {
    return Framed([&] {
        RequireRecord(input);
        return static_cast<int>(theEngine.m_arSteamResults.size());
    });
}

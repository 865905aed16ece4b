// The frame of the exported compute functions: the library's module state
// for the call, one catch-all handler and its two codes; and the trace boxes
// that a compute function shows straight from its record's log field.
#pragma once

#include <stdexcept>

#include "platform/system.h"
#include "quorvel.h"

inline int FrameExceptionCode() {
    return platform::GetLastSystemError() == platform::kErrorModNotFound ? QUORVEL_ERR_MOD_NOT_FOUND
                                                                         : QUORVEL_ERR_EXCEPTION;
}

// Runs body in the library's module state; any exception becomes -99, or
// 11300 when the last system error says a module could not be found.
template <class Body>
int Framed(Body&& body) {
    platform::ModuleStateScope moduleState;
    try {
        return body();
    } catch (...) {
        return FrameExceptionCode();
    }
}

// A null record or result array is refused like an exception.
inline void RequireRecord(const void* record) {
    if (!record) throw std::invalid_argument("null record");
}

// Boxes shown when the record's log field is exactly 1, whatever m_bTrace
// holds.
class RecordTrace {
public:
    explicit RecordTrace(double logField) : on_(logField == 1.0) {}
    void Box(const char* text) const {
        if (on_) platform::ShowMessageBox(text);
    }

private:
    bool on_;
};

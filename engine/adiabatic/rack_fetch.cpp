// GetRisRivalume: one stored rack solution into the caller's 400 values.
//
// The texts of a rack solution are handed out as shared engine strings: the
// caller must neither free nor change them.  They come from a pool that
// holds one string per distinct text and frees them only when the library
// unloads, so a text fetched once stays valid also after later rack jobs
// have replaced the stored solutions, and two fetches of the same solution
// give the same strings.  The texts of rack solutions are catalogue codes
// and supply texts, so the pool stays as small as the catalogue.
#include <string>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/value_arrays.h"
#include "platform/variant.h"
#include "quorvel.h"

namespace {

class SharedTextPool {
public:
    SharedTextPool() = default;
    SharedTextPool(const SharedTextPool&) = delete;
    SharedTextPool& operator=(const SharedTextPool&) = delete;
    ~SharedTextPool() {
        for (auto& entry : texts_) SysFreeString(entry.second);
    }

    // The pool's string of text, made on first use.
    BSTR Get(const std::string& text) {
        const auto [it, added] = texts_.try_emplace(text, nullptr);
        if (added) {
            try {
                it->second = platform::AllocBstrFromAnsi(text);
            } catch (...) {
                texts_.erase(it);
                throw;
            }
        }
        return it->second;
    }

private:
    std::unordered_map<std::string, BSTR> texts_;
};

SharedTextPool& RackTexts() {
    static SharedTextPool pool;
    return pool;
}

}  // namespace

extern "C" QUORVEL_API int GetRisRivalume(VARIANT* row) {
    if (!row) return 0;
    const int index = BeginFetch(row, QUORVEL_RIVALUME_RESULT_SIZE, theEngine.m_arRivalumeResults.size());
    if (index < 0) return 0;
    const RIVALUMERis& stored = theEngine.m_arRivalumeResults[static_cast<std::size_t>(index)];
    for (std::size_t k = 0; k < stored.slot.size(); ++k) {
        const SlotValue& value = stored.slot[k];
        if (value.IsText()) {
            row[k].vt = VT_BSTR;
            row[k].bstrVal = RackTexts().Get(value.text);
        } else {
            WriteSlot(value, row[k]);
        }
    }
    return 1;
}

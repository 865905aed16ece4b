// The distributor dialog's JSON helpers: the result template (key path to
// slot code), the walk that fills the 200 result slots of one solution from
// the JSON response, and the wide-text to UTF-8 conversion of the request's
// item names.  The same rules as the library's record bridge, built into the
// workbench, which reaches the library only through its exported functions.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <map>
#include <string>

#include "quorvel.h"

namespace brumora {

// Key path (member names below "solution" joined with "-", 8-bit text
// compared byte by byte) to slot code: n >= 1 number slot n, n <= 0 text
// slot -n.
using QvenTemplateMap = std::map<std::string, int>;

constexpr int kQvenSlotCount = QUORVEL_ROW_RESULT_SIZE;  // 200 slots, numbered like QVENRisRow

// Deepest object nesting that the template and response walks enter; deeper
// members are ignored (a solution of the response is four levels deep).
constexpr int kQvenMaxJsonDepth = 64;

// Largest template text read from "JSONTemplate.txt"; a larger file counts
// as unreadable.
constexpr std::size_t kQvenMaxTemplateBytes = 1u << 20;

// The UTF-8 form of a zero-terminated wide text; throws std::runtime_error
// for a null text.
std::string WideToUtf8(const char16_t* text);

// Fills map from the template tree below "solution": every integer leaf that
// fits in 32 bits signed gives its key path that slot code (a later leaf
// replaces an earlier entry); other leaves and arrays are ignored.
void ReadTemplateKeys(const rapidjson::Value& value, std::string prefix, QvenTemplateMap& map);

// Writes every leaf of one solution of the response into its slot: a text
// slot receives a new text (VT_BSTR), a number slot the number (VT_R8); a
// later leaf with the same slot replaces the earlier value.  Leaves without
// a template entry, slot codes outside the 200 slots, and leaves whose kind
// does not fit their slot (a number at a text slot, a text at a number slot,
// an array, true, false, null) are skipped.
void FillSlotsFromJson(const rapidjson::Value& value, std::string prefix, const QvenTemplateMap& map,
                       VARIANT (&values)[kQvenSlotCount]);

// Reads "JSONTemplate.txt" from the current directory: its lines, each
// followed by one line feed (a line's CR LF ending counts as its end).
// Empty when the file does not open, is not a regular file or is larger than
// kQvenMaxTemplateBytes.
std::string ReadTemplateText(const char* fileName = "JSONTemplate.txt");

// The template map of a template text: empty when the text is not JSON, or
// its root has no object member "results" holding an object member
// "solution".  found tells whether "results" and "solution" were there.
QvenTemplateMap ParseTemplate(const std::string& text, bool* found = nullptr);

}  // namespace brumora

// The record form of the steam distributor calculation: a QVENInput record
// becomes a JSON request, and every solution of the JSON response becomes a
// QVENModels record through the result template "JSONTemplate.txt".
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include <rapidjson/fwd.h>

#include "engine/core/slot_value.h"
#include "engine/core/steam_result.h"

// Slots of one solution, numbered like the distributor result row.
constexpr std::size_t kQvenSlotCount = 200;
using QVENSlots = SlotArray<kQvenSlotCount>;

// Key path of a solution leaf -> slot code: n >= 1 number slot n, n <= 0
// text slot -n.
using QvenTemplateMap = std::map<std::string, int>;

// Errors of the record bridge (the calculation's own are in distributor.h).
enum QvenBridgeError : int {
    kQvenErrTemplateNoResults = -13,   // template without "results" (or not JSON)
    kQvenErrTemplateNoSolution = -14,  // template "results" without "solution"
    kQvenErrResponseNoResults = -15,   // response without a "results" array
    kQvenErrTemplateMissing = -17,     // "JSONTemplate.txt" cannot be opened
};

// True when every field the request is built from is a finite number and
// every integer field lies within the 32-bit range.
bool IsQVENInputWritable(const double* input);

// The request text of one item "input1" built from the 39 fields.
std::string BuildQVENRequest(const double* input);

// Loads "JSONTemplate.txt" (current directory) into map: 0, or -17, -13,
// -14.  On an error the map is left as it was.
int LoadJSONTemplate(QvenTemplateMap& map);

// Stores every 32-bit integer leaf below value under its key path.
void ReadTemplateKeys(const rapidjson::Value& value, std::string prefix, QvenTemplateMap& map);

// Writes every leaf below value that the template maps into its slot.
void FillSlotsFromJson(const rapidjson::Value& value, std::string prefix, const QvenTemplateMap& map, QVENSlots& slots);

// Copies the slots of the distributor row's fields (slots 0..106 but 62 and
// 63, the computed ones) into the fields of a cleared record.
void CopySlotsToQVENModels(const QVENSlots& slots, QVENModels& record);

// The job of ClQVEN, on a record of kQvenInputFields fields: the request
// built from the record, the calculation, and every solution of its
// response stored as a record in theEngine.m_arSteamResults (replacing the
// stored ones); the trace boxes when the log field is exactly 1.  The
// number of solutions stored, or a negative error (the calculation's, or
// -17, -13, -14, -15).
int CalcQVENRecord(const double* input);

// UTF-8 form of a zero-terminated UTF-16 text; throws std::runtime_error for
// a null text.
std::string WideToUtf8(const char16_t* text);

// The distributor calculation run from a record (the job of ClQVEN), and
// the result template that maps the solutions of its response into result
// records through the distributor row's table.
#include "engine/distributor/distributor_bridge.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/engine.h"
#include "engine/core/fixed_text.h"
#include "engine/core/frame.h"
#include "engine/core/globals.h"
#include "engine/core/input_converters.h"
#include "engine/distributor/distributor.h"
#include "engine/distributor/distributor_fetch.h"
#include "platform/codepage.h"
#include "platform/system.h"
#include "quorvel.h"

namespace {

constexpr const char* kTemplateFile = "JSONTemplate.txt";
// Largest template that is read; the template is a few kilobytes.
constexpr std::size_t kTemplateFileLimit = 64 * 1024 * 1024;
// The response buffer of the calculation; grown when a response does not
// fit, up to the largest capacity the calculation takes.
constexpr int kResponseCapacity = 2097152;
constexpr int kLargestCapacity = 1 << 30;
// The solution objects are three levels deep; anything far deeper in a
// template or response is not walked.
constexpr int kMaxKeyDepth = 32;

enum class FieldKind { Number, Integer, Log, Skipped };

struct RequestField {
    const char* key;
    int field;  // QVEN_* field of QVENInput; -1 for "getprices"
    FieldKind kind;
};

// Members of the request item, in writing order.
constexpr RequestField kRequestFields[] = {
    {"depth", QVEN_DEPTH, FieldKind::Number},
    {"height", QVEN_HEIGHT, FieldKind::Number},
    {"length", QVEN_LENGTH, FieldKind::Number},
    {"pressure", QVEN_PRESSURE, FieldKind::Number},
    {"airvolume", QVEN_AIRVOLUME, FieldKind::Number},
    {"tubesorientation", QVEN_TUBESORIENTATION, FieldKind::Integer},
    {"valveposition", QVEN_VALVEPOSITION, FieldKind::Integer},
    {"siphon", QVEN_SIPHON, FieldKind::Integer},
    {"insulation", QVEN_INSULATION, FieldKind::Integer},
    {"assemblytype", QVEN_ASSEMBLYTYPE, FieldKind::Integer},
    {"inletkitshape", QVEN_INLETKITSHAPE, FieldKind::Integer},
    {"inletkittype", QVEN_INLETKITTYPE, FieldKind::Integer},
    {"inletkittype1", QVEN_INLETKITTYPE1, FieldKind::Integer},
    {"inletkittype2", QVEN_INLETKITTYPE2, FieldKind::Integer},
    {"steamhoselength", QVEN_STEAMHOSELENGTH, FieldKind::Integer},
    {"bendsnumber", QVEN_BENDSNUMBER, FieldKind::Integer},
    {"market", QVEN_MARKET, FieldKind::Integer},
    {"intemperature", QVEN_INTEMPERATURE, FieldKind::Number},
    {"inrelhumidity", QVEN_INRELHUMIDITY, FieldKind::Number},
    {"outtemperature", QVEN_OUTTEMPERATURE, FieldKind::Number},
    {"outrelhumidity", QVEN_OUTRELHUMIDITY, FieldKind::Number},
    {"optimize", QVEN_OPTIMIZE, FieldKind::Integer},
    {"steamhoselength80", QVEN_STEAMHOSELENGTH80, FieldKind::Number},
    {"accessoriesmaterial", QVEN_ACCESSORIESMATERIAL, FieldKind::Integer},
    {"drainkit", QVEN_DRAINKIT, FieldKind::Integer},
    {"steamload", QVEN_STEAMLOAD, FieldKind::Number},
    {"log", QVEN_LOG, FieldKind::Log},
    {"yfilter", QVEN_YFILTER, FieldKind::Integer},
    {"ductcover", QVEN_DUCTCOVER, FieldKind::Integer},
    {"getprices", -1, FieldKind::Skipped},
    {"humidifierdistance", QVEN_HUMIDIFIERDISTANCE, FieldKind::Number},
    {"seismickit", QVEN_SEISMICKIT, FieldKind::Integer},
    {"steamtrap", QVEN_STEAMTRAP, FieldKind::Integer},
    {"draintemperingkit", QVEN_DRAINTEMPERINGKIT, FieldKind::Integer},
    {"humidifierproducer", QVEN_HUMIDIFIERPRODUCER, FieldKind::Integer},
    {"airprovingswitch", QVEN_AIRPROVINGSWITCH, FieldKind::Integer},
    {"inletkittype3", QVEN_INLETKITTYPE3, FieldKind::Integer},
};

// Truncation toward zero, saturating: values outside the 32-bit range are
// held at its limits, and NaN gives 0.
int SaturateToInt(double v) {
    if (FitsInt32(v)) return static_cast<int>(v);
    if (std::isnan(v)) return 0;
    return v > 0 ? INT_MAX : INT_MIN;
}

// The same, held at the 16-bit range.
short SaturateToShort(double v) {
    const int i = SaturateToInt(v);
    if (i > SHRT_MAX) return SHRT_MAX;
    if (i < SHRT_MIN) return SHRT_MIN;
    return static_cast<short>(i);
}

std::string JoinKey(const std::string& prefix, const char* name, rapidjson::SizeType length) {
    std::string key;
    if (!prefix.empty()) {
        key.reserve(prefix.size() + 1 + length);
        key = prefix;
        key += '-';
    }
    key.append(name, length);
    return key;
}

void ReadTemplateKeysAt(const rapidjson::Value& value, std::string prefix, QvenTemplateMap& map, int depth) {
    if (value.IsObject()) {
        if (depth >= kMaxKeyDepth) return;
        for (const auto& member : value.GetObject())
            ReadTemplateKeysAt(member.value, JoinKey(prefix, member.name.GetString(), member.name.GetStringLength()),
                               map, depth + 1);
    } else if (value.IsInt()) {
        map[prefix] = value.GetInt();
    }
}

void FillSlotsAt(const rapidjson::Value& value, std::string prefix, const QvenTemplateMap& map, QVENSlots& slots,
                 int depth) {
    if (value.IsObject()) {
        if (depth >= kMaxKeyDepth) return;
        for (const auto& member : value.GetObject())
            FillSlotsAt(member.value, JoinKey(prefix, member.name.GetString(), member.name.GetStringLength()), map,
                        slots, depth + 1);
        return;
    }
    const auto entry = map.find(prefix);
    if (entry == map.end()) return;
    const int code = entry->second;
    // Codes that name no slot of the 200 are ignored.
    if (code < -static_cast<int>(kQvenSlotCount - 1) || code > static_cast<int>(kQvenSlotCount - 1)) return;
    if (code <= 0) {
        // Response texts are UTF-8; records hold the engine's 8-bit texts.
        if (!value.IsString()) return;
        slots[static_cast<std::size_t>(-code)] =
            SlotValue::Text(platform::Utf8ToCp1252(std::string_view(value.GetString(), value.GetStringLength())));
    } else {
        if (!value.IsNumber()) return;
        const double number = value.GetDouble();
        if (!std::isfinite(number)) return;
        slots[static_cast<std::size_t>(code)] = SlotValue::Number(number);
    }
}

// Copy of one slot into a record field.  A slot that holds nothing, or a
// value of the other kind, leaves the cleared field as it is; a number goes
// into a 16-bit or 32-bit field truncated toward zero and held at its range.
void CopySlot(const SlotValue& slot, const FieldRef& field) {
    if (const auto* text = std::get_if<std::span<char>>(&field)) {
        if (slot.IsText()) CopyFixed(*text, slot.text);
        return;
    }
    if (!slot.IsNumber()) return;
    if (const auto* v = std::get_if<double*>(&field)) **v = slot.number;
    else if (const auto* v = std::get_if<int*>(&field)) **v = SaturateToInt(slot.number);
    else if (const auto* v = std::get_if<short*>(&field)) **v = SaturateToShort(slot.number);
}

}  // namespace

bool IsQVENInputWritable(const double* input) {
    for (const RequestField& f : kRequestFields) {
        if (f.kind == FieldKind::Number && !std::isfinite(input[f.field])) return false;
        if (f.kind == FieldKind::Integer && !FitsInt32(input[f.field])) return false;
    }
    return true;
}

std::string BuildQVENRequest(const double* input) {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    writer.StartObject();
    writer.Key("inputdata");
    writer.StartArray();
    writer.StartObject();
    writer.Key("input1");
    writer.StartObject();
    for (const RequestField& f : kRequestFields) {
        writer.Key(f.key);
        switch (f.kind) {
        case FieldKind::Number: writer.Double(input[f.field]); break;
        case FieldKind::Integer: writer.Int(SaturateToInt(input[f.field])); break;
        case FieldKind::Log: writer.Int(input[f.field] == 1.0 ? 1 : 0); break;
        case FieldKind::Skipped: writer.Int(1); break;  // "getprices"
        }
    }
    writer.EndObject();
    writer.EndObject();
    writer.EndArray();
    writer.EndObject();
    return std::string(text.GetString(), text.GetSize());
}

int LoadJSONTemplate(QvenTemplateMap& map) {
    // Only a regular file within the bound is read: a FIFO or a device
    // counts as a template that cannot be opened.
    std::string raw;
    if (platform::ReadRegularFile(kTemplateFile, kTemplateFileLimit, raw) != platform::FileReadResult::kRead)
        return kQvenErrTemplateMissing;
    // Line ends need no care: CR and LF are white space between JSON tokens
    // and no JSON string holds either unescaped.
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(raw.c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("results")) return kQvenErrTemplateNoResults;
    const rapidjson::Value& results = doc["results"];
    if (!results.IsObject() || !results.HasMember("solution")) return kQvenErrTemplateNoSolution;
    ReadTemplateKeys(results["solution"], std::string(), map);
    return 0;
}

void ReadTemplateKeys(const rapidjson::Value& value, std::string prefix, QvenTemplateMap& map) {
    ReadTemplateKeysAt(value, std::move(prefix), map, 0);
}

void FillSlotsFromJson(const rapidjson::Value& value, std::string prefix, const QvenTemplateMap& map,
                       QVENSlots& slots) {
    FillSlotsAt(value, std::move(prefix), map, slots, 0);
}

void CopySlotsToQVENModels(const QVENSlots& s, QVENModels& m) {
    // The distributor row's fields; its computed slots (the valve's Cv and
    // the total) have no field.
    for (const QvenRowField& f : QvenRowFields()) CopySlot(s[static_cast<std::size_t>(f.slot)], f.field.of(m));
}

std::string WideToUtf8(const char16_t* text) {
    if (text == nullptr) throw std::runtime_error("Errore durante il calcolo della dimensione del buffer.");
    return platform::Utf16ToUtf8(std::u16string_view(text));
}

namespace {

// The calculation run on the record's request, into a response buffer that
// grows until the response fits: its result, 0 or more, or a negative error
// (shown in a box).
int ComputeQVENResponse(const double* input, const RecordTrace& trace, std::vector<char>& response) {
    // A field without a number form (or an integer beyond 32 bits) gives
    // no valid request: refused as the calculation refuses one.
    const bool writable = IsQVENInputWritable(input);
    const std::string request = writable ? BuildQVENRequest(input) : std::string();

    response.assign(static_cast<std::size_t>(kResponseCapacity), '\0');
    trace.Box("INIT CALC");
    int rc = writable ? CalcQVENJson(request.c_str(), response.data(), kResponseCapacity) : kQvenErrMalformed;
    // A response that does not fit is computed again into a larger
    // buffer: a cut response would lose the solutions.
    while (rc == kQvenErrBufferTooSmall && response.size() <= static_cast<std::size_t>(kLargestCapacity / 2)) {
        response.assign(response.size() * 2, '\0');
        rc = CalcQVENJson(request.c_str(), response.data(), static_cast<int>(response.size()));
    }
    if (rc < 0) {
        char message[32];
        std::snprintf(message, sizeof message, "Errore N. %d", rc);
        trace.Box(message);
    }
    return rc;
}

// Every solution of the response, through the result template, as a record
// that replaces the stored solutions: their number, or -15.
int StoreQVENSolutions(std::vector<char>& response, const RecordTrace& trace) {
    response.back() = '\0';
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(response.data());
    if (doc.HasParseError() || !doc.IsObject()) return kQvenErrResponseNoResults;
    if (!doc.HasMember("results") || !doc["results"].IsArray()) return kQvenErrResponseNoResults;
    const rapidjson::Value& results = doc["results"];

    std::vector<QVENModels>& stored = theEngine.m_arSteamResults;
    stored.clear();
    for (const rapidjson::Value& group : results.GetArray()) {
        if (!group.IsObject()) continue;
        for (const auto& groupMember : group.GetObject()) {
            if (!groupMember.value.IsArray()) continue;
            for (const rapidjson::Value& container : groupMember.value.GetArray()) {
                if (!container.IsObject()) continue;
                for (const auto& solution : container.GetObject()) {
                    QVENSlots slots;
                    FillSlotsFromJson(solution.value, std::string(), g_mapJsonTemplate, slots);
                    trace.Box("POPULATE RETURN STRUCTURE");
                    QVENModels record;
                    record.Clear();
                    CopySlotsToQVENModels(slots, record);
                    stored.push_back(record);
                }
            }
        }
    }
    trace.Box("RETURN FROM FUNCTION");
    return static_cast<int>(stored.size());
}

}  // namespace

int CalcQVENRecord(const double* input) {
    const RecordTrace trace(input[QVEN_LOG]);
    trace.Box("INIT INPUT");
    std::vector<char> response;
    const int rc = ComputeQVENResponse(input, trace, response);
    if (rc < 0) return rc;
    trace.Box("END CALC");
    trace.Box("INIT TEMPLATE");

    if (g_mapJsonTemplate.empty()) {
        const int loaded = LoadJSONTemplate(g_mapJsonTemplate);
        if (loaded < 0) return loaded;
    }
    return StoreQVENSolutions(response, trace);
}

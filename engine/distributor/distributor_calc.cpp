// CalcQVENJson: one call of the steam distributor calculation, from the
// request text to the response in the caller's buffer.
#include <cstring>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/catalogue.h"
#include "engine/core/globals.h"
#include "engine/distributor/distributor.h"
#include "quorvel.h"

static_assert(kQvenErrBufferTooSmall == QVEN_ERR_BUFFER_TOO_SMALL);

int CalcQVENJson(const char* request, char* response, int capacity) {
    if (request == nullptr) return kQvenErrMalformed;
    // The caller's buffer must hold at least the terminating zero.
    if (response == nullptr || capacity < 1) return kQvenErrBufferTooSmall;

    if (g_arBackPressure.empty()) LoadBackPressureTable();

    // The request comes from other programs: parse without recursion, so a
    // deeply nested text cannot exhaust the stack.
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(request);
    if (doc.HasParseError() || !doc.IsObject()) return kQvenErrMalformed;
    if (!doc.HasMember("inputdata") || !doc["inputdata"].IsArray()) return kQvenErrMalformed;
    const rapidjson::Value& elements = doc["inputdata"];

    rapidjson::StringBuffer text;
    QvenJsonWriter writer(text);
    writer.StartObject();
    writer.Key("results");
    writer.StartArray();

    std::vector<QVENCandidate> solutions;
    QVENItemState state;
    int group = 0;
    for (const rapidjson::Value& element : elements.GetArray()) {
        ++group;
        if (!element.IsObject()) return kQvenErrMalformed;
        for (const auto& member : element.GetObject()) {
            int rc = ReadQVENItem(member.value, state);
            if (rc == kQvenOk) rc = CheckQVENItem(state);
            if (rc == kQvenOk) rc = SizeQVENItem(state, solutions);
            if (rc == kQvenOk) rc = WriteQVENGroup(writer, group, solutions, state.getPrices);
            if (rc != kQvenOk) return rc;
        }
    }
    writer.EndArray();
    writer.EndObject();

    // The whole response and its terminating zero must fit; a cut text
    // would not be JSON.
    const std::size_t length = text.GetSize();
    if (length > static_cast<std::size_t>(capacity) - 1) return kQvenErrBufferTooSmall;
    std::memcpy(response, text.GetString(), length);
    std::memset(response + length, 0, static_cast<std::size_t>(capacity) - length);
    return static_cast<int>(elements.Size());
}

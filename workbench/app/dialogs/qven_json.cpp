/*
 * Reads a JSON template whose "results" → "solution" part maps member paths to integer codes. It
 * then uses that map to copy the leaves of another JSON value into a fixed array of VARIANT slots.
 * A path joins the object member names with "-", and both walks stop descending at
 * kQvenMaxJsonDepth. A positive code selects a numeric slot, and zero or a negative code selects a
 * text slot at its negation. ReadTemplateText reads the file and rewrites its line endings before
 * ParseTemplate picks out the solution's codes.
 */
#include "workbench/app/dialogs/qven_json.h"

#include <QString>

#include <stdexcept>

#include "platform/system.h"

namespace brumora {
namespace {

// Prefix "a" and member "b" give "a-b", and an empty prefix gives just "b". The explicit length
// keeps embedded NUL characters.
std::string MemberPath(const std::string& prefix, const rapidjson::Value& name) {
    const std::string member(name.GetString(), name.GetStringLength());
    return prefix.empty() ? member : prefix + "-" + member;
}

// Only integer leaves are recorded, under their full path, and a later leaf with the same path
// overwrites the earlier code. Arrays, strings, doubles and objects nested too deep add nothing.
void ReadKeys(const rapidjson::Value& value, const std::string& prefix, QvenTemplateMap& map, int depth) {
    if (value.IsObject()) {
        if (depth >= kQvenMaxJsonDepth) return;
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it)
            ReadKeys(it->value, MemberPath(prefix, it->name), map, depth + 1);
    } else if (value.IsInt()) {
        map[prefix] = value.GetInt();
    }
}

// A new text holding the UTF-8 text s; the slot's previous value is released.
void PutText(VARIANT& slot, const char* s, rapidjson::SizeType length) {
    const QString text = QString::fromUtf8(s, qsizetype(length));
    // The new text is allocated before the slot is cleared, and clearing releases whatever the
    // slot held before.
    const BSTR copy = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), uint32_t(text.size()));
    VariantClear(&slot);
    slot.vt = VT_BSTR;
    slot.bstrVal = copy;
}

void PutNumber(VARIANT& slot, double d) {
    VariantClear(&slot);
    slot.vt = VT_R8;
    slot.dblVal = d;
}

void FillSlots(const rapidjson::Value& value, const std::string& prefix, const QvenTemplateMap& map,
               VARIANT (&values)[kQvenSlotCount], int depth) {
    if (value.IsObject()) {
        if (depth >= kQvenMaxJsonDepth) return;
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it)
            FillSlots(it->value, MemberPath(prefix, it->name), map, values, depth + 1);
        return;
    }
    // Leaves whose path has no code, and arrays, which are never descended into, leave the slots
    // unchanged.
    const auto entry = map.find(prefix);
    if (entry == map.end()) return;
    const int code = entry->second;
    // Code 0 writes slot 0 and code -3 writes slot 3 as text, while code 5 writes slot 5 as a
    // number. A code whose index falls outside the array, or a leaf of the wrong JSON type, is
    // skipped. The test uses <= because -kQvenSlotCount would index one past the end.
    if (code <= 0) {
        if (code <= -kQvenSlotCount || !value.IsString()) return;
        PutText(values[-code], value.GetString(), value.GetStringLength());
    } else {
        if (code >= kQvenSlotCount || !value.IsNumber()) return;
        PutNumber(values[code], value.GetDouble());
    }
}

}  // namespace

std::string WideToUtf8(const char16_t* text) {
    // A null pointer throws instead of yielding an empty string. Otherwise the length is counted
    // up to the first zero unit.
    if (!text) throw std::runtime_error("Errore durante il calcolo della dimensione del buffer.");
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    const QByteArray utf8 = QString::fromUtf16(text, qsizetype(n)).toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

void ReadTemplateKeys(const rapidjson::Value& value, std::string prefix, QvenTemplateMap& map) {
    ReadKeys(value, prefix, map, 0);
}

void FillSlotsFromJson(const rapidjson::Value& value, std::string prefix, const QvenTemplateMap& map,
                       VARIANT (&values)[kQvenSlotCount]) {
    FillSlots(value, prefix, map, values, 0);
}

std::string ReadTemplateText(const char* fileName) {
    // A FIFO or a device is not a template: it is neither waited for nor read.
    std::string raw;
    // Any read result other than kRead, including a file over kQvenMaxTemplateBytes, gives an
    // empty text.
    if (platform::ReadRegularFile(fileName, kQvenMaxTemplateBytes, raw) != platform::FileReadResult::kRead) return {};
    // Line by line, each line followed by one line feed.
    std::string text;
    text.reserve(raw.size() + 1);
    std::size_t start = 0;
    // "a\r\nb" becomes "a\nb\n". A final line feed adds no empty line, so "a\n" stays "a\n", and
    // an empty file gives an empty text.
    while (start < raw.size()) {
        std::size_t end = raw.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = raw.size();
        std::size_t lineEnd = end;
        // Only one carriage return directly before the line feed is dropped.
        if (lineEnd > start && raw[lineEnd - 1] == '\r') --lineEnd;
        text.append(raw, start, lineEnd - start);
        text.push_back('\n');
        start = end + 1;
    }
    return text;
}

QvenTemplateMap ParseTemplate(const std::string& text, bool* found) {
    QvenTemplateMap map;
    // found becomes true only once "results" is an object holding "solution". That stays true even
    // when the solution is not an object, e.g. a bare integer is stored under the empty path.
    if (found) *found = false;
    rapidjson::Document doc;
    // The iterative parser reads the same texts as the default one without
    // recursing, so no nesting depth can exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return map;
    const auto results = doc.FindMember("results");
    if (results == doc.MemberEnd() || !results->value.IsObject()) return map;
    const auto solution = results->value.FindMember("solution");
    if (solution == results->value.MemberEnd()) return map;
    if (found) *found = true;
    ReadTemplateKeys(solution->value, std::string(), map);
    return map;
}

}  // namespace brumora

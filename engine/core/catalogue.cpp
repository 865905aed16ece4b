// The seven catalogue tables: loaders, field reader and lookups.
#include "engine/core/catalogue.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/core/catalogue_text.h"
#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "platform/system.h"

// With "a;b" and pos 0 this returns "a" and sets pos to 2, then returns "b" with pos 3, then
// returns "". A pos outside the line returns empty text and leaves pos unchanged. Without a
// further separator, or with an empty one, it returns the rest of the line and moves pos to the
// end.
std::string NextField(const std::string& line, int& pos, const std::string& separator) {
    if (pos < 0 || static_cast<std::size_t>(pos) >= line.size()) return std::string();
    const std::size_t start = static_cast<std::size_t>(pos);
    const std::size_t s = separator.empty() ? std::string::npos : line.find(separator, start);
    if (s == std::string::npos) {
        pos = line.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(line.size());
        return line.substr(start);
    }
    const std::size_t next = s + separator.size();
    // A position past what an int holds ends the line for later calls.
    pos = next > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(next);
    return line.substr(start, s - start);
}

// Returns false only when the file cannot be read whole within kCatalogueFileLimit; an empty file
// gives no rows and true. Lines end at '\n', with a trailing '\r' removed, and are handed to row
// in file order.
bool ReadCatalogueFile(const char* fileName, bool skipHeader, const std::function<void(const std::string& line)>& row) {
    std::string text;
    if (platform::ReadRegularFile(fileName, kCatalogueFileLimit, text) != platform::FileReadResult::kRead) return false;
    std::size_t next = 0;
    std::string line;
    auto readLine = [&] {
        // At the end of the text the line becomes empty, which the loop below takes as the end of
        // the table.
        if (next >= text.size()) {
            line.clear();
            return;
        }
        std::size_t end = text.find('\n', next);
        if (end == std::string::npos) end = text.size();
        line.assign(text, next, end - next);
        // After the last line, next can pass the end by one, which the >= test above absorbs.
        next = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
    };
    readLine();
    // With skipHeader, the first line is read and discarded.
    if (skipHeader) readLine();
    // The first empty line, including a line of only "\r", ends the table, so any rows after a
    // blank line are never passed on.
    while (!line.empty()) {
        row(line);
        readLine();
    }
    return true;
}

namespace {

// The fields of one line, read one after the other.
class FieldReader {
public:
    // Keeps a reference to the line, so the reader must not outlive it; each loader makes one per
    // line inside its callback. Fields are ';'-separated and read left to right.
    explicit FieldReader(const std::string& line) : line_(line) {}
    std::string Text() { return NextField(line_, pos_, ";"); }
    std::string Trimmed() { return TrimBlanks(Text()); }
    int Int() { return CatalogueInt(Text()); }
    // A short field keeps the low 16 bits of the integer.
    short Short() { return static_cast<short>(Int()); }
    double Double() { return CatalogueDouble(Text()); }
    // A double that accepts a decimal comma.
    double DoubleWithComma() {
        // The comma is replaced in a copy, so "1,5" reads as 1.5.
        std::string text = Text();
        for (char& c : text)
            if (c == ',') c = '.';
        return CatalogueDouble(text);
    }

private:
    const std::string& line_;
    int pos_ = 0;
};

void CopyDims(SistemaOsmosiInversa::Dims& dims, const DimensioniOsmosiInversa& from) {
    dims.width = from.width;
    dims.height = from.height;
    dims.depth = from.depth;
    dims.weight = from.weight;
    // Copies sizeof dims.supply bytes, so from.supply must be at least that large.
    std::memcpy(dims.supply, from.supply, sizeof dims.supply);
    dims.power = from.power;
}

}  // namespace

bool LoadBackPressureTable() {
    // Appends without clearing, so a second load duplicates the rows and GetBackPressureInfo keeps
    // returning the first of them.
    return ReadCatalogueFile("backpressure.csv", false, [](const std::string& line) {
        FieldReader f(line);
        valbackpressureinfo row;
        row.id = f.Int();
        row.text2 = f.Text();
        row.text3 = f.Text();
        row.factor = f.Double();
        row.maxBackPressure = f.Double();
        row.hoses1 = f.Short();
        row.hoses2 = f.Short();
        row.outlets = f.Short();
        g_arBackPressure.push_back(std::move(row));
    });
}

bool LoadValveTable() {
    // Appends without clearing; the sixteen fields are read in this fixed order.
    return ReadCatalogueFile("valve.csv", false, [](const std::string& line) {
        FieldReader f(line);
        valfinfo row;
        row.type = f.Short();
        row.kv = f.Double();
        row.code = f.Text();
        row.text4 = f.Text();
        row.value5 = f.Double();
        row.value6 = f.Double();
        row.size = f.Text();
        row.text8 = f.Text();
        row.value9 = f.Double();
        row.value10 = f.Double();
        row.value11 = f.Double();
        row.range = f.Text();
        row.text13 = f.Text();
        row.text14 = f.Text();
        row.connectionKit = f.Text();
        row.connectionKit2 = f.Text();
        g_arValves.push_back(std::move(row));
    });
}

// Returns the first row with the id, or a default-constructed row when none has it.
valbackpressureinfo GetBackPressureInfo(int id) {
    for (const valbackpressureinfo& row : g_arBackPressure)
        if (row.id == id) return row;
    return {};
}

int LetterToIndex(const std::string& text) {
    // A single letter A to Q maps to 0 to 16; anything else, such as "R", "a" or "AB", gives 0,
    // the same as "A".
    if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Q') return text[0] - 'A';
    return 0;
}

bool CSelectionEngine::LoadInfoColl() {
    // Appends to m_arInfoColl without clearing it first.
    return ReadCatalogueFile("collinfo.txt", false, [this](const std::string& line) {
        FieldReader f(line);
        infoColl row;
        row.modules = f.Short();
        row.nozzles = f.Short();
        row.code = f.Text();
        m_arInfoColl.push_back(std::move(row));
    });
}

bool CSelectionEngine::LoadSupportStructures() {
    // Cleared first so a reload replaces the table. Codes are trimmed because FindSupportStructure
    // compares whole strings; note that height is read before length.
    m_arSupportStructures.clear();
    return ReadCatalogueFile("structurepanel.csv", false, [this](const std::string& line) {
        FieldReader f(line);
        VibraluneSupportStructure row;
        row.code = f.Trimmed();
        row.spare = f.Int();
        row.height = f.Int();
        row.length = f.Int();
        row.width = f.Int();
        row.weight = f.Double();
        m_arSupportStructures.push_back(std::move(row));
    });
}

bool CSelectionEngine::LoadOsmosiTables() {
    m_mapOsmosiDimensions.clear();
    // Dimensions are loaded first because the system loader below looks them up. If this file
    // fails, the system map is neither cleared nor reloaded. In both files a later row with the
    // same name replaces an earlier one.
    const bool dimensionsOpened = ReadCatalogueFile("DimOsmosi.csv", true, [this](const std::string& line) {
        FieldReader f(line);
        DimensioniOsmosiInversa row;
        CopyFixed(row.name, f.Trimmed());
        row.width = f.Int();
        row.height = f.Int();
        row.depth = f.Int();
        row.weight = f.Int();
        CopyFixed(row.supply, f.Trimmed());
        row.power = f.DoubleWithComma();
        // Keyed by the name as stored (a name longer than the field is cut).
        m_mapOsmosiDimensions[FixedText(row.name)] = row;
    });
    if (!dimensionsOpened) return false;

    m_mapOsmosiSystems.clear();
    return ReadCatalogueFile("OsmosiInversa.csv", true, [this](const std::string& line) {
        FieldReader f(line);
        SistemaOsmosiInversa row;
        row.Reset();
        CopyFixed(row.name, f.Trimmed());
        // Each item takes a code field then a quantity field, for as many items as the row holds.
        for (SistemaOsmosiInversa::Item& item : row.items) {
            CopyFixed(item.code, f.Trimmed());
            item.qty = f.Short();
        }
        row.minCapacity = f.Int();
        row.maxCapacity = f.Int();
        // The production unit's dimensions are always copied, and an unknown name gives default
        // dimensions. Storage tanks are copied only when their code is not empty.
        CopyDims(row.dims[0], GetOsmosiDimensions(FixedText(row.items[SistemaOsmosiInversa::kProductionUnit].code)));
        for (int tank : {SistemaOsmosiInversa::kStorageTank1, SistemaOsmosiInversa::kStorageTank2}) {
            const std::string code = FixedText(row.items[tank].code);
            if (!code.empty()) CopyDims(row.dims[tank], GetOsmosiDimensions(code));
        }
        m_mapOsmosiSystems[FixedText(row.name)] = row;
    });
}

bool CSelectionEngine::LoadRackModels() {
    m_arRackModels.clear();
    // A step other than 2.5, 4, 5 or 6 keeps the digit of the previous row, and before any such
    // row the digit is empty. The steps are compared exactly as parsed.
    const char* stepDigit = "";  // carried from row to row
    return ReadCatalogueFile("RackRivalume.csv", false, [this, &stepDigit](const std::string& line) {
        FieldReader f(line);
        RivalumeRackModel row;
        row.model = f.Trimmed();
        row.step = f.Double();
        if (row.step == 2.5) stepDigit = "3";
        else if (row.step == 4) stepDigit = "2";
        else if (row.step == 5) stepDigit = "1";
        else if (row.step == 6) stepDigit = "0";
        row.stepDigit = stepDigit;
        row.text3 = f.Text();
        row.width = f.Double();
        row.text5 = f.Text();
        row.height = f.Double();
        row.nozzles = f.Int();
        row.maxFlow = f.Double();
        row.kind = f.Int();
        m_arRackModels.push_back(std::move(row));
    });
}

DimensioniOsmosiInversa CSelectionEngine::GetOsmosiDimensions(const std::string& name) const {
    const auto it = m_mapOsmosiDimensions.find(name);
    if (it == m_mapOsmosiDimensions.end()) return {};
    return it->second;
}

// A placeholder code gives the reset system. An exact match whose maxCapacity is not below the
// demand is returned at once, without the hose adjustment. Otherwise the scan over prefix_1 to
// prefix_19 takes the first set with minCapacity < demand <= maxCapacity. For example, "XY_3" with
// demand 50 and maximum 40 leads to a search among "XY_1" to "XY_19".
SistemaOsmosiInversa CSelectionEngine::SelectOsmosiSystem(const std::string& code, double demand, int length) const {
    SistemaOsmosiInversa system;
    system.Reset();
    if (IsPlaceholderCode(code)) return system;

    const auto exact = m_mapOsmosiSystems.find(code);
    if (exact != m_mapOsmosiSystems.end()) {
        if (!(demand > exact->second.maxCapacity)) return exact->second;
        system = exact->second;
    }

    // A code shorter than two characters is used whole as the prefix.
    const std::string prefix = code.substr(0, 2);
    for (int i = 1; i <= 19; ++i) {
        const auto it = m_mapOsmosiSystems.find(prefix + "_" + std::to_string(i));
        if (it == m_mapOsmosiSystems.end()) continue;
        system = it->second;
        if (system.minCapacity < demand && demand <= system.maxCapacity) break;
    }
    // A set found by its range, or the last one found when no range holds the
    // demand (the largest set): a humidifier hose quantity above 1000 is the
    // catalogue's placeholder for the length the caller gives.
    SistemaOsmosiInversa::Item& hose = system.items[SistemaOsmosiInversa::kHumidifierHose1];
    // The length is cast to short, keeping its low 16 bits.
    if (hose.qty > 1000) hose.qty = static_cast<short>(length);
    return system;
}

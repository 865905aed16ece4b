/*
 * Serializes a grid document (a CGXGridParam with its styles map, cell data, properties, print
 * device and cell pools) to and from a class-tagged binary archive, and saves it to or loads it
 * from a file. Each record type has a Write and a Read function that must emit and consume fields
 * in exactly the same order. The *Ref functions wrap a record in ArchiveWriter::BeginObject or
 * ReadObject. While a styles map's owner is being processed, the archive's context points at that
 * map, so style records can store their base style by resource id or name and get a numeric id
 * back on reading; StyleIndex and ContextBaseStyle cache those lookups. Reads check counts against
 * the remaining bytes and call Charge before allocating. Malformed input goes to Fail, and
 * ReadDocument turns the errors it catches into a message string.
 */
#include "archive.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <set>

#include "platform/codepage.h"
#include "platform/system.h"

namespace gridkit {

namespace {

// ---- Classes the archive holds -----------------------------------------------

constexpr ArchiveClass kGridParamClass{"CGXGridParam", 1};
constexpr ArchiveClass kStylesMapClass{"CGXStylesMap", 0};
constexpr ArchiveClass kDataClass{"CGXData", 0};
constexpr ArchiveClass kPropertiesClass{"CGXProperties", 0};
constexpr ArchiveClass kPrintDeviceClass{"CGXPrintDevice", 1};
constexpr ArchiveClass kStyleClass{"CGXStyle", 0};
constexpr ArchiveClass kFontClass{"CGXFont", 0};
constexpr ArchiveClass kUserAttributeMapClass{"CGXUserAttributeMap", 0};
constexpr ArchiveClass kUserAttributeClass{"CGXUserAttribute", 0};
constexpr ArchiveClass kEllipseUserAttributeClass{"CGXEllipseUserAttribute", 0};
constexpr ArchiveClass kCollMapClass{"CGXCollMapDWordToString", 0};
constexpr ArchiveClass kDelayedRangePoolClass{"CGXDelayedRangePool", 1};
constexpr ArchiveClass kSpanCellPoolClass{"CGXSpanCellPool", 1};

// This table is handed to the reader's base in the ArchiveReader constructor. Any class that a
// Read function below asks for needs an entry here.
constexpr const ArchiveClass* kClasses[] = {
    &kGridParamClass,     &kStylesMapClass,
    &kDataClass,          &kPropertiesClass,
    &kPrintDeviceClass,   &kStyleClass,
    &kFontClass,          &kUserAttributeMapClass,
    &kUserAttributeClass, &kEllipseUserAttributeClass,
    &kCollMapClass,       &kDelayedRangePoolClass,
    &kSpanCellPoolClass,
};

// Record versions as written.
constexpr uint16_t kParamVersion = 11;
constexpr uint16_t kStylesMapVersion = 2;
// The high bit tells the reader that s16 is stored as a QWord, and the low 15 bits (7) are the
// layout. ReadStyleRecordImpl splits the value the same way.
constexpr uint16_t kStyleVersion = 0x8007;
constexpr uint16_t kStyleLayout = 7;
constexpr uint16_t kFontVersion = 2;
constexpr uint16_t kPropertiesVersion = 4;
constexpr uint16_t kPrintDeviceVersion = 1;
constexpr uint16_t kArrayVersion = 1;  // cell data, style arrays, range list
constexpr uint16_t kPoolVersion = 1;

// Copies each char into one Text element. The callers pass only ASCII digits, letters and spaces.
Text AsciiToText(std::string_view s) { return Text(s.begin(), s.end()); }

}  // namespace

// ---- Base style lookups ------------------------------------------------------------

// Lookups of a styles map's base styles by id, resource id and name (the
// first of equal resource ids or names wins).
class StyleIndex {
public:
    // Rebuilds all three maps from scratch and remembers the map and its base-style count, which
    // Indexes later compares. emplace leaves an existing key untouched, which gives the first-wins
    // rule. A resource id of 0 and an empty name are never indexed, so looking either of them up
    // always fails.
    void Build(const CGXStylesMap& map) {
        map_ = &map;
        count_ = map.baseStyles.size();
        byId_.clear();
        byResource_.clear();
        byName_.clear();
        for (size_t i = 0; i < map.baseStyles.size(); ++i) {
            const auto& b = map.baseStyles[i];
            byId_.emplace(b.id, i);
            if (b.resourceId != 0) byResource_.emplace(b.resourceId, i);
            if (!b.name.empty()) byName_.emplace(b.name, i);
        }
    }
    // Returns true only if Build last ran on this same, non-null map and the map still has as many
    // base styles.
    bool Indexes(const CGXStylesMap* map) const { return map == map_ && map && count_ == map->baseStyles.size(); }
    const CGXStylesMap::BaseStyle* ById(uint16_t id) const { return Get(byId_, id); }
    const CGXStylesMap::BaseStyle* ByResource(uint32_t id) const { return Get(byResource_, id); }
    const CGXStylesMap::BaseStyle* ByName(const Text& name) const { return Get(byName_, name); }

private:
    // The returned pointer points into the indexed map's baseStyles vector. It is valid only while
    // that map lives and the vector is not reallocated.
    template <class M, class K>
    const CGXStylesMap::BaseStyle* Get(const M& m, const K& key) const {
        auto it = m.find(key);
        return it == m.end() ? nullptr : &map_->baseStyles[it->second];
    }
    // map_ is not owned. The size_t values in the three maps are positions in map_->baseStyles.
    const CGXStylesMap* map_ = nullptr;
    size_t count_ = 0;
    std::map<uint16_t, size_t> byId_;
    std::map<uint32_t, size_t> byResource_;
    std::map<Text, size_t> byName_;
};

// ---- ArchiveWriter and ArchiveReader ----------------------------------------------

const CGXStylesMap::BaseStyle* ArchiveWriter::ContextBaseStyle(uint16_t id) {
    // Writer-side lookup of a base style of the current context map by id. It returns null when
    // there is no context or no base style has that id.
    if (!context) return nullptr;
    // The id cache is rebuilt whenever the context map or its base-style count has changed since
    // the last call. The cached pointers point into context->baseStyles, so a stale cache must not
    // be used.
    if (indexed_ != context || indexedCount_ != context->baseStyles.size()) {
        contextIds_.clear();
        // When an id repeats, emplace keeps the first base style with that id.
        for (const auto& b : context->baseStyles) contextIds_.emplace(b.id, &b);
        indexed_ = context;
        indexedCount_ = context->baseStyles.size();
    }
    auto it = contextIds_.find(id);
    return it == contextIds_.end() ? nullptr : it->second;
}

// Text lengths and the total decoded size are bounded by grid_choice's limits. The reader owns one
// StyleIndex that is reused across style records while the context stays the same.
ArchiveReader::ArchiveReader(std::span<const uint8_t> bytes)
    : ArchiveStreamReader(bytes, kClasses, {grid_choice::kMaxTextLength, grid_choice::kMaxDecodedBytes}),
      contextIndex_(std::make_unique<StyleIndex>()) {}

// Defined out of line, after StyleIndex's definition, so the member holding it is destroyed where
// the type is complete.
ArchiveReader::~ArchiveReader() = default;

namespace {

// ---- Small embedded records -----------------------------------------------------

void WriteRangeList(ArchiveWriter& ar, const CGXRangeList& list) {
    // Only valid ranges are written. The count written first counts just those ranges, so the
    // reader's count matches the records that follow.
    ar.Word(kArrayVersion);
    uint32_t valid =
        static_cast<uint32_t>(std::count_if(list.begin(), list.end(), [](const CGXRange& r) { return r.valid; }));
    ar.DWord(valid);
    for (const CGXRange& r : list) {
        if (!r.valid) continue;
        ar.DWord(r.top);
        ar.DWord(r.left);
        ar.DWord(r.bottom);
        ar.DWord(r.right);
        ar.Byte(r.kind);
        // Every written range carries a true flag, and the reader restores the valid field from
        // it.
        ar.Flag(true);
    }
}

CGXRangeList ReadRangeList(ArchiveReader& ar) {
    uint16_t version = ar.Word();
    if (version != kArrayVersion) Fail(ar, "un elenco di intervalli ha la versione " + std::to_string(version));
    uint32_t count = ar.DWord();
    // Each range takes 16 bytes of coordinates plus the kind byte and the flag. With 100 bytes
    // left, a count above 5 is rejected before anything is allocated.
    constexpr uint64_t kRecord = 18;
    if (count > ar.Remaining() / kRecord) Fail(ar, "il numero di un elenco di intervalli supera il file");
    // Memory is charged at its in-memory size before the vector is created.
    ar.Charge(uint64_t{count} * sizeof(CGXRange));
    CGXRangeList list(count);
    for (CGXRange& r : list) {
        r.top = ar.DWord();
        r.left = ar.DWord();
        r.bottom = ar.DWord();
        r.right = ar.DWord();
        r.kind = ar.Byte();
        r.valid = ar.Flag();
    }
    return list;
}

void WriteDWordMap(ArchiveWriter& ar, const std::map<uint32_t, int32_t>& map) {
    // The count goes out as a 16-bit Word, so a map with more than 65535 entries is refused
    // instead of having its count truncated.
    if (map.size() > 0xFFFF) throw ArchiveError("una mappa delle dimensioni ha più di 65535 voci");
    ar.Word(static_cast<uint16_t>(map.size()));
    for (const auto& [key, value] : map) {
        ar.DWord(key);
        // Signed values travel as their 32-bit pattern, and the reader casts them back. For
        // example, -5 is written as 0xFFFFFFFB and read back as -5.
        ar.DWord(static_cast<uint32_t>(value));
    }
}

std::map<uint32_t, int32_t> ReadDWordMap(ArchiveReader& ar) {
    uint16_t count = ar.Word();
    // Each entry takes 8 bytes: a key DWord and a value DWord.
    if (count > ar.Remaining() / 8) Fail(ar, "il numero di una mappa delle dimensioni supera il file");
    ar.Charge(uint64_t{count} * kArchiveNodeCost);
    std::map<uint32_t, int32_t> map;
    for (uint16_t i = 0; i < count; ++i) {
        uint32_t key = ar.DWord();
        // If a key repeats, the last value read wins.
        map[key] = static_cast<int32_t>(ar.DWord());
    }
    return map;
}

void WriteByteArray(ArchiveWriter& ar, const std::vector<uint8_t>& bytes) {
    ar.Count(bytes.size());
    for (uint8_t b : bytes) ar.Byte(b);
}

// Shared by byte arrays, whose count comes from Count, and print-device blocks, whose count comes
// from a DWord. The order matters: the hard limit is checked first, then Need confirms the bytes
// are present, and only then is memory charged and allocated.
std::vector<uint8_t> ReadByteBlock(ArchiveReader& ar, uint64_t count) {
    if (count > grid_choice::kMaxByteBlock) Fail(ar, "un blocco di byte è troppo lungo");
    ar.Need(count, "un blocco di byte");
    ar.Charge(count);
    std::vector<uint8_t> bytes(count);
    ar.Bytes(bytes.data(), count);
    return bytes;
}

std::vector<uint8_t> ReadByteArray(ArchiveReader& ar) { return ReadByteBlock(ar, ar.Count()); }

void WriteDWordArray(ArchiveWriter& ar, const std::vector<uint32_t>& values) {
    ar.Count(values.size());
    for (uint32_t v : values) ar.DWord(v);
}

std::vector<uint32_t> ReadDWordArray(ArchiveReader& ar) {
    uint64_t count = ar.Count();
    // Two limits apply: a fixed maximum length, and four bytes per element against the bytes that
    // remain.
    if (count > grid_choice::kMaxDWordArray) Fail(ar, "un vettore di DWORD è troppo lungo");
    if (count > ar.Remaining() / 4) Fail(ar, "il numero di un vettore di DWORD supera il file");
    ar.Charge(count * 4);
    std::vector<uint32_t> values(count);
    for (uint32_t& v : values) v = ar.DWord();
    return values;
}

// ---- Colours and pens --------------------------------------------------------

// A text colour that names a system colour is written as its plain value.
uint32_t PlainColour(uint32_t colour) {
    // Example: 0x50123456 has high byte 0x50 = 80, which lies inside 65..254, so 0x00123456 is
    // written. 0x00123456 and 0xFF123456 pass unchanged because 0 and 255 fall outside that range.
    uint32_t high = colour >> 24;
    return (high >= 65 && high <= 254) ? (colour & 0x00FFFFFFu) : colour;
}

// Parses the six whitespace-separated decimal numbers of a pen text.
bool ParsePen(std::u16string_view text, CGXPen& pen) {
    // All six fields are parsed before any part of the pen is changed, so a failure leaves pen
    // untouched.
    int64_t numbers[6];
    size_t i = 0;
    for (int n = 0; n < 6; ++n) {
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
        // A sign is optional. A '+' is accepted and has no effect.
        bool negative = false;
        if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
        size_t start = i;
        int64_t v = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            // Parsing stops with a failure once the value passes 2^40, long before v * 10 could
            // overflow int64_t.
            if (v > (int64_t{1} << 40)) return false;
            v = v * 10 + (text[i] - u'0');
            ++i;
        }
        // Each field needs at least one digit, so a lone sign, or text with fewer than six
        // numbers, fails.
        if (i == start) return false;
        numbers[n] = negative ? -v : v;
    }
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    // Only spaces and tabs may follow the sixth number.
    if (i != text.size()) return false;
    // The style must fit in uint32 and the width in int32. The four colour numbers are not
    // range-checked; each is masked to its low byte.
    if (numbers[0] < 0 || numbers[0] > 0xFFFFFFFFll) return false;
    if (numbers[1] < std::numeric_limits<int32_t>::min() || numbers[1] > std::numeric_limits<int32_t>::max())
        return false;
    pen.style = static_cast<uint32_t>(numbers[0]);
    pen.width = static_cast<int32_t>(numbers[1]);
    pen.colour = 0;
    // Colour bytes are packed low first. Numbers 10 20 30 0 give 0x001E140A, which PenText turns
    // back into the same four numbers.
    for (int b = 0; b < 4; ++b) pen.colour |= static_cast<uint32_t>(numbers[2 + b] & 0xFF) << (8 * b);
    return true;
}

// ---- Font -------------------------------------------------------------------

constexpr uint32_t kFontWeight = 0x40, kFontSize = 0x80, kFontAngle = 0x100, kFontFace = 0x200;

void WriteFontRecord(ArchiveWriter& ar, const CGXFont& f) {
    // The low six bits of onOff go straight into flags. Bits 0x40 to 0x200 record which optional
    // fields follow, and they drive the reader.
    uint32_t flags = f.onOff & 0x3Fu;
    if (f.weight100 < CGXFont::kWeightUnset) flags |= kFontWeight;
    if (f.sizeQuarterPt != CGXFont::kSizeUnset) flags |= kFontSize;
    if (f.angleDeg < CGXFont::kAngleUnset) flags |= kFontAngle;
    if (f.faceName) flags |= kFontFace;
    ar.Word(kFontVersion);
    ar.DWord(flags);
    // Weight is stored in hundreds, so a weight100 of 7 is written as 700.
    if (flags & kFontWeight) ar.Word(static_cast<uint16_t>(f.weight100 * 100));
    // Size is stored in tenths of a point. A sizeQuarterPt of 42 (10.5 pt) is written as 105. A
    // value of 41 truncates to 102, which the reader rounds back to 41.
    if (flags & kFontSize) ar.Word(static_cast<uint16_t>(f.sizeQuarterPt * 10 / 4));
    // Angle is stored in tenths of a degree.
    if (flags & kFontAngle) ar.Word(static_cast<uint16_t>(f.angleDeg * 10));
    if (flags & kFontFace) {
        ar.Text(*f.faceName);
        ar.Byte(f.f7);
        ar.Byte(f.f8);
    }
}

CGXFont ReadFontRecord(ArchiveReader& ar, const ArchiveClass*) {
    uint16_t version = ar.Word();
    if (version > kFontVersion) Fail(ar, "un record di carattere ha la versione " + std::to_string(version));
    uint32_t flags = ar.DWord();
    // Only the ten bits this code knows may be set.
    if (flags & ~0x3FFu) Fail(ar, "un record di carattere contiene impostazioni sconosciute");
    CGXFont f;
    f.onOff = static_cast<uint8_t>(flags & 0x3F);
    if (flags & kFontWeight) {
        uint16_t weight = ar.Word();
        // weight / 100 truncates, so a stored 750 reads as 7.
        if (weight / 100 >= CGXFont::kWeightUnset) Fail(ar, "lo spessore di un carattere è fuori intervallo");
        f.weight100 = static_cast<uint8_t>(weight / 100);
    }
    if (flags & kFontSize) {
        // Nearest quarter point, so that a size read back is the size written.
        uint32_t quarters = (uint32_t{ar.Word()} * 4 + 5) / 10;
        // Sizes above 1023 quarter points (255.75 pt) are rejected.
        if (quarters > 1023) Fail(ar, "la dimensione di un carattere è fuori intervallo");
        f.sizeQuarterPt = static_cast<uint16_t>(quarters);
    }
    if (flags & kFontAngle) {
        // Tenths are truncated to whole degrees, so 455 reads as 45.
        uint16_t degrees = ar.Word() / 10;
        if (degrees >= CGXFont::kAngleUnset) Fail(ar, "l'angolo di un carattere è fuori intervallo");
        f.angleDeg = degrees;
    }
    // The two bytes after the face name are present only when kFontFace is set.
    if (flags & kFontFace) {
        f.faceName = ar.Text();
        f.f7 = ar.Byte();
        f.f8 = ar.Byte();
    }
    return f;
}

// ---- User attributes ------------------------------------------------------------

void WriteUserAttributeRef(ArchiveWriter& ar, const CGXUserAttribute& a) {
    // An ellipse attribute is written under its own class and carries only one Word.
    if (a.ellipse) {
        if (ar.BeginObject(&a, kEllipseUserAttributeClass)) ar.Word(a.ellipseValue);
        return;
    }
    if (!ar.BeginObject(&a, kUserAttributeClass)) return;
    ar.Byte(a.kind);
    // Kinds 3 and 4 carry text. Any other kind carries a raw QWord.
    if (a.kind == 3 || a.kind == 4) ar.Text(a.text);
    else ar.QWord(a.raw);
}

CGXUserAttribute TextAttribute(Text text) {
    CGXUserAttribute a;
    // The kind follows the text length: fewer than 4 units gives 3, otherwise 4. This way the kind
    // always matches the text, whatever byte was stored.
    a.kind = text.size() < 4 ? 3 : 4;
    a.text = std::move(text);
    return a;
}

CGXUserAttribute ReadUserAttributeRecord(ArchiveReader& ar, const ArchiveClass* cls) {
    CGXUserAttribute a;
    if (cls == &kEllipseUserAttributeClass) {
        a.ellipse = true;
        a.ellipseValue = ar.Word();
        return a;
    }
    uint8_t k = ar.Byte();
    // The stored kind byte, 3 or 4, is replaced by TextAttribute's length-based choice.
    if (k == 3 || k == 4) return TextAttribute(ar.Text());
    a.kind = k;
    a.raw = ar.QWord();
    return a;
}

void WriteUserAttributeMapRef(ArchiveWriter& ar, const CGXUserAttributeMap* map) {
    if (!ar.BeginObject(map, kUserAttributeMapClass)) return;
    if (map->attributes.size() > 0xFFFF) throw ArchiveError("troppi attributi utente");
    // The count is a 16-bit Word, followed by each attribute object and then its id.
    ar.Word(static_cast<uint16_t>(map->attributes.size()));
    for (const auto& [id, attribute] : map->attributes) {
        WriteUserAttributeRef(ar, attribute);
        ar.Word(id);
    }
}

CGXUserAttributeMap ReadUserAttributeMapRecord(ArchiveReader& ar, const ArchiveClass* cls) {
    CGXUserAttributeMap map;
    uint16_t count = ar.Word();
    // kCollMapClass is the form read for style layouts below 5. Its entries are DWord ids with
    // bare texts instead of attribute objects.
    if (cls == &kCollMapClass) {
        // Each entry is assumed to need at least 5 bytes: the 4-byte id and at least one byte of
        // text.
        if (count > ar.Remaining() / 5) Fail(ar, "il numero degli attributi utente supera il file");
        for (uint16_t i = 0; i < count; ++i) {
            uint32_t id = ar.DWord();
            // Ids must fit the 16-bit key of attributes.
            if (id > 0xFFFF) Fail(ar, "l'identificativo di un attributo utente è fuori intervallo");
            ar.Charge(kArchiveNodeCost + sizeof(CGXUserAttribute));
            // A repeated id overwrites the earlier entry.
            map.attributes[static_cast<uint16_t>(id)] = TextAttribute(ar.Text());
        }
        return map;
    }
    if (count > ar.Remaining() / 4) Fail(ar, "il numero degli attributi utente supera il file");
    for (uint16_t i = 0; i < count; ++i) {
        std::optional<CGXUserAttribute> a = ReadObject<CGXUserAttribute>(
            ar, {&kUserAttributeClass, &kEllipseUserAttributeClass}, ReadUserAttributeRecord);
        // A null reference where an attribute is expected fails the read.
        if (!a) Fail(ar, "una mappa di attributi utente contiene una voce vuota");
        uint16_t id = ar.Word();
        map.attributes[id] = std::move(*a);
    }
    return map;
}

// ---- Style ------------------------------------------------------------------

// A base style as the record names it (resolved by the caller).
struct BaseName {
    bool present = false;
    uint32_t resourceId = 0;
    Text name;
};

// Writes the fields whose mask bit is set, in a fixed order that ReadStyleRecordImpl mirrors. The
// borders Word and the user-attribute map reference are written whatever the mask says.
void WriteStyleRecordImpl(ArchiveWriter& ar, const CGXStyle& s) {
    using namespace style_bit;
    // Bits outside kAll are dropped, because the reader rejects any record with unknown bits.
    uint32_t mask = s.mask & kAll;
    ar.Word(kStyleVersion);
    ar.DWord(mask);
    if (mask & kHorzAlign) ar.DWord(s.horzAlign);
    if (mask & kVertAlign) ar.DWord(s.vertAlign);
    if (mask & kS1) ar.Flag(s.s1);
    if (mask & kS0) ar.DWord(s.s0);
    if (mask & kBrush) {
        ar.DWord(s.brush.style);
        ar.DWord(s.brush.background);
        ar.DWord(s.brush.hatch);
        ar.DWord(s.brush.pattern);
        ar.DWord(s.brush.foreground);
    }
    if (mask & kTextColour) ar.DWord(PlainColour(s.textColour));
    if (mask & kS2) ar.Flag(s.s2);
    if (mask & kS3) ar.Flag(s.s3);
    if (mask & kFont) WriteFontRef(ar, &s.font);
    if (mask & kValue) ar.Text(s.value);
    if (mask & kSecondText) ar.Text(s.secondText);
    if (mask & kS4) ar.Flag(s.s4);
    if (mask & kS5) ar.Word(s.s5);
    if (mask & kS6) ar.Flag(s.s6);
    if (mask & kS7) ar.Flag(s.s7);
    // s8, s12, s13, s14 and valueKind are masked to the same widths the reader masks them to.
    if (mask & kS8) ar.Byte(s.s8 & 3);
    if (mask & kS9) ar.Flag(s.s9);
    if (mask & kBorders) {
        // The borders block is a leading 1, then for each pen either 0 (unset) or 1 followed by
        // its pen text. Without kBorders, a single 0 is written.
        ar.Word(1);
        for (const CGXPen& pen : s.borders) {
            if (!pen.IsSet()) {
                ar.Word(0);
                continue;
            }
            ar.Word(1);
            ar.Text(PenText(pen));
        }
    } else {
        ar.Word(0);
    }
    if (mask & kBaseStyle) {
        // The base style is stored by resource id when the context map has one. Otherwise a zero
        // resource id is followed by the base's name. With no context or an unknown id, the result
        // is a zero id and an empty name, which resolves to no base style on reading because empty
        // names are never indexed.
        const CGXStylesMap::BaseStyle* base = ar.ContextBaseStyle(s.baseStyle);
        uint32_t resourceId = base ? base->resourceId : 0;
        ar.DWord(resourceId);
        if (resourceId == 0) ar.Text(base ? base->name : Text());
    }
    // A missing map is passed on as a null pointer.
    WriteUserAttributeMapRef(ar, s.userAttributes ? &*s.userAttributes : nullptr);
    if (mask & kS10) ar.Flag(s.s10);
    if (mask & kS11) ar.Flag(s.s11);
    if (mask & kS12) ar.Byte(s.s12 & 7);
    // s16 is always written as a QWord, which the high bit of kStyleVersion announces.
    if (mask & kS16) ar.QWord(s.s16);
    if (mask & kS13) ar.Byte(s.s13 & 0x1F);
    if (mask & kS14) ar.Byte(s.s14 & 0xF);
    // The value kind has no mask bit of its own; it follows kValue.
    if (mask & kValue) ar.Byte(s.valueKind & 7);
    if (mask & kS15) ar.Flag(s.s15);
}

// Reads the fields only. The base style's resource id or name is handed back through base,
// unresolved.
CGXStyle ReadStyleRecordImpl(ArchiveReader& ar, BaseName& base) {
    using namespace style_bit;
    uint16_t version = ar.Word();
    // For example, 0x8007 gives layout 7 with a wide s16, while 0x0003 gives layout 3 with s16
    // stored as a DWord.
    uint16_t layout = version & 0x7FFF;
    bool wideS16 = (version & 0x8000) != 0;
    if (layout > kStyleLayout) Fail(ar, "un record di stile ha la versione " + std::to_string(layout));
    uint32_t mask = ar.DWord();
    if (mask & ~kAll) Fail(ar, "un record di stile contiene attributi sconosciuti");
    // Older layouts lack these fields, so their bits are cleared even if set, and nothing is read
    // for them.
    if (layout < 2) mask &= ~(kS10 | kS11 | kS12);
    if (layout < 3) mask &= ~(kS16 | kS13 | kS14 | kS15);
    CGXStyle s;
    if (mask & kHorzAlign) s.horzAlign = ar.DWord();
    if (mask & kVertAlign) s.vertAlign = ar.DWord();
    if (mask & kS1) s.s1 = ar.Flag();
    if (mask & kS0) s.s0 = ar.DWord();
    if (mask & kBrush) {
        s.brush.style = ar.DWord();
        s.brush.background = ar.DWord();
        s.brush.hatch = ar.DWord();
        s.brush.pattern = ar.DWord();
        s.brush.foreground = ar.DWord();
    }
    if (mask & kTextColour) s.textColour = ar.DWord();
    if (mask & kS2) s.s2 = ar.Flag();
    if (mask & kS3) s.s3 = ar.Flag();
    if (mask & kFont) {
        std::optional<CGXFont> font = ReadObject<CGXFont>(ar, {&kFontClass}, ReadFontRecord);
        if (font) s.font = std::move(*font);
        else mask &= ~kFont;
    }
    if (mask & kValue) s.value = ar.Text();
    if (mask & kSecondText) s.secondText = ar.Text();
    if (mask & kS4) s.s4 = ar.Flag();
    if (mask & kS5) s.s5 = ar.Word();
    if (mask & kS6) s.s6 = ar.Flag();
    if (mask & kS7) s.s7 = ar.Flag();
    if (mask & kS8) s.s8 = ar.Byte() & 3;
    if (mask & kS9) s.s9 = ar.Flag();
    // The borders Word is read whatever the mask says, and kBorders is then set from it. The
    // record's own kBorders bit is overridden.
    uint16_t borders = ar.Word();
    if (borders > 1) Fail(ar, "un record di stile ha un blocco di bordi non valido");
    mask &= ~kBorders;
    if (borders == 1) {
        mask |= kBorders;
        for (CGXPen& pen : s.borders) {
            uint16_t present = ar.Word();
            if (present > 1) Fail(ar, "un record di stile ha un bordo non valido");
            if (present == 0) {
                // An absent border becomes a default pen.
                pen = CGXPen{};
                continue;
            }
            if (!ParsePen(ar.Text(), pen)) Fail(ar, "la penna di un bordo non è leggibile");
        }
    }
    // base is reset so that a reused BaseName never carries over data from an earlier record.
    base = BaseName{};
    if (mask & kBaseStyle) {
        base.present = true;
        base.resourceId = ar.DWord();
        if (base.resourceId == 0) base.name = ar.Text();
    }
    if (layout >= 5) {
        s.userAttributes = ReadObject<CGXUserAttributeMap>(ar, {&kUserAttributeMapClass}, ReadUserAttributeMapRecord);
    } else {
        s.userAttributes = ReadObject<CGXUserAttributeMap>(ar, {&kCollMapClass}, ReadUserAttributeMapRecord);
    }
    if (mask & kS10) s.s10 = ar.Flag();
    if (mask & kS11) s.s11 = ar.Flag();
    if (mask & kS12) s.s12 = ar.Byte() & 7;
    // Records without the high version bit stored s16 in four bytes.
    if (mask & kS16) s.s16 = wideS16 ? ar.QWord() : ar.DWord();
    // These trailing fields exist only from layout 3 on. Their mask bits were already cleared for
    // older layouts.
    if (layout >= 3) {
        if (mask & kS13) s.s13 = ar.Byte() & 0x1F;
        if (mask & kS14) s.s14 = ar.Byte() & 0xF;
        if (mask & kValue) s.valueKind = ar.Byte() & 7;
        if (mask & kS15) s.s15 = ar.Flag();
    }
    // The mask now reflects only what was read: kBorders comes from the block and kFont is cleared
    // for a null font. ApplyBase settles kBaseStyle later.
    s.mask = mask;
    return s;
}

// A non-zero resource id is looked up by resource and otherwise by name, with no fallback between
// the two. When nothing is found, or there is no index, the style ends with no base style and
// baseStyle 0.
void ApplyBase(CGXStyle& s, const StyleIndex* index, const BaseName& base) {
    const CGXStylesMap::BaseStyle* found = nullptr;
    if (base.present && index)
        found = base.resourceId != 0 ? index->ByResource(base.resourceId) : index->ByName(base.name);
    if (found) {
        s.baseStyle = found->id;
        s.mask |= style_bit::kBaseStyle;
    } else {
        s.baseStyle = 0;
        s.mask &= ~style_bit::kBaseStyle;
    }
}

// The default class argument lets this function serve as a ReadObject callback and also be called
// directly.
CGXStyle ReadStyleRecordResolved(ArchiveReader& ar, const ArchiveClass* = &kStyleClass) {
    BaseName base;
    CGXStyle s = ReadStyleRecordImpl(ar, base);
    const StyleIndex* index = nullptr;
    // With a context map, the reader's cached index is rebuilt only when it no longer matches that
    // map. Many styles in one data record therefore share a single build.
    if (ar.context) {
        StyleIndex& cached = ar.contextIndex();
        if (!cached.Indexes(ar.context)) cached.Build(*ar.context);
        index = &cached;
    }
    ApplyBase(s, index, base);
    return s;
}

// ---- Style arrays and cell data --------------------------------------------------

void WriteStyleArray(ArchiveWriter& ar, const CGXStylePtrArray& array) {
    // The layout is the version, the logical size, then index and style-object pairs, ended by
    // 0xFFFFFFFF. The reader requires the indices below size and strictly ascending.
    ar.Word(kArrayVersion);
    ar.DWord(array.size);
    for (const auto& [index, style] : array.entries) {
        ar.DWord(index);
        WriteStyleRef(ar, &style);
    }
    ar.DWord(0xFFFFFFFFu);
}

CGXStylePtrArray ReadStyleArray(ArchiveReader& ar, uint32_t maxSize) {
    uint16_t version = ar.Word();
    if (version != kArrayVersion) Fail(ar, "un vettore di stili ha la versione " + std::to_string(version));
    CGXStylePtrArray array;
    array.size = ar.DWord();
    if (array.size > maxSize) Fail(ar, "un vettore di stili è troppo grande");
    // last starts at -1 so index 0 is accepted first. For example, 2, 5, 9 passes, while 2, 2 or
    // 5, 3 fails.
    int64_t last = -1;
    for (;;) {
        uint32_t index = ar.DWord();
        if (index == 0xFFFFFFFFu) break;
        if (index >= array.size) Fail(ar, "un indice di un vettore di stili cade fuori dal vettore");
        if (int64_t{index} <= last) Fail(ar, "un indice di un vettore di stili è ripetuto o fuori ordine");
        last = index;
        ar.Charge(kArchiveNodeCost);
        std::optional<CGXStyle> style = ReadObject<CGXStyle>(ar, {&kStyleClass}, ReadStyleRecordResolved);
        // A null style reference leaves that slot empty instead of failing.
        if (style) array.entries.emplace(index, std::move(*style));
    }
    return array;
}

void WriteDataRecord(ArchiveWriter& ar, const CGXData& data) {
    // Writes row and column counts, then the cell-style table: for each stored row its index and a
    // style array, ended by 0xFFFFFFFF. The row and column base-style arrays follow.
    ar.Word(kArrayVersion);
    ar.DWord(data.m_nRows);
    ar.DWord(data.m_nCols);
    ar.Word(kArrayVersion);
    ar.DWord(data.m_apapCellStyle.size);
    for (const auto& [row, array] : data.m_apapCellStyle.rows) {
        ar.DWord(row);
        WriteStyleArray(ar, array);
    }
    ar.DWord(0xFFFFFFFFu);
    WriteStyleArray(ar, data.m_apRowBaseStyle);
    WriteStyleArray(ar, data.m_apColBaseStyle);
}

CGXData ReadDataRecord(ArchiveReader& ar, const ArchiveClass* = &kDataClass) {
    uint16_t version = ar.Word();
    if (version != kArrayVersion) Fail(ar, "un record dei dati delle celle ha la versione " + std::to_string(version));
    CGXData data;
    data.m_nRows = ar.DWord();
    data.m_nCols = ar.DWord();
    if (data.m_nRows > grid_choice::kMaxRows) Fail(ar, "il numero di righe è troppo grande");
    if (data.m_nCols > grid_choice::kMaxCols) Fail(ar, "il numero di colonne è troppo grande");
    uint16_t tableVersion = ar.Word();
    if (tableVersion != kArrayVersion) Fail(ar, "una tabella di stili ha la versione " + std::to_string(tableVersion));
    auto& table = data.m_apapCellStyle;
    table.size = ar.DWord();
    // Sizes may be one more than the row or column limit, so an index equal to kMaxRows is
    // allowed.
    if (table.size > grid_choice::kMaxRows + 1) Fail(ar, "una tabella di stili è troppo grande");
    int64_t last = -1;
    for (;;) {
        uint32_t row = ar.DWord();
        if (row == 0xFFFFFFFFu) break;
        if (row >= table.size) Fail(ar, "un indice di una tabella di stili cade fuori dalla tabella");
        if (int64_t{row} <= last) Fail(ar, "un indice di una tabella di stili è ripetuto o fuori ordine");
        last = row;
        ar.Charge(kArchiveNodeCost);
        table.rows.emplace(row, ReadStyleArray(ar, grid_choice::kMaxCols + 1));
    }
    data.m_apRowBaseStyle = ReadStyleArray(ar, grid_choice::kMaxRows + 1);
    data.m_apColBaseStyle = ReadStyleArray(ar, grid_choice::kMaxCols + 1);
    return data;
}

// ---- Styles map -------------------------------------------------------------

void WriteStylesMapRecord(ArchiveWriter& ar, const CGXStylesMap& map) {
    // The map becomes the context while it is written, so its own styles name base styles of this
    // map. The caller's context is put back at the end.
    const CGXStylesMap* saved = ar.context;
    ar.context = &map;
    auto count16 = [](size_t n) {
        if (n > 0xFFFF) throw ArchiveError("una tabella della mappa degli stili ha più di 65535 voci");
        return static_cast<uint16_t>(n);
    };
    ar.Word(kStylesMapVersion);
    ar.Text(map.name);
    // Base styles are written twice. The short id and name list is skipped by the reader; the full
    // entries that follow carry the same data.
    ar.Word(count16(map.controlNames.size()));
    for (const auto& c : map.controlNames) {
        ar.DWord(c.id);
        ar.Text(c.name);
    }
    ar.Word(count16(map.baseStyles.size()));
    for (const auto& b : map.baseStyles) {
        ar.Word(b.id);
        ar.Text(b.name);
    }
    ar.Word(count16(map.baseStyles.size()));
    for (const auto& b : map.baseStyles) {
        ar.Word(b.id);
        ar.DWord(b.resourceId);
        ar.Text(b.name);
        ar.Flag(b.system);
        WriteStyleRecordImpl(ar, b.style);
    }
    ar.Word(map.nextStyleId);
    ar.Word(count16(map.userAttributes.size()));
    for (const auto& u : map.userAttributes) {
        ar.DWord(u.id);
        WriteStyleRecordImpl(ar, u.style);
    }
    ar.context = saved;
}

CGXStylesMap ReadStylesMapRecord(ArchiveReader& ar, const ArchiveClass*) {
    uint16_t version = ar.Word();
    if (version > kStylesMapVersion) Fail(ar, "una mappa degli stili ha la versione " + std::to_string(version));
    CGXStylesMap map;
    map.name = ar.Text();
    uint16_t controls = ar.Word();
    // Each divisor is the smallest number of bytes an entry can take, so a count too large for the
    // remaining bytes fails before the loop starts.
    if (controls > ar.Remaining() / 5) Fail(ar, "il numero dei nomi di controllo supera il file");
    for (uint16_t i = 0; i < controls; ++i) {
        ar.Charge(sizeof(CGXStylesMap::ControlName));
        CGXStylesMap::ControlName c;
        c.id = ar.DWord();
        c.name = ar.Text();
        map.controlNames.push_back(std::move(c));
    }
    uint16_t names = ar.Word();
    if (names > ar.Remaining() / 3) Fail(ar, "il numero dei nomi di stile supera il file");
    for (uint16_t i = 0; i < names; ++i) {
        // The short id and name list is read and discarded.
        ar.Word();
        ar.Text();
    }
    uint16_t bases = ar.Word();
    if (bases > ar.Remaining() / 16) Fail(ar, "il numero degli stili base supera il file");
    std::vector<BaseName> baseNames;
    std::set<uint16_t> ids;
    for (uint16_t i = 0; i < bases; ++i) {
        ar.Charge(sizeof(CGXStylesMap::BaseStyle));
        CGXStylesMap::BaseStyle b;
        b.id = ar.Word();
        // Ids must be unique, because the id lookups and the cycle check key on them.
        if (!ids.insert(b.id).second) Fail(ar, "l'identificativo di uno stile base è ripetuto");
        b.resourceId = ar.DWord();
        b.name = ar.Text();
        b.system = ar.Flag();
        BaseName base;
        // The style is read unresolved because this map's index is not complete yet. Its base name
        // is kept in baseNames at the same position.
        b.style = ReadStyleRecordImpl(ar, base);
        // A base style with a resource id gets a generated name that replaces the stored one:
        // resource id 12 becomes STYLE12.
        if (b.resourceId != 0) b.name = AsciiToText("STYLE" + std::to_string(b.resourceId));
        map.baseStyles.push_back(std::move(b));
        baseNames.push_back(std::move(base));
    }
    map.nextStyleId = ar.Word();
    uint16_t attributes = ar.Word();
    if (attributes > ar.Remaining() / 12) Fail(ar, "il numero degli attributi utente supera il file");
    std::vector<BaseName> attributeBases;
    for (uint16_t i = 0; i < attributes; ++i) {
        ar.Charge(sizeof(CGXStylesMap::UserAttributeInfo));
        CGXStylesMap::UserAttributeInfo u;
        u.id = ar.DWord();
        BaseName base;
        u.style = ReadStyleRecordImpl(ar, base);
        map.userAttributes.push_back(std::move(u));
        attributeBases.push_back(std::move(base));
    }
    // Base styles resolve within this map, once all of it is known.
    StyleIndex index;
    index.Build(map);
    for (size_t i = 0; i < map.baseStyles.size(); ++i) ApplyBase(map.baseStyles[i].style, &index, baseNames[i]);
    for (size_t i = 0; i < map.userAttributes.size(); ++i)
        ApplyBase(map.userAttributes[i].style, &index, attributeBases[i]);
    // Every chain of base styles must end: a loop would make the grid look up
    // inherited attributes forever.
    std::map<uint16_t, uint8_t> state;  // 1 on the current chain, 2 known to end
    // Each walk follows base links from one base style and marks ids on the current chain.
    // Reaching an id still on the chain means a loop. For example, A to B to A meets A again and
    // fails. A later walk from C to A stops at A, which is already known to end. A self-reference
    // fails at once, and an unknown base id ends the chain.
    for (const auto& b : map.baseStyles) {
        std::vector<uint16_t> chain;
        const CGXStylesMap::BaseStyle* p = &b;
        while (p && !state.count(p->id)) {
            state[p->id] = 1;
            chain.push_back(p->id);
            p = p->style.Has(style_bit::kBaseStyle) ? index.ById(p->style.baseStyle) : nullptr;
        }
        if (p && state[p->id] == 1) Fail(ar, "gli stili base formano un ciclo");
        for (uint16_t id : chain) state[id] = 2;
    }
    // Each standard slot gets the id of the base style whose resource id matches, or 0 when the
    // map has none.
    for (int i = 0; i < 3; ++i) {
        const auto* b = index.ByResource(grid_choice::kStandardStyleResIds[i]);
        map.standardStyleIds[i] = b ? b->id : 0;
    }
    return map;
}

// ---- Properties and print device ----------------------------------------------

void WritePropertiesRecord(ArchiveWriter& ar, const CGXProperties& p) {
    ar.Word(kPropertiesVersion);
    WriteDWordArray(ar, p.p1);
    // The text array is always written empty. The reader reads and discards whatever texts a file
    // holds.
    ar.Count(0);
    for (bool f : p.p2to6) ar.Flag(f);
    ar.Text(p.p7);
    ar.DWord(p.p8);
    // User properties are written as id, name and style reference, and the list ends with id 0.
    // That is why id 0 itself is skipped.
    for (const auto& [id, prop] : p.userProperties) {
        if (id == 0) continue;
        ar.DWord(id);
        ar.Text(prop.name);
        WriteStyleRef(ar, prop.style ? &*prop.style : nullptr);
    }
    ar.DWord(0);
    for (uint32_t v : p.p9to23) ar.DWord(v);
    ar.Word(p.p24);
    ar.Word(p.p25);
    WriteDWordArray(ar, p.p26);
    WriteDWordArray(ar, p.p27);
    WriteDataRecord(ar, p.p29);
    WriteDataRecord(ar, p.p30);
    // p28 is written last, after the data records, although the reader takes it only for version 2
    // and for version 4 onward.
    ar.DWord(p.p28);
}

CGXProperties ReadPropertiesRecord(ArchiveReader& ar, const ArchiveClass*) {
    uint16_t version = ar.Word();
    if (version > kPropertiesVersion) Fail(ar, "un record delle proprietà ha la versione " + std::to_string(version));
    CGXProperties p;
    p.p1 = ReadDWordArray(ar);
    uint64_t texts = ar.Count();
    if (texts > grid_choice::kMaxTextArray) Fail(ar, "un vettore di testi è troppo lungo");
    // Every text is assumed to take at least one byte, so the count is compared with Remaining
    // directly.
    if (texts > ar.Remaining()) Fail(ar, "il numero di un vettore di testi supera il file");
    for (uint64_t i = 0; i < texts; ++i) ar.Text();
    // p1 is padded with zeros, or cut, to exactly kPropertyColourCount entries, whatever the file
    // held.
    p.p1.resize(grid_choice::kPropertyColourCount, 0);
    for (bool& f : p.p2to6) f = ar.Flag();
    p.p7 = ar.Text();
    p.p8 = ar.DWord();
    for (;;) {
        uint32_t id = ar.DWord();
        if (id == 0) break;
        ar.Charge(kArchiveNodeCost + sizeof(CGXProperties::UserProperty));
        CGXProperties::UserProperty prop;
        prop.name = ar.Text();
        prop.style = ReadObject<CGXStyle>(ar, {&kStyleClass}, ReadStyleRecordResolved);
        // A repeated id keeps the last property read.
        p.userProperties[id] = std::move(prop);
    }
    for (uint32_t& v : p.p9to23) v = ar.DWord();
    p.p24 = ar.Word();
    p.p25 = ar.Word();
    // Version 3 has the two DWord arrays but not p28. Version 2 has p28 but not the arrays.
    // Versions 0 and 1 have neither.
    if (version >= 3) {
        p.p26 = ReadDWordArray(ar);
        p.p27 = ReadDWordArray(ar);
    }
    p.p29 = ReadDataRecord(ar);
    p.p30 = ReadDataRecord(ar);
    if (version == 2 || version >= 4) p.p28 = ar.DWord();
    return p;
}

void WritePrintDeviceRecord(ArchiveWriter& ar, const CGXPrintDevice& pd) {
    ar.Word(kPrintDeviceVersion);
    for (const auto* block : {&pd.block1, &pd.block2}) {
        // Each block is a DWord byte count followed by its bytes. The reader passes that count to
        // ReadByteBlock.
        ar.DWord(static_cast<uint32_t>(block->size()));
        for (uint8_t b : *block) ar.Byte(b);
    }
}

CGXPrintDevice ReadPrintDeviceRecord(ArchiveReader& ar, const ArchiveClass*) {
    uint16_t version = ar.Word();
    if (version > kPrintDeviceVersion)
        Fail(ar, "un record del dispositivo di stampa ha la versione " + std::to_string(version));
    CGXPrintDevice pd;
    pd.block1 = ReadByteBlock(ar, ar.DWord());
    pd.block2 = ReadByteBlock(ar, ar.DWord());
    return pd;
}

// ---- Pools ------------------------------------------------------------------

void WritePoolRef(ArchiveWriter& ar, const std::optional<CGXRangePool>& pool, bool span) {
    if (!pool) {
        // An absent pool is written as a null reference.
        ar.NullRef();
        return;
    }
    // The class chosen by span must match the one ReadPoolRef expects for the same slot.
    if (!ar.BeginObject(&*pool, span ? kSpanCellPoolClass : kDelayedRangePoolClass)) return;
    ar.Word(kPoolVersion);
    WriteRangeList(ar, pool->ranges);
}

CGXRangePool ReadPoolRecord(ArchiveReader& ar, const ArchiveClass*) {
    uint16_t version = ar.Word();
    if (version > kPoolVersion) Fail(ar, "un insieme di celle ha la versione " + std::to_string(version));
    CGXRangePool pool;
    pool.ranges = ReadRangeList(ar);
    return pool;
}

std::optional<CGXRangePool> ReadPoolRef(ArchiveReader& ar, bool span) {
    return ReadObject<CGXRangePool>(ar, {span ? &kSpanCellPoolClass : &kDelayedRangePoolClass}, ReadPoolRecord);
}

// ---- Parameter object ------------------------------------------------------------

void WriteGridParamRecord(ArchiveWriter& ar, const CGXGridParam& p) {
    const auto& g = p.g;
    const auto& w = p.w;
    const auto& d = p.d;
    ar.Word(kParamVersion);
    // Ten flags in a fixed order, with g[3] and g[2] appearing twice. The reader assigns them in
    // the same order, so the second copy of each wins.
    for (bool f : {g[1], g[2], g[3], g[4], g[5], g[6], g[3], g[2], g[7], g[8]}) ar.Flag(f);
    // These presence flags tell the reader which object references to expect. The objects
    // themselves follow in the order styles map, data, properties, print device.
    ar.Flag(p.m_pData != nullptr);
    ar.Flag(p.m_pPD != nullptr);
    ar.Flag(p.m_pProperties != nullptr);
    ar.Flag(p.m_pStylesMap != nullptr);
    for (bool f : {g[9], g[10], g[11], g[12]}) ar.Flag(f);
    for (int i : {1, 2, 3}) ar.Word(static_cast<uint16_t>(w[i]));
    ar.DWord(d[1]);
    ar.DWord(d[2]);
    ar.DWord(p.m_nDefaultColWidth);
    ar.DWord(p.m_nDefaultRowHeight);
    ar.Text(p.textSetting);
    for (int i : {4, 5, 6, 7, 8}) ar.Word(static_cast<uint16_t>(w[i]));
    ar.DWord(d[3]);
    ar.DWord(d[4]);
    // The styles map is the context while the map, data and properties are written, so their
    // styles name base styles of this map. The print device is written with no context, and the
    // caller's context is restored afterwards.
    const CGXStylesMap* saved = ar.context;
    ar.context = p.m_pStylesMap.get();
    if (p.m_pStylesMap && ar.BeginObject(p.m_pStylesMap.get(), kStylesMapClass))
        WriteStylesMapRecord(ar, *p.m_pStylesMap);
    if (p.m_pData) WriteDataRef(ar, p.m_pData.get());
    if (p.m_pProperties && ar.BeginObject(p.m_pProperties.get(), kPropertiesClass))
        WritePropertiesRecord(ar, *p.m_pProperties);
    ar.context = nullptr;
    if (p.m_pPD && ar.BeginObject(p.m_pPD.get(), kPrintDeviceClass)) WritePrintDeviceRecord(ar, *p.m_pPD);
    ar.context = saved;
    WriteRangeList(ar, p.m_SelRects);
    WriteRangeList(ar, p.m_CoveredCells);
    WriteDWordMap(ar, p.m_RowHeights);
    WriteDWordMap(ar, p.m_ColWidths);
    WriteByteArray(ar, p.bytes1);
    WriteByteArray(ar, p.bytes2);
    ar.Flag(g[13]);
    ar.Flag(g[14]);
    ar.Flag(g[15]);
    for (int i : {5, 6, 7}) ar.DWord(d[i]);
    ar.Word(static_cast<uint16_t>(w[9]));
    ar.Flag(g[16]);
    ar.Word(static_cast<uint16_t>(w[10]));
    ar.DWord(d[8]);
    for (int i : {17, 18, 19, 20, 21}) ar.Flag(g[i]);
    ar.Word(p.m_nFloatCellsMode);
    // The order and span choice of these pools must match the version-6 block of
    // ReadGridParamRecord.
    WritePoolRef(ar, p.delayedPoolA, false);
    WritePoolRef(ar, p.spanPoolA, true);
    ar.Word(p.m_nMergeCellsMode);
    WritePoolRef(ar, p.delayedPoolB, false);
    WritePoolRef(ar, p.spanPoolB1, true);
    WritePoolRef(ar, p.spanPoolB2, true);
    ar.Word(static_cast<uint16_t>(w[11]));
    for (int i : {22, 23, 24}) ar.Flag(g[i]);
    ar.Word(static_cast<uint16_t>(w[12]));
    ar.Flag(g[25]);
    ar.Flag(g[26]);
    ar.DWord(d[9]);
    ar.DWord(d[10]);
}

// Reads the parameter record into `p`, which holds a new object's defaults;
// items of versions newer than the record keep them.
void ReadGridParamRecord(ArchiveReader& ar, CGXGridParam& p) {
    auto& g = p.g;
    auto& w = p.w;
    auto& d = p.d;
    uint16_t version = ar.Word();
    if (version > kParamVersion) Fail(ar, "il record dei parametri ha la versione " + std::to_string(version));
    // The flags are read in the writer's order, so g[3] and g[2] end up with their second values.
    for (int i : {1, 2, 3, 4, 5, 6, 3, 2, 7, 8}) g[i] = ar.Flag();
    bool ownsData = ar.Flag();
    bool ownsPD = ar.Flag();
    bool ownsProperties = ar.Flag();
    bool ownsStylesMap = ar.Flag();
    for (int i : {9, 10, 11, 12}) g[i] = ar.Flag();
    for (int i : {1, 2, 3}) w[i] = ar.Word();
    d[1] = ar.DWord();
    d[2] = ar.DWord();
    p.m_nDefaultColWidth = ar.DWord();
    p.m_nDefaultRowHeight = ar.DWord();
    p.textSetting = ar.Text();
    w[4] = ar.Word();
    w[5] = ar.Word();
    // These two are read as signed 16-bit values, so 0xFFFF becomes -1. The other Words stay
    // unsigned.
    w[6] = static_cast<int16_t>(ar.Word());
    w[7] = static_cast<int16_t>(ar.Word());
    w[8] = ar.Word();
    d[3] = ar.DWord();
    d[4] = ar.DWord();
    // The context is cleared so the map's styles do not resolve against an earlier map.
    // ReadStylesMapRecord resolves them itself.
    ar.context = nullptr;
    if (ownsStylesMap) {
        auto map = ReadObject<CGXStylesMap, false>(ar, {&kStylesMapClass}, ReadStylesMapRecord);
        if (map) p.m_pStylesMap = std::make_unique<CGXStylesMap>(std::move(*map));
        // Data and property styles read next resolve their base styles against this map. The
        // context stays null if the map reference was null.
        ar.context = p.m_pStylesMap.get();
    }
    if (ownsData) {
        auto data = ReadObject<CGXData, false>(ar, {&kDataClass}, ReadDataRecord);
        if (data) p.m_pData = std::make_unique<CGXData>(std::move(*data));
    }
    if (ownsProperties) {
        auto props = ReadObject<CGXProperties, false>(ar, {&kPropertiesClass}, ReadPropertiesRecord);
        if (props) p.m_pProperties = std::make_unique<CGXProperties>(std::move(*props));
    }
    // The print device is read with no context, as the writer wrote it.
    ar.context = nullptr;
    if (ownsPD) {
        auto pd = ReadObject<CGXPrintDevice, false>(ar, {&kPrintDeviceClass}, ReadPrintDeviceRecord);
        if (pd) p.m_pPD = std::make_unique<CGXPrintDevice>(std::move(*pd));
    }
    p.m_SelRects = ReadRangeList(ar);
    p.m_CoveredCells = ReadRangeList(ar);
    p.m_RowHeights = ReadDWordMap(ar);
    p.m_ColWidths = ReadDWordMap(ar);
    p.bytes1 = ReadByteArray(ar);
    p.bytes2 = ReadByteArray(ar);
    // For example, a version-5 record reads items up to d[8] and stops there, leaving the pools
    // and everything after them unread.
    if (version >= 2) g[13] = ar.Flag();
    if (version >= 3) {
        g[14] = ar.Flag();
        g[15] = ar.Flag();
        for (int i : {5, 6, 7}) d[i] = ar.DWord();
    }
    if (version >= 4) w[9] = ar.Word();
    if (version >= 5) {
        g[16] = ar.Flag();
        w[10] = ar.Word();
        d[8] = ar.DWord();
    }
    if (version >= 6) {
        for (int i : {17, 18, 19, 20, 21}) g[i] = ar.Flag();
        p.m_nFloatCellsMode = ar.Word();
        p.delayedPoolA = ReadPoolRef(ar, false);
        p.spanPoolA = ReadPoolRef(ar, true);
        p.m_nMergeCellsMode = ar.Word();
        p.delayedPoolB = ReadPoolRef(ar, false);
        p.spanPoolB1 = ReadPoolRef(ar, true);
        p.spanPoolB2 = ReadPoolRef(ar, true);
    }
    if (version >= 7) w[11] = ar.Word();
    if (version >= 8)
        for (int i : {22, 23, 24}) g[i] = ar.Flag();
    if (version >= 9) w[12] = ar.Word();
    if (version >= 10) g[25] = ar.Flag();
    if (version >= 11) {
        g[26] = ar.Flag();
        d[9] = ar.DWord();
        d[10] = ar.DWord();
    }
}

}  // namespace

// ---- Public object references -------------------------------------------------

std::u16string PenText(const CGXPen& pen) {
    // Six numbers separated by single spaces: style, width, then the colour bytes from low to
    // high, which ParsePen reads back. For example, style 0, width 1 and colour 0x00FF0000 give "0
    // 1 0 0 255 0". Ninety-six chars hold the longest possible output.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%lu %ld %d %d %d %d", static_cast<unsigned long>(pen.style),
                  static_cast<long>(pen.width), static_cast<int>(pen.colour & 0xFF),
                  static_cast<int>((pen.colour >> 8) & 0xFF), static_cast<int>((pen.colour >> 16) & 0xFF),
                  static_cast<int>(pen.colour >> 24));
    return AsciiToText(buffer);
}

void WriteStyleRecord(ArchiveWriter& ar, const CGXStyle& style) { WriteStyleRecordImpl(ar, style); }

// The base style is resolved against the reader's current context.
CGXStyle ReadStyleRecord(ArchiveReader& ar) { return ReadStyleRecordResolved(ar); }

void WriteStyleRef(ArchiveWriter& ar, const CGXStyle* style) {
    if (ar.BeginObject(style, kStyleClass)) WriteStyleRecordImpl(ar, *style);
}

void WriteFontRef(ArchiveWriter& ar, const CGXFont* font) {
    if (ar.BeginObject(font, kFontClass)) WriteFontRecord(ar, *font);
}

void WriteDataRef(ArchiveWriter& ar, const CGXData* data) {
    if (ar.BeginObject(data, kDataClass)) WriteDataRecord(ar, *data);
}

void WriteGridParamRef(ArchiveWriter& ar, const CGXGridParam* param) {
    if (ar.BeginObject(param, kGridParamClass)) WriteGridParamRecord(ar, *param);
}

std::optional<CGXStyle> ReadStyleRef(ArchiveReader& ar) {
    return ReadObject<CGXStyle>(ar, {&kStyleClass}, ReadStyleRecordResolved);
}

std::optional<CGXFont> ReadFontRef(ArchiveReader& ar) { return ReadObject<CGXFont>(ar, {&kFontClass}, ReadFontRecord); }

std::optional<CGXData> ReadDataRef(ArchiveReader& ar) { return ReadObject<CGXData>(ar, {&kDataClass}, ReadDataRecord); }

std::unique_ptr<CGXGridParam> ReadGridParamRef(ArchiveReader& ar) {
    ArchiveRef ref = ReadRef(ar, {&kGridParamClass});
    if (ref.what == ArchiveRef::Null) return nullptr;
    // A back reference is refused; the parameter object is read exactly once, as the root.
    if (ref.what == ArchiveRef::Back) Fail(ar, "un oggetto parametri non si può condividere");
    // Memory is charged before allocation, as for the other records.
    ar.Charge(sizeof(CGXGridParam));
    auto param = std::make_unique<CGXGridParam>();
    ReadGridParamRecord(ar, *param);
    ar.entries()[ref.number - 1].complete = true;  // no snapshot: never shared
    return param;
}

// ---- Documents --------------------------------------------------------------------

std::vector<uint8_t> WriteDocument(const CGXGridParam* param) {
    ArchiveWriter ar;
    WriteGridParamRef(ar, param);
    return ar.Take();
}

std::vector<uint8_t> WriteDocument(const CGXGridParam& param) { return WriteDocument(&param); }

std::unique_ptr<CGXGridParam> ReadDocument(std::span<const uint8_t> bytes, std::string& error) {
    // error is cleared first, so a success leaves it empty.
    error.clear();
    try {
        ArchiveReader ar(bytes);
        std::unique_ptr<CGXGridParam> param = ReadGridParamRef(ar);
        // A document is its grid: a file whose root is the null reference has
        // nothing to show.
        if (!param) Fail(ar, "il documento non contiene una griglia");
        return param;
    } catch (const ArchiveError& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        error = "memoria insufficiente per leggere il documento";
    } catch (const std::exception& e) {
        error = "il documento non si può leggere (errore interno)";
    }
    return nullptr;
}

// out is replaced only on success; on failure it keeps what it held.
bool ReadDocument(const std::vector<uint8_t>& bytes, std::unique_ptr<CGXGridParam>& out, std::string& error) {
    std::unique_ptr<CGXGridParam> param = ReadDocument(std::span<const uint8_t>(bytes), error);
    if (!param) return false;
    out = std::move(param);
    return true;
}

// The whole document is serialized in memory before the file is opened, so an exception during
// serialization leaves an existing file as it was. Opening with trunc then replaces its contents.
bool SaveDocumentFile(const std::string& path, const CGXGridParam* param, std::string& error) {
    error.clear();
    std::vector<uint8_t> bytes;
    try {
        bytes = WriteDocument(param);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "impossibile creare \"" + path + "\"";
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // close flushes the stream, so this check also catches a failure of the final write.
    if (!file) {
        error = "impossibile scrivere \"" + path + "\"";
        return false;
    }
    return true;
}

// Both file errors and parse errors come back in error, with a null result.
std::unique_ptr<CGXGridParam> LoadDocumentFile(const std::string& path, std::string& error) {
    error.clear();
    // Only a regular file is read, within the bound, and a FIFO is not
    // waited for.
    std::string bytes;
    // The size bound is the decoder's own kMaxDecodedBytes, so a file bigger than the decoder
    // would accept is refused before any parsing.
    switch (platform::ReadRegularFile(path.c_str(), static_cast<std::size_t>(grid_choice::kMaxDecodedBytes), bytes)) {
    case platform::FileReadResult::kRead: break;
    case platform::FileReadResult::kCannotOpen: error = "impossibile aprire \"" + path + "\""; return nullptr;
    case platform::FileReadResult::kNotRegular:
    case platform::FileReadResult::kTooLarge: error = "\"" + path + "\" non è un documento leggibile"; return nullptr;
    case platform::FileReadResult::kReadError: error = "impossibile leggere \"" + path + "\""; return nullptr;
    }
    return ReadDocument(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
}

}  // namespace gridkit

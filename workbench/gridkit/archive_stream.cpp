/*
 * Encodes and decodes the archive stream's byte form: little-endian integers, length-prefixed
 * texts, counts, and object references with their class records. The writer appends to out_ and
 * numbers each new class record and each new object from one counter, so writing the same object
 * under the same class name again yields its number instead of a second record. The reader walks
 * data_ by pos_, checks each read against the bytes left, charges decoded text against a memory
 * budget, and keeps an entries list numbered the same way, against which ReadRef resolves every
 * tag and checks the expected classes.
 */
#include "archive_stream.h"

#include <algorithm>

#include "platform/codepage.h"

namespace gridkit {

namespace {

// Longest class name the reader accepts; a longer name is refused before its bytes are read.
constexpr size_t kMaxClassName = 63;

}  // namespace

// ---- ArchiveStreamWriter ---------------------------------------------------------

void ArchiveStreamWriter::Word(uint16_t v) {
    // Low byte first: Word(0x1234) appends 0x34 then 0x12; DWord and QWord stack words and dwords
    // the same way.
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
}

void ArchiveStreamWriter::DWord(uint32_t v) {
    Word(static_cast<uint16_t>(v));
    Word(static_cast<uint16_t>(v >> 16));
}

void ArchiveStreamWriter::QWord(uint64_t v) {
    DWord(static_cast<uint32_t>(v));
    DWord(static_cast<uint32_t>(v >> 32));
}

// Each all-ones marker means that a wider field follows: 200 is C8; 300 is FF, 2C 01; 70000 is FF,
// FF FF, 70 11 01 00.
void ArchiveStreamWriter::TextLength(uint64_t length) {
    if (length < 0xFF) {
        Byte(static_cast<uint8_t>(length));
        return;
    }
    Byte(0xFF);
    // A word of 0xFFFE is kept free because the reader takes it as the 16-bit text mark, so
    // lengths from 0xFFFE upward go on to the dword.
    if (length < 0xFFFE) {
        Word(static_cast<uint16_t>(length));
        return;
    }
    Word(0xFFFF);
    if (length < 0xFFFFFFFFu) {
        DWord(static_cast<uint32_t>(length));
        return;
    }
    DWord(0xFFFFFFFFu);
    QWord(length);
}

// Texts are always written wide: the mark FF, FE FF, then the length and UTF-16LE units, so "ab"
// becomes FF FE FF 02 61 00 62 00.
void ArchiveStreamWriter::Text(std::u16string_view text) {
    Byte(0xFF);
    Word(0xFFFE);
    TextLength(text.size());
    for (char16_t c : text) Word(static_cast<uint16_t>(c));
}

// Like TextLength, but the first field is a word, so counts below 0xFFFF take two bytes.
void ArchiveStreamWriter::Count(uint64_t count) {
    if (count < 0xFFFF) {
        Word(static_cast<uint16_t>(count));
        return;
    }
    Word(0xFFFF);
    if (count < 0xFFFFFFFFu) {
        DWord(static_cast<uint32_t>(count));
        return;
    }
    DWord(0xFFFFFFFFu);
    QWord(count);
}

// Numbers below 0x7FFF fit in one word with bit 15 marking a class; larger ones write 0x7FFF and a
// dword with bit 31 as the mark. Class 5 gives 0x8005; object 40000 gives 7FFF then 40 9C 00 00.
void ArchiveStreamWriter::WriteIndex(uint32_t number, bool isClass) {
    if (number < 0x7FFF) {
        Word(static_cast<uint16_t>(isClass ? (0x8000u | number) : number));
    } else {
        Word(0x7FFF);
        DWord(isClass ? (0x80000000u | number) : number);
    }
}

// Returns true only when the caller must write the object's record next. A first class gets a
// number before its object, so the first object of a new class gets 2 and its class 1.
bool ArchiveStreamWriter::BeginObject(const void* object, const ArchiveClass& cls) {
    if (object == nullptr) {
        NullRef();
        return false;
    }
    // A new class and its object take two numbers, which keeps every number below bit 31, the
    // class mark of the long form.
    if (next_ >= 0x7FFFFFFEu) throw ArchiveError("troppi oggetti da scrivere");
    std::string name(cls.name);
    auto known = objects_.find({object, name});
    if (known != objects_.end()) {
        WriteIndex(known->second, false);
        return false;
    }
    auto number = classes_.find(name);
    if (number == classes_.end()) {
        Word(0xFFFF);
        Word(cls.schema);
        Word(static_cast<uint16_t>(name.size()));
        out_.insert(out_.end(), name.begin(), name.end());
        classes_.emplace(name, next_++);
    } else {
        WriteIndex(number->second, true);
    }
    objects_.emplace(std::make_pair(object, std::move(name)), next_++);
    return true;
}

// ---- ArchiveStreamReader ---------------------------------------------------------

ArchiveStreamReader::ArchiveStreamReader(std::span<const uint8_t> bytes, std::span<const ArchiveClass* const> classes,
                                         ArchiveLimits limits)
    : data_(bytes), classes_(classes), limits_(limits) {}

// Every reader failure passes here, so each message carries the offset at which the file broke.
[[noreturn]] void Fail(const ArchiveStreamReader& ar, const std::string& what) {
    throw ArchiveError("documento danneggiato al byte " + std::to_string(ar.Offset()) + ": " + what);
}

const ArchiveClass* ArchiveStreamReader::FindClass(std::string_view name) const {
    for (const ArchiveClass* c : classes_)
        if (c->name == name) return c;
    return nullptr;
}

void ArchiveStreamReader::Need(uint64_t n, const char* what) const {
    if (n > Remaining()) Fail(*this, std::string("il file termina a metà di ") + what);
}

// Compares against the budget left instead of adding first, so a huge `bytes` cannot overflow; the
// min keeps the subtraction from wrapping once charged_ reaches the limit.
void ArchiveStreamReader::Charge(uint64_t bytes) {
    if (bytes > limits_.maxDecodedBytes - std::min(charged_, limits_.maxDecodedBytes))
        Fail(*this, "il documento è troppo grande");
    charged_ += bytes;
}

uint8_t ArchiveStreamReader::Byte() {
    Need(1, "un valore");
    return data_[pos_++];
}

uint16_t ArchiveStreamReader::Word() {
    Need(2, "un valore");
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t ArchiveStreamReader::DWord() {
    uint32_t lo = Word();
    uint32_t hi = Word();
    return lo | (hi << 16);
}

uint64_t ArchiveStreamReader::QWord() {
    uint64_t lo = DWord();
    uint64_t hi = DWord();
    return lo | (hi << 32);
}

void ArchiveStreamReader::Bytes(uint8_t* dest, size_t n) {
    Need(n, "un blocco di byte");
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(pos_), n, dest);
    pos_ += n;
}

// Reads the rest of a wide text's length after the mark; a second 0xFFFE here is refused.
uint64_t ArchiveStreamReader::ReadTextLength(uint8_t first) {
    if (first < 0xFF) return first;
    uint16_t w = Word();
    if (w < 0xFFFE) return w;
    if (w == 0xFFFE) Fail(*this, "un testo porta due volte il segno dei caratteri a 16 bit");
    uint32_t dw = DWord();
    if (dw < 0xFFFFFFFFu) return dw;
    return QWord();
}

// Narrow texts are CP-1252 bytes converted to UTF-16; a word of 0xFFFE after FF switches to 16-bit
// units.
std::u16string ArchiveStreamReader::Text() {
    bool wide = false;
    uint64_t length = 0;
    uint8_t first = Byte();
    if (first < 0xFF) {
        length = first;
    } else {
        uint16_t w = Word();
        if (w == 0xFFFE) {
            wide = true;
            length = ReadTextLength(Byte());
        } else if (w < 0xFFFE) {
            length = w;
        } else {
            uint32_t dw = DWord();
            length = dw < 0xFFFFFFFFu ? dw : QWord();
        }
    }
    // The length is checked before Need and Charge, so an oversized prefix fails with its own
    // message.
    if (length > limits_.maxTextLength)
        Fail(*this, "un testo di " + std::to_string(length) + " caratteri è troppo lungo");
    uint64_t bytes = length * (wide ? 2 : 1);
    Need(bytes, "un testo");
    // Charged as two bytes per unit either way, since both forms decode to UTF-16.
    Charge(length * 2);
    const uint8_t* p = data_.data() + pos_;
    pos_ += bytes;
    if (!wide) return platform::Cp1252ToUtf16(std::string_view(reinterpret_cast<const char*>(p), length));
    std::u16string text(length, u'\0');
    for (uint64_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    return text;
}

uint64_t ArchiveStreamReader::Count() {
    uint16_t w = Word();
    if (w < 0xFFFF) return w;
    uint32_t dw = DWord();
    if (dw < 0xFFFFFFFFu) return dw;
    return QWord();
}

// ---- Object references ----------------------------------------------------------

namespace {

std::string ClassList(ArchiveClassList classes) {
    std::string s;
    for (const ArchiveClass* c : classes) {
        if (!s.empty()) s += " o ";
        s += c->name;
    }
    return s;
}

bool Accepts(ArchiveClassList classes, const ArchiveClass* c) {
    return std::find(classes.begin(), classes.end(), c) != classes.end();
}

// Numbers are 1-based positions in entries; the appended object entry takes the new size, matching
// the writer's counter.
ArchiveRef NewObjectOfClass(ArchiveStreamReader& ar, uint64_t classNumber, ArchiveClassList expected) {
    auto& entries = ar.entries();
    if (classNumber == 0 || classNumber > entries.size())
        Fail(ar, "un riferimento di classe punta oltre le classi lette");
    if (!entries[classNumber - 1].isClass) Fail(ar, "un riferimento di classe punta a un oggetto");
    const ArchiveClass* cls = entries[classNumber - 1].cls;
    if (!Accepts(expected, cls))
        Fail(ar, "trovato " + std::string(cls->name) + " dove era atteso " + ClassList(expected));
    ArchiveStreamReader::Entry obj;
    obj.cls = cls;
    entries.push_back(obj);
    return {ArchiveRef::New, cls, static_cast<uint32_t>(entries.size())};
}

// Besides range and class, a back-reference must point to an object whose record has finished and
// which was kept for sharing.
ArchiveRef BackReference(ArchiveStreamReader& ar, uint64_t number, ArchiveClassList expected) {
    auto& entries = ar.entries();
    if (number == 0 || number > entries.size()) Fail(ar, "un rimando punta oltre gli oggetti letti");
    const auto& e = entries[number - 1];
    if (e.isClass) Fail(ar, "un rimando punta a un record di classe");
    if (!Accepts(expected, e.cls))
        Fail(ar, "un rimando a " + std::string(e.cls->name) + " dove era atteso " + ClassList(expected));
    if (!e.complete) Fail(ar, "un rimando punta a un oggetto ancora in lettura");
    if (!e.object) Fail(ar, "un rimando punta a un oggetto che non si può condividere");
    return {ArchiveRef::Back, e.cls, static_cast<uint32_t>(number)};
}

}  // namespace

// Tag 0 is the null reference, 0xFFFF a new class record, 0x7FFF the dword form, and otherwise bit
// 15 separates a class number from an object number.
ArchiveRef ReadRef(ArchiveStreamReader& ar, ArchiveClassList expected) {
    uint16_t tag = ar.Word();
    if (tag == 0) return {};
    if (tag == 0xFFFF) {
        uint16_t schema = ar.Word();
        uint16_t length = ar.Word();
        if (length > kMaxClassName) Fail(ar, "un nome di classe è troppo lungo");
        ar.Need(length, "un nome di classe");
        std::string name(length, '\0');
        ar.Bytes(reinterpret_cast<uint8_t*>(name.data()), length);
        for (char& c : name)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
        const ArchiveClass* info = ar.FindClass(name);
        if (!info) Fail(ar, "classe sconosciuta \"" + name + "\"");
        if (schema != info->schema)
            Fail(ar, "la classe " + name + " ha lo schema " + std::to_string(schema) + ", atteso " +
                         std::to_string(info->schema));
        if (!Accepts(expected, info)) Fail(ar, "trovato " + name + " dove era atteso " + ClassList(expected));
        ArchiveStreamReader::Entry cls;
        cls.isClass = true;
        cls.cls = info;
        ar.entries().push_back(cls);
        return NewObjectOfClass(ar, ar.entries().size(), expected);
    }
    if (tag == 0x7FFF) {
        uint32_t index = ar.DWord();
        if (index & 0x80000000u) return NewObjectOfClass(ar, index & 0x7FFFFFFFu, expected);
        return BackReference(ar, index, expected);
    }
    if (tag & 0x8000) return NewObjectOfClass(ar, tag & 0x7FFFu, expected);
    return BackReference(ar, tag, expected);
}

}  // namespace gridkit

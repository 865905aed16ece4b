// The grid kit's archive stream: the byte form of an archive, with no
// knowledge of what its records hold.  The records (archive.h) are written
// and read through it.
//
// The form, every integer little-endian:
//   Byte, Word, DWord, QWord  1, 2, 4 and 8 bytes.
//   Flag    one byte: 1 or 0 as written; any byte other than 0 reads as true.
//   Count   a Word below 0xFFFF; else the Word 0xFFFF and a DWord below
//           0xFFFFFFFF; else also that DWord 0xFFFFFFFF and a QWord.
//   Text    as written: the byte 0xFF, the Word 0xFFFE (the mark of 16-bit
//           characters), the length in characters (a Byte below 0xFF; else
//           the Byte 0xFF and a Word below 0xFFFE; else also that Word 0xFFFF
//           and a DWord below 0xFFFFFFFF; else also that DWord 0xFFFFFFFF and
//           a QWord), then the characters as Words.  A text without the mark
//           holds Windows-1252 bytes, its length given as a Byte below 0xFF,
//           or 0xFF and a Word below 0xFFFE, or 0xFF 0xFFFF and a DWord below
//           0xFFFFFFFF, or 0xFF 0xFFFF 0xFFFFFFFF and a QWord.
//   Object references  class records and objects are numbered from 1 in the
//           order they first appear, in one sequence.  A reference is a Word:
//             0           the null reference;
//             0xFFFF      a new class: the Word schema, the Word length of the
//                         name, the name in ASCII; a new object of that class;
//             0x8000 | n  a new object of class n (n below 0x7FFF);
//             n           object n again, a back-reference (n below 0x7FFF);
//             0x7FFF      a DWord follows for the numbers from 0x7FFF on, with
//                         bit 31 set for a class (a new object of it) and clear
//                         for an object (a back-reference).
//           The record of a new object follows its reference.
//
// The reader never trusts the bytes: it stops with ArchiveError and the
// offset where the file is broken (past its end, a text or the decoded
// memory beyond its limit, a class it does not hold or does not expect, a
// class of another schema, a reference to nothing, to a class, to an object
// still being read or to one that cannot be shared).  Its messages are in
// the workbench's language (Italian).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gridkit {

// A broken file: the reader stops with this.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A class that an archive can hold: its name and schema number as written.
// The records name each class by one such description; the reader knows a
// class by its address.
struct ArchiveClass {
    std::string_view name;
    uint16_t schema;
};

// The classes that a reference may name at one place of a file.
using ArchiveClassList = std::initializer_list<const ArchiveClass*>;

// Rough memory of one map node or object beyond its members, as the reader
// charges it.
inline constexpr uint64_t kArchiveNodeCost = 64;

class ArchiveStreamWriter {
public:
    void Byte(uint8_t v) { out_.push_back(v); }
    void Word(uint16_t v);
    void DWord(uint32_t v);
    void QWord(uint64_t v);
    void Flag(bool v) { Byte(v ? 1 : 0); }
    // A UTF-16 text: mark, length, characters.
    void Text(std::u16string_view text);
    // The length part of a text (after the mark).
    void TextLength(uint64_t length);
    void Count(uint64_t count);

    void NullRef() { Word(0); }
    // Writes a reference to `object` of class `cls` (the null reference for
    // nullptr).  Returns true when the object is new and its record must
    // follow; false for nullptr and when only its number was written (a
    // back-reference).  Throws ArchiveError when the numbers run out.
    bool BeginObject(const void* object, const ArchiveClass& cls);

    const std::vector<uint8_t>& Bytes() const { return out_; }
    std::vector<uint8_t> Take() { return std::move(out_); }

private:
    void WriteIndex(uint32_t number, bool isClass);
    std::vector<uint8_t> out_;
    uint32_t next_ = 1;
    std::map<std::string, uint32_t, std::less<>> classes_;
    std::map<std::pair<const void*, std::string>, uint32_t> objects_;
};

// What a reader may take from one file.
struct ArchiveLimits {
    uint64_t maxTextLength;    // characters of one text
    uint64_t maxDecodedBytes;  // memory of everything decoded, as charged
};

class ArchiveStreamReader {
public:
    // Reads `bytes`, which must outlive the reader; `classes` are the classes
    // the file may hold (kept by address, so they must outlive it too).
    ArchiveStreamReader(std::span<const uint8_t> bytes, std::span<const ArchiveClass* const> classes,
                        ArchiveLimits limits);
    ArchiveStreamReader(const ArchiveStreamReader&) = delete;
    ArchiveStreamReader& operator=(const ArchiveStreamReader&) = delete;

    uint8_t Byte();
    uint16_t Word();
    uint32_t DWord();
    uint64_t QWord();
    bool Flag() { return Byte() != 0; }
    // A text with or without the UTF-16 mark (without: Windows-1252 bytes).
    std::u16string Text();
    uint64_t Count();
    void Bytes(uint8_t* dest, size_t n);

    size_t Offset() const { return pos_; }
    size_t Remaining() const { return data_.size() - pos_; }
    // Throws when fewer than `n` bytes are left.
    void Need(uint64_t n, const char* what) const;
    // Accounts for decoded memory; throws past the limit.
    void Charge(uint64_t bytes);
    uint64_t Charged() const { return charged_; }

    // The class of that name among those the file may hold, or nullptr.
    const ArchiveClass* FindClass(std::string_view name) const;

    // One numbered class record or object read so far.
    struct Entry {
        bool isClass = false;
        const ArchiveClass* cls = nullptr;
        bool complete = false;
        std::shared_ptr<const void> object;  // a snapshot, copied on back-reference
        uint64_t cost = 0;
    };
    std::vector<Entry>& entries() { return entries_; }  // entry n-1 is number n

private:
    uint64_t ReadTextLength(uint8_t first);
    std::span<const uint8_t> data_;
    std::span<const ArchiveClass* const> classes_;
    ArchiveLimits limits_;
    size_t pos_ = 0;
    uint64_t charged_ = 0;
    std::vector<Entry> entries_;
};

// Stops the reading: throws ArchiveError with the reader's offset and `what`.
[[noreturn]] void Fail(const ArchiveStreamReader& ar, const std::string& what);

// One reference as read.
struct ArchiveRef {
    enum What { Null, New, Back };
    What what = Null;
    const ArchiveClass* cls = nullptr;  // New and Back: the object's class
    uint32_t number = 0;                // New and Back: the object's number
};

// Reads one reference to an object of one of the `expected` classes; a new
// object is entered as not yet complete.
ArchiveRef ReadRef(ArchiveStreamReader& ar, ArchiveClassList expected);

// Reads one reference to an object of type T.  `read(ar, cls)` reads the
// record of a new object of class `cls`.  A back-reference yields a copy of
// the object read before, so no object ever has two owners.  Objects that a
// file holds only once (kShareable false) keep no copy and cannot be
// referred to again.
template <class T, bool kShareable = true, class Reader, class ReadFn>
std::optional<T> ReadObject(Reader& ar, ArchiveClassList expected, ReadFn&& read) {
    ArchiveRef ref = ReadRef(ar, expected);
    if (ref.what == ArchiveRef::Null) return std::nullopt;
    if (ref.what == ArchiveRef::Back) {
        const auto& e = ar.entries()[ref.number - 1];
        ar.Charge(e.cost);
        return *static_cast<const T*>(e.object.get());
    }
    uint64_t before = ar.Charged();
    ar.Charge(sizeof(T) + kArchiveNodeCost);
    T value = read(ar, ref.cls);
    auto& e = ar.entries()[ref.number - 1];
    e.complete = true;
    if constexpr (kShareable) {
        e.cost = ar.Charged() - before;
        ar.Charge(e.cost);
        e.object = std::make_shared<const T>(value);
    }
    return value;
}

}  // namespace gridkit

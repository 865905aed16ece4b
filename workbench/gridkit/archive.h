// The grid kit's archive: the workbench's document file.
//
// A document file is exactly one object reference to a CGXGridParam.
// Writing:  std::vector<uint8_t> bytes = gridkit::WriteDocument(param);
// Reading:  std::string error;
//           std::unique_ptr<CGXGridParam> p = gridkit::ReadDocument(bytes, error);
//           if (p) { /* swap it in */ } else { /* show error, keep the old */ }
// The reader always builds a fresh object and hands it over only when the
// whole file was read; a broken file gives nullptr and a message.  The
// messages are in the workbench's language (Italian): the workbench shows
// them as they are.  A file whose root is the null reference holds no grid
// and is refused too.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grid_param.h"

namespace gridkit {

// ---- Documents -------------------------------------------------------------

// The bytes of a document holding `param` (nullptr writes the null reference).
std::vector<uint8_t> WriteDocument(const CGXGridParam* param);
std::vector<uint8_t> WriteDocument(const CGXGridParam& param);

// Reads a document.  nullptr and a message in `error` when the file is
// broken; `error` is cleared on success.
std::unique_ptr<CGXGridParam> ReadDocument(std::span<const uint8_t> bytes,
                                           std::string& error);
// Same; `out` is replaced only on success.
bool ReadDocument(const std::vector<uint8_t>& bytes,
                  std::unique_ptr<CGXGridParam>& out, std::string& error);

// File helpers.  Load reads only a regular file (platform::ReadRegularFile,
// never waiting on a FIFO) and returns nullptr and a message when the file
// cannot be read, is no regular file, is too large or is broken.
bool SaveDocumentFile(const std::string& path, const CGXGridParam* param,
                      std::string& error);
std::unique_ptr<CGXGridParam> LoadDocumentFile(const std::string& path,
                                               std::string& error);

// ---- Archive primitives (used by the records and by the tests) -------------

// A broken file: the reader stops with this.
class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ArchiveWriter {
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
  // Writes a reference to `object` of class `className`.  Returns true when
  // the object is new and its record must follow; false when only its
  // number was written (a back-reference).
  bool BeginObject(const void* object, std::string_view className,
                   uint16_t schema);

  // The styles map that styles written now name their base styles in.
  const CGXStylesMap* context = nullptr;

  const std::vector<uint8_t>& Bytes() const { return out_; }
  std::vector<uint8_t> Take() { return std::move(out_); }

  // The base style `id` of the context styles map, or nullptr.
  const CGXStylesMap::BaseStyle* ContextBaseStyle(uint16_t id);

 private:
  void WriteIndex(uint32_t number, bool isClass);
  const CGXStylesMap* indexed_ = nullptr;
  size_t indexedCount_ = 0;
  std::map<uint16_t, const CGXStylesMap::BaseStyle*> contextIds_;
  std::vector<uint8_t> out_;
  uint32_t next_ = 1;
  std::map<std::string, uint32_t, std::less<>> classes_;
  std::map<std::pair<const void*, std::string>, uint32_t> objects_;
};

class ArchiveReader {
 public:
  explicit ArchiveReader(std::span<const uint8_t> bytes);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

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

  // The styles map that styles read now resolve their base styles in.
  const CGXStylesMap* context = nullptr;

  struct Objects;  // numbered class records and objects read so far
  Objects& objects() { return *objects_; }

 private:
  uint64_t ReadTextLength(uint8_t first);
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  uint64_t charged_ = 0;
  std::unique_ptr<Objects> objects_;
};

// ---- Object references and records ----------------------------------------

// Each Write*Ref writes a reference (null for nullptr) and, for a new
// object, its record.  Each Read*Ref reads one reference of that kind:
// std::nullopt for the null reference; a back-reference gives a copy of the
// object read before.
void WriteStyleRef(ArchiveWriter& ar, const CGXStyle* style);
void WriteFontRef(ArchiveWriter& ar, const CGXFont* font);
void WriteDataRef(ArchiveWriter& ar, const CGXData* data);
void WriteGridParamRef(ArchiveWriter& ar, const CGXGridParam* param);
std::optional<CGXStyle> ReadStyleRef(ArchiveReader& ar);
std::optional<CGXFont> ReadFontRef(ArchiveReader& ar);
std::optional<CGXData> ReadDataRef(ArchiveReader& ar);
std::unique_ptr<CGXGridParam> ReadGridParamRef(ArchiveReader& ar);

// Records written in place (no class tag).
void WriteStyleRecord(ArchiveWriter& ar, const CGXStyle& style);
CGXStyle ReadStyleRecord(ArchiveReader& ar);

// The pen of a border as its text ("%lu %ld %d %d %d %d").
std::u16string PenText(const CGXPen& pen);

}  // namespace gridkit

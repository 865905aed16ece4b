// The grid kit's archive: the workbench's document file, record by record.
// The byte form (integers, texts, counts, object references) is the archive
// stream's (archive_stream.h); this file lays the grid kit's objects out in
// it.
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
//
// The records:
// - The classes a file may hold, with their schemas: CGXGridParam 1,
//   CGXStylesMap 0, CGXData 0, CGXProperties 0, CGXPrintDevice 1, CGXStyle 0,
//   CGXFont 0, CGXUserAttributeMap 0, CGXUserAttribute 0,
//   CGXEllipseUserAttribute 0, CGXCollMapDWordToString 0 (the user attributes
//   of older styles), CGXDelayedRangePool 1, CGXSpanCellPool 1.  Each place
//   of a record takes only the classes that belong there.
// - Each record starts with its version.  The writer writes the newest; the
//   reader refuses a version newer than that, and an older record leaves the
//   items it lacks at their defaults.  Cell data, style arrays and range
//   lists have the one version 1.
// - The parameter object and what it owns (styles map, cell data,
//   properties, print device) appear once; a reference back to them is
//   refused.  Styles, fonts, user attributes and cell pools may be referred
//   to again, and every reference reads as an object of its own.
// - A style names its base style by resource id, or by name when it has
//   none, in the context styles map (the grid's own): the writer looks the
//   base style up there, the reader resolves the name there and drops a base
//   style it cannot find.  Within a styles map the chains of base styles
//   must end (a loop is refused).
// - The reader holds to the bounds of grid_choice (rows, columns, texts,
//   byte blocks, arrays, decoded memory); the writer refuses a table of more
//   entries than its record can count.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "archive_stream.h"
#include "grid_param.h"

namespace gridkit {

// ---- Documents -------------------------------------------------------------

// The bytes of a document holding `param` (nullptr writes the null reference).
std::vector<uint8_t> WriteDocument(const CGXGridParam* param);
std::vector<uint8_t> WriteDocument(const CGXGridParam& param);

// Reads a document.  nullptr and a message in `error` when the file is
// broken; `error` is cleared on success.
std::unique_ptr<CGXGridParam> ReadDocument(std::span<const uint8_t> bytes, std::string& error);
// Same; `out` is replaced only on success.
bool ReadDocument(const std::vector<uint8_t>& bytes, std::unique_ptr<CGXGridParam>& out, std::string& error);

// File helpers.  Load reads only a regular file (platform::ReadRegularFile,
// never waiting on a FIFO) and returns nullptr and a message when the file
// cannot be read, is no regular file, is too large or is broken.
bool SaveDocumentFile(const std::string& path, const CGXGridParam* param, std::string& error);
std::unique_ptr<CGXGridParam> LoadDocumentFile(const std::string& path, std::string& error);

// ---- The stream with the records' context -----------------------------------

// The archive stream (archive_stream.h) with what the records need besides:
// the styles map in which styles name their base styles.
class ArchiveWriter : public ArchiveStreamWriter {
public:
    // The styles map that styles written now name their base styles in.
    const CGXStylesMap* context = nullptr;

    // The base style `id` of the context styles map, or nullptr.
    const CGXStylesMap::BaseStyle* ContextBaseStyle(uint16_t id);

private:
    const CGXStylesMap* indexed_ = nullptr;
    size_t indexedCount_ = 0;
    std::map<uint16_t, const CGXStylesMap::BaseStyle*> contextIds_;
};

class StyleIndex;  // lookups of a styles map's base styles (archive.cpp)

// Reads a document's bytes, which must outlive it: the classes of the grid
// kit, and the limits of grid_choice on texts and decoded memory.
class ArchiveReader : public ArchiveStreamReader {
public:
    explicit ArchiveReader(std::span<const uint8_t> bytes);
    ~ArchiveReader();

    // The styles map that styles read now resolve their base styles in.
    const CGXStylesMap* context = nullptr;
    // The lookups the records keep for the context styles map.
    StyleIndex& contextIndex() { return *contextIndex_; }

private:
    std::unique_ptr<StyleIndex> contextIndex_;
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

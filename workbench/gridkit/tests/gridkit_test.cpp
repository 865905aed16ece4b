// Tests of the workbench document file: encodings, object references, the
// records, and the reader's behaviour on broken files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive.h"
#include "grid_param.h"
#include "tests/support/fifo_writer.h"

using namespace gridkit;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(std::initializer_list<int> v) {
    Bytes out;
    for (int x : v) out.push_back(static_cast<uint8_t>(x));
    return out;
}

// Append adds the bytes of more to the end of out. AppendAscii copies the characters of s as raw
// bytes and adds no length prefix or terminator, so a caller that needs the archive's name layout
// must write the length word itself.
void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
void AppendAscii(Bytes& out, std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }

// Find does a plain linear scan from `from` and returns the first offset where needle matches, or
// npos when it is absent or longer than what is left. An empty needle matches at `from` whenever
// from is not past the end.
size_t Find(const Bytes& hay, std::string_view needle, size_t from = 0) {
    for (size_t i = from; i + needle.size() <= hay.size(); ++i)
        if (std::memcmp(hay.data() + i, needle.data(), needle.size()) == 0) return i;
    return std::string::npos;
}

// PutDWord overwrites four bytes starting at `at` in little-endian order, so 0x7FFFFFFF becomes FF
// FF FF 7F. It does no bounds check, so callers must pass an offset with at least four bytes after
// it.
void PutDWord(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Captions for rows 1 to 21 of column 1. The \xB0 escapes are closed off by string splitting,
// because "\xB0C" would be read as the single hex escape B0C.
const char* const kCaptions[21] = {"Duct width (mm)",
                                   "Duct height (mm)",
                                   "Air flow (m3/h)",
                                   "Duct length (mm)",
                                   "Pressure (bar)",
                                   "Overalap (0=auto)",
                                   "Nozzle type (0: 1.45 kg/h 1: 2.8 kg/h 2:4 kg/h",
                                   "Number of indipendent circuits (1-4)",
                                   "Frame type",
                                   "Pump type",
                                   "Connection side",
                                   "Air inlet temperature \xB0"
                                   "C",
                                   "Inlet relative humidity (%)",
                                   "Air outlet temperature \xB0"
                                   "C",
                                   "Outlet relative humidity (%)",
                                   "Drop eliminator type",
                                   "Market (0: NON USA - 1: USA",
                                   "Humidification load (kg/h)",
                                   "Nozzle holder manifolds arrangement (0: auto - 1: vertical - 2: horizontal)",
                                   "Brumora Type (0: Brumora - 1: Brumora Lumex)",
                                   "Inverse osmosis system (0: No - 1: Yes)"};

// The input grid as the form view sets it up, with a few typed values.
CGXGridParam WorkbenchForm() {
    // Rows 1 to 21 get captions and rows 22 to 30 stay empty, so the value at row 25 tests a cell
    // in a row without a caption.
    CGXGridParam p;
    p.InitGridObjects();
    p.SetRowCount(30);
    p.SetColCount(2);
    p.SetColWidthPixels(0, 20);
    for (int r = 1; r <= 21; ++r) {
        std::string c = kCaptions[r - 1];
        Text t;
        // Each byte is widened as unsigned char, so 0xB0 becomes U+00B0 and not a sign-extended
        // negative value.
        for (unsigned char ch : c) t.push_back(ch);  // Latin-1 range
        p.SetValue(r, 1, t, ValueKind::Text);
    }
    p.SetColWidthPixels(1, 236);
    p.SetValue(1, 2, u"1200", ValueKind::Text);
    // This is the only value of kind Number, which lets the round-trip test check IsNumber on cell
    // (3, 2).
    p.SetValue(3, 2, u"15000", ValueKind::Number);
    p.SetValue(25, 2, u"7.5", ValueKind::Text);
    return p;
}

// EXPECT_TRUE only records a failure together with the reader's message and does not stop the
// test. On failure a null pointer is returned, so callers must still check the result before using
// it.
std::unique_ptr<CGXGridParam> Open(const Bytes& bytes) {
    std::string error;
    auto p = ReadDocument(std::span<const uint8_t>(bytes), error);
    EXPECT_TRUE(p) << error;
    return p;
}

// Runs the reader on input that must fail and hands back its message so cases can match substrings
// of it.
std::string ReadError(const Bytes& bytes) {
    std::string error;
    auto p = ReadDocument(std::span<const uint8_t>(bytes), error);
    EXPECT_FALSE(p);
    return error;
}

}  // namespace

// ---- Encodings ----------------------------------------------------------------

TEST(ArchiveText, LengthEncodingsRoundTrip) {
    // Each case pairs a text length with the exact bytes expected before the characters: the FF FE
    // FF mark followed by the length encoding.
    struct Case {
        size_t length;
        Bytes head;  // mark and length as written
    };
    // The cases sit on both sides of each escape. Lengths 0 to 254 take one byte, 255 escapes with
    // FF and then a WORD, 0xFFFD still fits that WORD, and 0xFFFE escapes with FF FF FF and then a
    // DWORD. For example 0x10000 gives FF FF FF, then FF FF, then 00 00 01 00.
    const Case cases[] = {
        {0, B({0xFF, 0xFE, 0xFF, 0x00})},
        {254, B({0xFF, 0xFE, 0xFF, 0xFE})},
        {255, B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00})},
        {0xFFFD, B({0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF})},
        {0xFFFE, B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {0x10000, B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        Text text(c.length, u'x');
        // Ending the text with U+20AC makes the byte-order check below meaningful: its UTF-16
        // little-endian form is AC 20.
        if (c.length) text[c.length - 1] = u'\x20AC';
        ArchiveWriter w;
        w.Text(text);
        const Bytes& out = w.Bytes();
        // Every character takes two bytes after the head, so the total size shows that no
        // terminator or padding is written.
        ASSERT_EQ(out.size(), c.head.size() + 2 * c.length) << c.length;
        EXPECT_EQ(Bytes(out.begin(), out.begin() + c.head.size()), c.head) << c.length;
        if (c.length) {
            EXPECT_EQ(out[out.size() - 2], 0xAC);
            EXPECT_EQ(out[out.size() - 1], 0x20);
        }
        // Reading back must consume exactly what was written, so Remaining has to be zero.
        ArchiveReader r(out);
        EXPECT_EQ(r.Text(), text) << c.length;
        EXPECT_EQ(r.Remaining(), 0u);
    }
}

TEST(ArchiveText, LongLengthEscapes) {
    ArchiveWriter w;
    // TextLength alone writes no FF FE FF mark. 0xFFFFFFFE is written as FF, FF FF, then the DWORD
    // FE FF FF FF, which is 7 bytes.
    w.TextLength(0xFFFFFFFEu);
    // 0xFFFFFFFF cannot fit the DWORD, so it escapes once more with FF FF FF FF and is followed by
    // an 8-byte length. That makes 15 bytes, and 22 in total with the previous length.
    w.TextLength(0xFFFFFFFFu);
    EXPECT_EQ(w.Bytes(), B({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF,  //
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  //
                            0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}));
    // Such lengths are read but refused before any allocation.
    Bytes huge =
        B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00});
    // This length decodes through every escape to the 8-byte value 0x100000000, and the reader
    // throws rather than reserving space for it.
    ArchiveReader r(huge);
    EXPECT_THROW(r.Text(), ArchiveError);
    // The length says 16 characters, but only one two-byte character follows, so the reader must
    // throw instead of reading past the end.
    Bytes past = B({0xFF, 0xFE, 0xFF, 0x10, 0x41, 0x00});  // 16 characters, 1 present
    ArchiveReader r2(past);
    EXPECT_THROW(r2.Text(), ArchiveError);
}

TEST(ArchiveText, EightBitTextsAreWindows1252) {
    // Without the FF FE FF mark a text is 8-bit. The three length forms are a single byte, FF
    // followed by a WORD, and FF FF FF followed by a DWORD.
    Bytes b = B({0x03, 'a', 0x80, 0xE0,                            // short length
                 0xFF, 0x02, 0x00, 'o', 'k',                       // WORD length
                 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 'z'});  // DWORD length
    ArchiveReader r(b);
    // Under Windows-1252, byte 0x80 maps to U+20AC and 0xE0 maps to U+00E0. This shows the reader
    // does not treat the bytes as plain Latin-1.
    EXPECT_EQ(r.Text(), u"a\u20AC\u00E0");
    EXPECT_EQ(r.Text(), u"ok");
    EXPECT_EQ(r.Text(), u"z");
}

TEST(ArchiveCount, Encodings) {
    ArchiveWriter w;
    w.Count(0xFFFE);
    w.Count(0xFFFF);
    w.Count(0xFFFFFFFFull);
    // A count below 0xFFFF is a WORD, as FE FF shows. 0xFFFF itself escapes as FF FF followed by a
    // DWORD. 0xFFFFFFFF escapes again with FF FF FF FF and is followed by eight bytes, 22 bytes in
    // all.
    EXPECT_EQ(w.Bytes(), B({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}));
    ArchiveReader r(w.Bytes());
    EXPECT_EQ(r.Count(), 0xFFFEu);
    EXPECT_EQ(r.Count(), 0xFFFFu);
    EXPECT_EQ(r.Count(), 0xFFFFFFFFull);
}

// ---- Object references ------------------------------------------------------------

TEST(ArchiveObjects, SameObjectTwiceWritesBackReference) {
    CGXStyle a, b;
    a.SetValue(u"A", ValueKind::Text);
    b.SetValue(u"B", ValueKind::Number);
    ArchiveWriter w;
    WriteStyleRef(w, &a);  // class 1, object 2
    size_t first = w.Bytes().size();
    // A second write of the same address must not repeat the record. It writes the two-byte number
    // of the object already written.
    WriteStyleRef(w, &a);  // back-reference to 2
    // A new object of a known class is tagged with the class number plus 0x8000, which gives the
    // bytes 01 80.
    WriteStyleRef(w, &b);  // class 1 again: 0x8001, object 3
    // A null reference is written as the tag 00 00.
    WriteStyleRef(w, nullptr);
    Bytes out = w.Bytes();
    // A new class tag is FF FF, followed by schema 0, the name length 8 and the name, as
    // "CGXStyle" shows.
    Bytes head = B({0xFF, 0xFF, 0x00, 0x00, 0x08, 0x00});
    AppendAscii(head, "CGXStyle");
    EXPECT_EQ(Bytes(out.begin(), out.begin() + head.size()), head);
    EXPECT_EQ(out[first], 0x02);
    EXPECT_EQ(out[first + 1], 0x00);
    EXPECT_EQ(out[first + 2], 0x01);
    EXPECT_EQ(out[first + 3], 0x80);
    EXPECT_EQ(out[out.size() - 2], 0x00);
    EXPECT_EQ(out[out.size() - 1], 0x00);

    ArchiveReader r(out);
    // Reading returns objects equal to the originals for the first record, for the back-reference
    // and for the reference by class number. The null tag yields an empty result.
    auto ra = ReadStyleRef(r);
    auto ra2 = ReadStyleRef(r);
    auto rb = ReadStyleRef(r);
    auto rn = ReadStyleRef(r);
    ASSERT_TRUE(ra && ra2 && rb);
    EXPECT_FALSE(rn);
    EXPECT_EQ(*ra, a);
    EXPECT_EQ(*ra2, a);
    EXPECT_EQ(*rb, b);
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ArchiveObjects, BigIndexTags) {
    ArchiveWriter w;
    // These fonts take object numbers 2 to 0x4001, with 1 going to the CGXFont class, so the style
    // class that follows becomes 0x4002 and its object 0x4003.
    std::vector<CGXFont> fonts(0x4000);  // numbers 1 (class) .. 0x4001 and on
    std::vector<CGXStyle> styles(2);
    for (auto& f : fonts) WriteFontRef(w, &f);
    WriteStyleRef(w, &styles[0]);               // class 0x4002, object 0x4003
    // These back-references all point below 0x7FFF and so stay two-byte tags.
    for (auto& f : fonts) WriteFontRef(w, &f);  // back-references
    std::vector<CGXFont> more(0x4000);
    // These fonts take numbers 0x4004 to 0x8003, which pushes every later number past 0x7FFF.
    for (auto& f : more) WriteFontRef(w, &f);  // objects past 0x7FFF use big tags
    WriteStyleRef(w, &styles[1]);              // class 0x4002 with a big object number
    // Object 0x8004 no longer fits a WORD tag, so the back-reference is written as FF 7F followed
    // by a DWORD.
    WriteStyleRef(w, &styles[1]);              // big back-reference
    CGXData d1, d2;
    // The CGXData class gets number 0x8005 and d1 gets object 0x8006.
    WriteDataRef(w, &d1);  // a class numbered past 0x7FFF
    size_t bigClass = w.Bytes().size();
    WriteDataRef(w, &d2);  // its big class reference
    ArchiveReader r(w.Bytes());
    for (size_t i = 0; i < fonts.size(); ++i) ASSERT_TRUE(ReadFontRef(r));
    ASSERT_TRUE(ReadStyleRef(r));
    for (size_t i = 0; i < fonts.size(); ++i) ASSERT_TRUE(ReadFontRef(r));
    for (size_t i = 0; i < more.size(); ++i) ASSERT_TRUE(ReadFontRef(r));
    ASSERT_TRUE(ReadStyleRef(r));
    ASSERT_TRUE(ReadStyleRef(r));
    ASSERT_TRUE(ReadDataRef(r));
    ASSERT_TRUE(ReadDataRef(r));
    EXPECT_EQ(r.Remaining(), 0u);
    const Bytes& out = w.Bytes();
    // The big class reference is FF 7F followed by the DWORD 0x80000000 combined with class
    // 0x8005, which gives the bytes 05 80 00 80.
    EXPECT_EQ(Bytes(out.begin() + bigClass, out.begin() + bigClass + 6), B({0xFF, 0x7F, 0x05, 0x80, 0x00, 0x80}));
}

TEST(ArchiveObjects, BadReferencesAreRejected) {
    CGXFont font;
    font.SetSizePoints(8);
    ArchiveWriter w;
    // The valid prefix holds class 1, CGXFont, and object 2. Each tail below is appended to it and
    // read as a style reference.
    WriteFontRef(w, &font);  // class 1, object 2
    Bytes good = w.Bytes();
    struct Case {
        const char* name;
        Bytes tail;
        const char* message;
    };
    // The tails are tested as follows. Object 3 does not exist yet. Number 1 is the class record.
    // Object 2 is a font. Class 5 does not exist. Class 2 is an object. Big object 0x100 is past
    // the end. Big class 0x80000001 is CGXFont.
    const Case cases[] = {
        {"past the objects read", B({0x03, 0x00}), "oltre gli oggetti letti"},
        {"at a class record", B({0x01, 0x00}), "a un record di classe"},
        {"at the wrong kind", B({0x02, 0x00}), "a CGXFont dove era atteso CGXStyle"},
        {"class number past", B({0x05, 0x80}), "oltre le classi lette"},
        {"class number at object", B({0x02, 0x80}), "punta a un oggetto"},
        {"big back-reference past", B({0xFF, 0x7F, 0x00, 0x01, 0x00, 0x00}), "oltre gli oggetti letti"},
        {"big class of wrong kind", B({0xFF, 0x7F, 0x01, 0x00, 0x00, 0x80}),
         "trovato CGXFont dove era atteso CGXStyle"},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        Append(b, c.tail);
        ArchiveReader r(b);
        ASSERT_TRUE(ReadFontRef(r));
        // A reference that does not throw is itself a failure. The test checks that the message
        // contains the expected text, not that it matches it exactly.
        try {
            ReadStyleRef(r);
            ADD_FAILURE() << c.name;
        } catch (const ArchiveError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(ArchiveObjects, BackReferencedStyleGivesIndependentCopies) {
    // Cell data whose two cells refer to one style object.
    CGXStyle shared;
    shared.SetValue(u"same", ValueKind::Text);
    CGXData owner;
    ArchiveWriter w;
    // BeginObject returns true for an object not written before, after it has written the CGXData
    // class record. The words and dwords that follow are the record's body, laid out by hand.
    ASSERT_TRUE(w.BeginObject(&owner, ArchiveClass{"CGXData", 0}));
    w.Word(1);
    w.DWord(1);
    w.DWord(2);
    w.Word(1);  // table
    w.DWord(2);
    w.DWord(1);  // row 1
    w.Word(1);
    w.DWord(3);
    w.DWord(1);
    // The first use writes the whole style. The second use, for column 2, writes only a
    // back-reference to the same object.
    WriteStyleRef(w, &shared);
    w.DWord(2);
    WriteStyleRef(w, &shared);
    w.DWord(0xFFFFFFFFu);
    w.DWord(0xFFFFFFFFu);
    for (int i = 0; i < 2; ++i) {
        w.Word(1);
        w.DWord(0);
        w.DWord(0xFFFFFFFFu);
    }
    ArchiveReader r(w.Bytes());
    auto data = ReadDataRef(r);
    ASSERT_TRUE(data);
    const CGXStyle* c1 = data->GetCellStyle(1, 1);
    const CGXStyle* c2 = data->GetCellStyle(1, 2);
    ASSERT_TRUE(c1 && c2);
    // Different addresses show that the reader gave each cell its own copy of the back-referenced
    // style instead of sharing one object.
    EXPECT_NE(c1, c2);
    EXPECT_EQ(c2->value, u"same");
    // Changing the copy in cell (1, 1) through the mutable accessor must leave the style of cell
    // (1, 2) as it was.
    data->CellStyle(1, 1).SetValue(u"changed", ValueKind::Text);
    EXPECT_EQ(c2->value, u"same");
}

// ---- Records ----------------------------------------------------------------

TEST(StyleRecord, Layouts) {
    // Each case is checked twice: the writer must produce the exact bytes, and reading those bytes
    // must give back an equal style and consume all of them.
    struct Case {
        const char* name;
        CGXStyle style;
        Bytes expected;
    };
    CGXStyle empty;
    CGXStyle caption;
    caption.SetValue(u"Ab", ValueKind::Text);
    CGXStyle number;
    number.SetValue(u"2.5", ValueKind::Number);
    CGXStyle bordered;
    bordered.mask = style_bit::kBorders;
    bordered.borders[1] = CGXPen{0, 1, 0x00FF0000};
    Bytes pen = B({0xFF, 0xFE, 0xFF, 13});
    // The pen is stored as UTF-16 text of its numbers separated by spaces. Its length byte of 13
    // is the number of characters in "0 1 0 0 255 0".
    for (char c : std::string("0 1 0 0 255 0")) Append(pen, B({c, 0}));
    Bytes borderBytes = B({0x07, 0x80, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00});
    Append(borderBytes, pen);
    Append(borderBytes, B({0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    const Case cases[] = {
        {"no attribute", empty, B({0x07, 0x80, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"caption", caption,
         B({0x07, 0x80, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xFE, 0xFF, 0x02, 'A', 0, 'b', 0, 0, 0, 0, 0, 0x00})},
        {"number value", number,
         B({0x07, 0x80, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xFE, 0xFF, 0x03, '2', 0, '.', 0, '5', 0, 0, 0, 0, 0, 0x01})},
        {"borders", bordered, borderBytes},
    };
    for (const Case& c : cases) {
        ArchiveWriter w;
        WriteStyleRecord(w, c.style);
        EXPECT_EQ(w.Bytes(), c.expected) << c.name;
        ArchiveReader r(w.Bytes());
        CGXStyle back = ReadStyleRecord(r);
        EXPECT_EQ(back, c.style) << c.name;
        EXPECT_EQ(r.Remaining(), 0u);
    }
    // A default-constructed pen has style 7 and reports that it is not set.
    EXPECT_TRUE(CGXPen{}.style == 7 && !CGXPen{}.IsSet());
}

TEST(StyleRecord, FontSizeAndBaseStyles) {
    CGXStylesMap map = CGXStylesMap::CreateStandard();
    CGXStylesMap::BaseStyle mine;
    mine.id = 4;
    mine.name = u"Mine";
    map.baseStyles.push_back(mine);

    CGXFont font;
    font.SetSizePoints(8);
    ArchiveWriter wf;
    WriteFontRef(wf, &font);
    Bytes fontBytes = B({0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00});
    AppendAscii(fontBytes, "CGXFont");
    // A font of 8 points is written with the size byte 80, ten times the point size.
    Append(fontBytes, B({0x02, 0x00, 0x80, 0x00, 0x00, 0x00, 80, 0x00}));
    EXPECT_EQ(wf.Bytes(), fontBytes);
    // 8.25 pt is written truncated (82) and read back as 8.25 pt.
    CGXFont odd;
    // 33 quarter points is 8.25 pt. Written in tenths it is 82.5, which is truncated to 82. Read
    // back, 8.2 pt is 32.8 quarters, and the reader returns 33.
    odd.sizeQuarterPt = 33;
    ArchiveWriter wo;
    WriteFontRef(wo, &odd);
    EXPECT_EQ(wo.Bytes()[wo.Bytes().size() - 2], 82);
    ArchiveReader ro(wo.Bytes());
    EXPECT_EQ(ReadFontRef(ro)->sizeQuarterPt, 33);

    CGXStyle byId;
    byId.mask = style_bit::kBaseStyle;
    byId.baseStyle = 1;
    CGXStyle byName;
    byName.mask = style_bit::kBaseStyle;
    byName.baseStyle = 4;
    ArchiveWriter w;
    // Writing a base-style attribute needs the styles map as context so the id can be looked up.
    // Id 1 is one of the standard styles, and id 4 is the user style added above.
    w.context = &map;
    WriteStyleRecord(w, byId);
    size_t split = w.Bytes().size();
    WriteStyleRecord(w, byName);
    Bytes out = w.Bytes();
    EXPECT_EQ(Bytes(out.begin(), out.begin() + split), B({0x07, 0x80, 0x00, 0x40, 0, 0, 0, 0, 0x20, 0xCE, 0, 0, 0, 0}));
    Bytes named =
        B({0x07, 0x80, 0x00, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFE, 0xFF, 4, 'M', 0, 'i', 0, 'n', 0, 'e', 0, 0, 0});
    EXPECT_EQ(Bytes(out.begin() + split, out.end()), named);

    ArchiveReader r(out);
    r.context = &map;
    EXPECT_EQ(ReadStyleRecord(r), byId);
    EXPECT_EQ(ReadStyleRecord(r), byName);
    // Without a context the reader cannot resolve the base style, so it drops the attribute
    // instead of failing.
    ArchiveReader noContext(out);
    CGXStyle dropped = ReadStyleRecord(noContext);
    EXPECT_FALSE(dropped.Has(style_bit::kBaseStyle));
}

// ---- Documents --------------------------------------------------------------------

TEST(Document, GoldenFirstBytes) {
    CGXGridParam p;
    p.InitGridObjects();
    Bytes out = WriteDocument(p);
    // The root tag is a new class with schema 1, followed by the 12-character name.
    Bytes expected = B({0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00});
    AppendAscii(expected, "CGXGridParam");
    Append(expected,
           B({0x0B, 0x00,
              // g1 g2 g3 g4 g5 g6 g3 g2 g7 g8 data pd props map g9 g10 g11 g12
              1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0xFF, 0x00, 0xB2, 0x00, 0xB2, 0x00,  // w1..w3
              0, 0, 0, 0, 0, 0, 0, 0,                                                                    // d1, d2
              0x10, 0x27, 0, 0, 0xB0, 0x04, 0, 0,                                                        // 10000, 1200
              0xFF, 0xFE, 0xFF, 0x00,                                                                    // empty text
              1, 0, 2, 0, 0, 0, 0, 0, 0, 0,                                                              // w4..w8
              0, 0, 0, 0, 0, 0, 0, 0,                                                                    // d3, d4
              0xFF, 0xFF, 0x00, 0x00, 0x0C, 0x00}));
    // The styles map is a nested new class. Its body starts with version 2, an empty name and a
    // zero count of control names.
    AppendAscii(expected, "CGXStylesMap");
    Append(expected, B({0x02, 0x00, 0xFF, 0xFE, 0xFF, 0x00,  // version, empty name
                        0x00, 0x00,                          // no control names
                        0x03, 0x00, 0x01, 0x00, 0xFF, 0xFE, 0xFF, 0x07}));
    for (char c : std::string("UA52768")) Append(expected, B({c, 0}));
    ASSERT_GE(out.size(), expected.size());
    EXPECT_EQ(Bytes(out.begin(), out.begin() + expected.size()), expected);

    // The end: range lists, maps, byte arrays and the later-version items.
    Bytes tail = B({1, 0,    0,    0,    0,    0,    1,    0,    0,   0, 0, 0,        // two empty range lists
                    1, 0,    0,    0,    0,    0,    0x78, 0x05, 0,   0,              // {0: 1400}
                    1, 0,    0,    0,    0,    0,    0x70, 0x17, 0,   0,              // {0: 6000}
                    0, 0,    0,    0,                                                 // two empty byte arrays
                    1,                                                                // g13
                    0, 0,    0,    0,    0,    0,    0,    0,    0,   0, 0, 0, 0, 0,  // g14 g15 d5 d6 d7
                    0, 0,                                                             // w9
                    0, 4,    0,    0,    2,    0,    0,                               // g16 w10 d8
                    0, 0,    0,    0,    0,                                           // g17..g21
                    0, 0,    0,    0,    0,    0,                                     // float mode, pools A
                    0, 0,    0,    0,    0,    0,    0,    0,                         // merge mode, pools B
                    0, 0,                                                             // w11
                    0, 0,    0,                                                       // g22..g24
                    0, 0,                                                             // w12
                    0,                                                                // g25
                    0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});              // g26 d9 d10
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(Bytes(out.end() - tail.size(), out.end()), tail);
}

TEST(Document, NullParameterObject) {
    // A null grid pointer produces only the null-reference tag.
    EXPECT_EQ(WriteDocument(nullptr), B({0, 0}));
    // A file whose root is the null reference holds no grid: it is refused
    // like any other broken file, also when bytes follow.
    for (const Bytes& b : {B({0, 0}), B({0, 0, 0xFF, 0xFF})}) {
        std::string error;
        std::unique_ptr<CGXGridParam> current = std::make_unique<CGXGridParam>();
        current->SetValue(1, 2, u"1200", ValueKind::Text);
        // This overload takes the current object and must leave it untouched on failure. The check
        // of cell (1, 2) below proves it was neither cleared nor replaced. The error offset is 2,
        // just after the null tag.
        EXPECT_FALSE(ReadDocument(b, current, error));
        EXPECT_EQ(error, "documento danneggiato al byte 2: il documento non contiene una griglia");
        EXPECT_EQ(current->GetValue(1, 2), u"1200");
    }
}

TEST(Document, WorkbenchFormRoundTrip) {
    CGXGridParam form = WorkbenchForm();
    Bytes first = WriteDocument(form);

    // Cells: the first carries the CGXStyle class record, the next the class
    // number; a caption record holds only the value and its kind.
    size_t at = Find(first, std::string_view("\x08\0CGXStyle", 10)) + 2;
    ASSERT_NE(at, std::string::npos);
    Bytes caption = B({0x07, 0x80, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xFE, 0xFF, 15});
    for (char c : std::string("Duct width (mm)")) Append(caption, B({c, 0}));
    Append(caption, B({0, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(first.begin() + at + 8, first.begin() + at + 8 + caption.size()), caption);
    // Next: column 2 of row 1, a new style of class 9 (after CGXGridParam,
    // its object, CGXStylesMap, its object, CGXFont, its object, CGXData, its
    // object).
    size_t next = at + 8 + caption.size();
    // The bytes 2 0 0 0 come before a new style tagged with class 9 plus 0x8000.
    EXPECT_EQ(Bytes(first.begin() + next, first.begin() + next + 6), B({2, 0, 0, 0, 0x09, 0x80}));

    auto opened = Open(first);
    ASSERT_TRUE(opened);
    // The counts, the column widths, the numeric kind and the caption with the degree sign all
    // survive a write followed by a read.
    EXPECT_EQ(opened->GetRowCount(), 30u);
    EXPECT_EQ(opened->GetColCount(), 2u);
    EXPECT_EQ(opened->GetValue(7, 1), form.GetValue(7, 1));
    EXPECT_EQ(opened->GetValue(12, 1), u"Air inlet temperature \u00B0C");
    EXPECT_EQ(opened->GetValue(1, 2), u"1200");
    EXPECT_EQ(opened->GetValue(25, 2), u"7.5");  // a row without caption
    EXPECT_EQ(opened->GetValue(2, 2), u"");
    EXPECT_TRUE(opened->GetCellStyle(3, 2)->IsNumber());
    EXPECT_EQ(opened->GetColWidthPixels(0), 20);
    EXPECT_EQ(opened->GetColWidthPixels(1), 236);
    EXPECT_EQ(opened->GetRowHeightPixels(0), form.GetRowHeightPixels(0));

    // Opening renames the standard styles; from then on saving is stable.
    const auto& bases = opened->m_pStylesMap->baseStyles;
    // After opening there are three base styles under the renamed names, and the standard style
    // ids are 1, 2 and 3.
    ASSERT_EQ(bases.size(), 3u);
    EXPECT_EQ(bases[0].name, u"STYLE52768");
    EXPECT_EQ(bases[1].name, u"STYLE52770");
    EXPECT_EQ(bases[2].name, u"STYLE52769");
    EXPECT_EQ(opened->m_pStylesMap->standardStyleIds, (std::array<uint16_t, 3>{1, 2, 3}));
    Bytes second = WriteDocument(*opened);
    EXPECT_NE(Find(second,
                   "S\0T\0Y\0L\0E\0"
                   "5\0002\0007\0006\0008"),
              std::string::npos);
    // The first reopening renames the styles, so the second and third saves must match byte for
    // byte.
    Bytes third = WriteDocument(*Open(second));
    EXPECT_EQ(second, third);

    // Everything but the style names came back.
    CGXGridParam renamed = form;
    // Copying the opened styles map into the form removes the one expected difference, so equality
    // checks everything else.
    renamed.m_pStylesMap = std::make_unique<CGXStylesMap>(*opened->m_pStylesMap);
    EXPECT_EQ(*opened, renamed);
}

TEST(Document, EverythingRoundTrips) {
    CGXGridParam p = WorkbenchForm();
    // This sets a print device, selections, range pools, a byte array and a text setting, so that
    // those parts of the record are written too.
    p.m_pPD = std::make_unique<CGXPrintDevice>(CGXPrintDevice{{1, 2, 3}, {4}});
    p.m_SelRects = {CGXRange{1, 1, 3, 2, 0, true}, CGXRange{2, 0, 4, 0, 1, true}};
    p.spanPoolA = CGXRangePool{{CGXRange{1, 1, 1, 2, 0, true}}};
    p.delayedPoolB = CGXRangePool{};
    p.bytes1 = {9, 8, 7};
    p.w[6] = -3;
    p.textSetting = u"setting";
    CGXStyle& cell = p.m_pData->CellStyle(2, 2);
    // The cell sets every attribute bit except kNoData, so each attribute field of the style
    // record is exercised.
    cell.mask |= style_bit::kAll & ~style_bit::kNoData;
    cell.textColour = 0x00123456;
    cell.font.weight100 = 7;
    cell.font.SetSizePoints(10.5);
    cell.font.angleDeg = 90;
    cell.font.faceName = u"Courier";
    cell.s16 = 0x1122334455667788ull;
    cell.baseStyle = 2;
    cell.borders[3] = CGXPen{2, -1, 0x01020304};
    CGXUserAttributeMap ua;
    // The three user attributes differ in their fields: one with text, one with the flag true and
    // 42, and one with a 64-bit value.
    ua.attributes[7] = CGXUserAttribute{false, 0, 4, u"long text", 0};
    ua.attributes[8] = CGXUserAttribute{true, 42, 0, u"", 0};
    ua.attributes[9] = CGXUserAttribute{false, 0, 1, u"", 0x400921FB54442D18ull};
    cell.userAttributes = ua;
    p.m_pData->m_apColBaseStyle.entries[1] = cell;
    p.m_pProperties->userProperties[5] = CGXProperties::UserProperty{u"prop", cell};
    p.m_pProperties->p29.SetRowCount(2);
    p.m_pProperties->p29.CellStyle(1, 1).SetValue(u"x", ValueKind::Text);
    CGXStylesMap::UserAttributeInfo info;
    info.id = 0x10007;
    info.style.SetValue(u"v", ValueKind::Text);
    p.m_pStylesMap->userAttributes.push_back(info);
    p.m_pStylesMap->controlNames.push_back({5, u"edit"});

    // Two writes are needed because opening renames the standard styles. Only the second file is
    // expected to be stable.
    Bytes once = WriteDocument(*Open(WriteDocument(p)));
    auto back = Open(once);
    ASSERT_TRUE(back);
    p.m_pStylesMap = std::make_unique<CGXStylesMap>(*back->m_pStylesMap);
    EXPECT_EQ(*back, p);
    EXPECT_EQ(WriteDocument(*back), once);
    // The user-attribute id 0x10007 is named "UA7", from its low part.
    EXPECT_EQ(CGXStylesMap::UserAttributeName(0x10007), u"UA7");
}

TEST(Document, TextColourSystemValueIsWrittenPlain) {
    CGXStyle s;
    s.mask = style_bit::kTextColour | style_bit::kBrush;
    // The high byte 0xF0 in the text colour is cleared on writing, so the colour is read back as
    // 0x00112233.
    s.textColour = 0xF0112233;  // a system colour
    s.brush.background = 0xF0445566;
    ArchiveWriter w;
    WriteStyleRecord(w, s);
    ArchiveReader r(w.Bytes());
    CGXStyle back = ReadStyleRecord(r);
    EXPECT_EQ(back.textColour, 0x00112233u);
    // The brush background keeps its 0xF0 high byte. Only the text colour is written without it.
    EXPECT_EQ(back.brush.background, 0xF0445566u);
}

TEST(Document, FileHelpersAndFailedLoadKeepsOldObject) {
    CGXGridParam form = WorkbenchForm();
    std::string path = testing::TempDir() + "gridkit_doc_test";
    std::string error;
    ASSERT_TRUE(SaveDocumentFile(path, &form, error)) << error;
    auto loaded = LoadDocumentFile(path, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->GetValue(1, 2), u"1200");

    std::unique_ptr<CGXGridParam> current = std::move(loaded);
    const CGXGridParam* before = current.get();
    Bytes broken = WriteDocument(form);
    // Half a valid file must fail to read. The same pointer must remain in current afterwards,
    // with its contents unchanged.
    broken.resize(broken.size() / 2);
    EXPECT_FALSE(ReadDocument(broken, current, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(current.get(), before);
    EXPECT_EQ(current->GetValue(1, 2), u"1200");
    // A path that does not exist fails and fills in the error.
    EXPECT_FALSE(LoadDocumentFile(path + ".missing", error));
    EXPECT_FALSE(error.empty());
    std::remove(path.c_str());
}

// A FIFO, a device and a folder are no document: each is refused at once
// with the reason, a FIFO without a writer is not waited for.
TEST(Document, LoadRefusesWhatIsNoRegularFile) {
    const std::filesystem::path dir = testing::TempDir() + "gridkit_special_" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The symlink makes LoadDocumentFile meet a character device through an ordinary-looking path.
    // The directory itself is the third case.
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    for (const std::string& path : {fifo, (dir / "zero").string(), dir.string()}) {
        std::string error;
        bool loaded = true;
        // The load runs inside the FIFO helper. If the helper returns true, the load was waiting
        // for a writer instead of refusing the path at once.
        EXPECT_FALSE(
            quorvel_test::NeededAWriter(fifo.c_str(), [&] { loaded = LoadDocumentFile(path, error) != nullptr; }))
            << path << ": the load waited for a writer";
        EXPECT_FALSE(loaded) << path;
        // The message quotes the path exactly as it was passed in.
        EXPECT_EQ(error, "\"" + path + "\" non è un documento leggibile");
    }
    std::filesystem::remove_all(dir);
}

// ---- Broken files -------------------------------------------------------------------

TEST(BrokenDocument, EveryTruncationIsRejected) {
    CGXGridParam form = WorkbenchForm();
    // A print device is added so that its bytes are part of the file and every cut inside them is
    // covered too.
    form.m_pPD = std::make_unique<CGXPrintDevice>(CGXPrintDevice{{1, 2}, {}});
    Bytes good = WriteDocument(form);
    // Every prefix, from empty up to one byte short, must fail and give a message. The full file
    // must still open.
    for (size_t n = 0; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + n);
        std::string error;
        auto p = ReadDocument(std::span<const uint8_t>(cut), error);
        ASSERT_FALSE(p) << "cut at " << n;
        ASSERT_FALSE(error.empty()) << "cut at " << n;
    }
    EXPECT_TRUE(Open(good));
}

TEST(BrokenDocument, MalformedFilesGiveMessages) {
    const Bytes good = WriteDocument(WorkbenchForm());
    // Each of these offsets is the first byte after a class name, which is the start of that
    // class's record. The parameter record starts after the 6-byte tag, schema and length plus the
    // 12-character name.
    const size_t data = Find(good, "CGXData") + 7;  // the data record
    const size_t styles = Find(good, "CGXStylesMap") + 12;
    const size_t param = 6 + 12;  // the parameter record
    const size_t props = Find(good, "CGXProperties") + 13;
    ASSERT_NE(Find(good, "CGXData"), std::string::npos);

    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }, "al byte 0: il file termina a metà di un valore"},
        {"null root",
         [](Bytes& b) {
             b = B({0x00, 0x00});
         },
         "al byte 2: il documento non contiene una griglia"},
        {"unknown class", [](Bytes& b) { b[6 + 11] = 'X'; }, "classe sconosciuta \"CGXGridParaX\""},
        {"root of wrong class",
         [](Bytes& b) {
             Bytes r = B({0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00});
             AppendAscii(r, "CGXData");
             b = r;
         },
         "trovato CGXData dove era atteso CGXGridParam"},
        {"bad schema", [](Bytes& b) { b[2] = 2; }, "la classe CGXGridParam ha lo schema 2, atteso 1"},
        {"class name too long", [](Bytes& b) { b[4] = 64; }, "un nome di classe è troppo lungo"},
        {"bad back-reference",
         [](Bytes& b) {
             // The whole file is replaced by a single back-reference to object 5 before any object
             // exists.
             b = B({0x05, 0x00});
         },
         "oltre gli oggetti letti"},
        {"bad class reference",
         [](Bytes& b) {
             // Class 1 plus 0x8000 refers to a class before any class record has been read.
             b = B({0x01, 0x80});
         },
         "oltre le classi lette"},
        {"parameter version too high", [](Bytes& b) { b[param] = 12; }, "il record dei parametri ha la versione 12"},
        {"styles map version too high", [styles](Bytes& b) { b[styles] = 3; },
         "una mappa degli stili ha la versione 3"},
        {"data version", [data](Bytes& b) { b[data] = 2; }, "un record dei dati delle celle ha la versione 2"},
        {"huge row count", [data](Bytes& b) { PutDWord(b, data + 2, 0xFFFFFFFFu); },
         "il numero di righe è troppo grande"},
        {"huge column count", [data](Bytes& b) { PutDWord(b, data + 6, 0x7FFFFFFFu); },
         "il numero di colonne è troppo grande"},
        {"huge style table", [data](Bytes& b) { PutDWord(b, data + 12, 0xFFFFFFF0u); },
         "una tabella di stili è troppo grande"},
        {"index outside the table", [data](Bytes& b) { PutDWord(b, data + 16, 31); }, "fuori dalla tabella"},
        {"huge text",
         [data](Bytes& b) {
             size_t t = data + 50;  // the first caption's text
             // Setting the length byte, the WORD and the first escape to FF makes the length read
             // as the DWORD written at t+6, 0x7FFFFFFF characters.
             b[t + 3] = b[t + 4] = b[t + 5] = 0xFF;
             PutDWord(b, t + 6, 0x7FFFFFFF);
         },
         "caratteri è troppo lungo"},
        {"style version too high", [data](Bytes& b) { b[data + 44] = 8; }, "un record di stile ha la versione 8"},
        {"unknown style attribute", [data](Bytes& b) { b[data + 49] = 0x40; },
         "un record di stile contiene attributi sconosciuti"},
        {"properties version too high", [props](Bytes& b) { b[props] = 5; },
         "un record delle proprietà ha la versione 5"},
        {"huge DWORD array",
         [props](Bytes& b) {
             // FF FF is the count escape, so the array length is read from the DWORD at props+4.
             b[props + 2] = 0xFF;
             b[props + 3] = 0xFF;
             PutDWord(b, props + 4, 0x7FFFFFFF);
         },
         "un vettore di DWORD è troppo lungo"},
        {"huge map count",
         [](Bytes& b) {
             // The column-width map (two entries) ends 64 bytes before the end.
             size_t at = b.size() - 64 - 18;
             // FF FF here turns the map's count into the escape, so its next bytes are read as a
             // count larger than the file.
             b[at] = 0xFF;
             b[at + 1] = 0xFF;
         },
         "il numero di una mappa delle dimensioni supera il file"},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.damage(b);
        std::string error = ReadError(b);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        // The message is the workbench's language throughout.
        EXPECT_EQ(error.rfind("documento danneggiato al byte ", 0), 0u) << c.name << ": " << error;
    }
}

TEST(BrokenDocument, BaseStyleLoopIsRejected) {
    CGXGridParam p;
    p.InitGridObjects();
    auto& bases = p.m_pStylesMap->baseStyles;
    bases[0].style.mask |= style_bit::kBaseStyle;
    // Base style 1 points to 3 and 3 points back to 1. The reader must detect this cycle and
    // refuse the file.
    bases[0].style.baseStyle = 3;  // 1 -> 3 -> 1
    bases[2].style.baseStyle = 1;
    EXPECT_NE(ReadError(WriteDocument(p)).find("gli stili base formano un ciclo"), std::string::npos);
    // A style based on itself is the shortest cycle and must be refused as well.
    bases[0].style.baseStyle = 1;  // 1 -> 1
    EXPECT_NE(ReadError(WriteDocument(p)).find("gli stili base formano un ciclo"), std::string::npos);
    // An id that is not in the map is not an error. The style loses its base-style attribute.
    bases[0].style.baseStyle = 99;  // unknown: the style gets no base style
    auto back = Open(WriteDocument(p));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->m_pStylesMap->baseStyles[0].style.Has(style_bit::kBaseStyle));
}

TEST(Document, LongBaseStyleChainReadsQuickly) {
    // 30000 base styles, each based on the one before, and a cell based on
    // the last: lookups and the loop check must not be quadratic or worse.
    CGXGridParam p;
    p.InitGridObjects();
    auto& map = *p.m_pStylesMap;
    // Ids 4 to 30003 each point to the id before them. The character 0x100 + id in each name keeps
    // all 30000 names distinct.
    for (uint16_t id = 4; id < 30004; ++id) {
        CGXStylesMap::BaseStyle b;
        b.id = id;
        b.name = u"S" + Text(1, static_cast<char16_t>(u'A' + id % 26)) + Text(1, static_cast<char16_t>(0x100 + id));
        b.style.mask = style_bit::kBaseStyle;
        b.style.baseStyle = static_cast<uint16_t>(id - 1);
        map.baseStyles.push_back(b);
    }
    p.SetRowCount(1);
    p.SetColCount(1);
    CGXStyle& cell = p.m_pData->CellStyle(1, 1);
    cell.mask |= style_bit::kBaseStyle;
    // The cell depends on the whole chain, so reading it must resolve every link.
    cell.baseStyle = 30003;
    auto back = Open(WriteDocument(p));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetCellStyle(1, 1)->baseStyle, 30003);
    EXPECT_EQ(back->m_pStylesMap->baseStyles.back().style.baseStyle, 30002);
}

TEST(BrokenDocument, BackReferenceCopiesAreBounded) {
    // Each back-reference costs two bytes of file but a whole copy of the
    // object: copies are counted against the decoding limit.
    CGXStyle big;
    // The style's text is 100000 characters, about 200000 bytes when written once.
    big.SetValue(Text(100000, u'x'), ValueKind::Text);
    ArchiveWriter w;
    // Only the first write is a full record. The other 1999 are two-byte back-references, which
    // keeps the file under 210000 bytes.
    for (int i = 0; i < 2000; ++i) WriteStyleRef(w, &big);
    EXPECT_LT(w.Bytes().size(), 210000u);
    ArchiveReader r(w.Bytes());
    try {
        // Each read makes a full copy. Because copies count toward the decoding limit, the reader
        // must throw before all 2000 copies are made.
        for (int i = 0; i < 2000; ++i) ReadStyleRef(r);
        ADD_FAILURE() << "copies were not bounded";
    } catch (const ArchiveError& e) {
        EXPECT_NE(std::string(e.what()).find("il documento è troppo grande"), std::string::npos) << e.what();
    }
}

// The grid kit's document model: the grid parameter object and everything it
// owns (cell data, styles map, grid properties, print device).  Plain C++;
// no GUI.  The archive reader and writer are in archive.h.
//
// Rows and columns are numbered as the grid numbers them: row 0 and column 0
// are the header row and column; data rows and columns start at 1.
//
// Objects are values: a parameter object owns its parts outright, and a
// copy of a parameter object is a deep copy.  Texts are UTF-16.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gridkit {

using Text = std::u16string;

// ---------------------------------------------------------------------------
// What this grid chose where the file format leaves a value to the grid.
// Every such choice is here and nowhere else.
//
// | subject                                   | choice                                   |
// |-------------------------------------------|------------------------------------------|
// | base unit of row heights / column widths  | 16 px: stored = (1000 / 16) * px = 62*px |
// | unset parameter settings g9, g21, g23     | 0                                        |
// | unset parameter settings w6, d3, w11      | 0                                        |
// | w6, w7 (32-bit, stored as a WORD)         | read back sign-extended from 16 bits     |
// | g3 and g2 are stored twice                | the second copy read wins                |
// | flag bytes                                | any non-zero byte reads as 1             |
// | cell table / row base-style array size    | row count + 1 (row 0 is the header)      |
// | cell row / column base-style array size   | column count + 1                         |
// | styles map name                           | empty                                    |
// | standard base styles (ids, resource ids)  | 1: 52768, 2: 52770, 3: 52769; next id 4  |
// | string resources of the program           | none: "UA%u" when created, "STYLE%u"     |
// |                                           | after reading                            |
// | standard style 52768 (the standard style) | horizontal 0, vertical 4, text colour 0, |
// |                                           | brush {0, 0xFFFFFF, 0, 0, 0}, font       |
// |                                           | {weight 400, 8 pt, "Arial", 0, 0}        |
// | standard styles 52770 and 52769           | base 52768, horizontal 1, brush          |
// |                                           | {0, 0xC0C0C0, 0, 0, 0}                   |
// | registered user attributes                | none                                     |
// | grid properties p1 (colour table)         | 8 DWORDs (see kPropertyColours); after   |
// |                                           | reading resized to 8                     |
// | grid properties p2..p6                    | 1, 1, 0, 0, 0                            |
// | grid properties p7, p8, p9..p25, p28      | empty text, 0                            |
// | grid properties p26, p27, p29, p30        | empty                                    |
// | font size / weight / angle as kept        | quarter points (10 bits, 0 unset),       |
// |                                           | weight/100 (4 bits, 15 unset), degrees   |
// |                                           | (9 bits, 511 unset); values that do not  |
// |                                           | fit are rejected when reading; a size is |
// |                                           | read to the nearest quarter point        |
// | base style not found in the styles map    | the style gets no base style             |
// | base style written without a styles map   | resource id 0 and an empty name          |
// | span-cell / delayed-range pool record     | WORD version 1, then a range list        |
// | older user-attribute ids above 0xFFFF     | rejected                                 |
// | a null root object in a file              | rejects the file (it holds no grid)      |
// | bytes after the root object               | ignored                                  |
// | limits: rows 1048576, columns 16384,      | larger counts reject the file            |
// | texts 1048576 characters, byte blocks     |                                          |
// | 16 MiB, DWORD arrays 1048576 entries,     |                                          |
// | text arrays 65535 entries, decoded        |                                          |
// | objects 256 MiB in all                    |                                          |
// ---------------------------------------------------------------------------
namespace grid_choice {
inline constexpr uint32_t kBaseUnitPixels = 16;
inline constexpr uint32_t kUnitsPerPixel = 1000 / kBaseUnitPixels;  // 62
inline constexpr uint16_t kStandardStyleId = 1;
inline constexpr uint32_t kStandardStyleResIds[3] = {52768, 52770, 52769};
inline constexpr uint16_t kStandardStyleIds[3] = {1, 2, 3};
inline constexpr uint16_t kFirstFreeStyleId = 4;
inline constexpr size_t kPropertyColourCount = 8;
inline constexpr uint32_t kPropertyColours[kPropertyColourCount] = {0x00808080, 0x00C0C0C0, 0x00000000, 0x00FFFFFF,
                                                                    0x00000000, 0x00C0C0C0, 0x00000000, 0x00FFFFFF};

inline constexpr uint32_t kMaxRows = 1048576;
inline constexpr uint32_t kMaxCols = 16384;
inline constexpr uint64_t kMaxTextLength = 1048576;
inline constexpr uint64_t kMaxByteBlock = 16u * 1024 * 1024;
inline constexpr uint64_t kMaxDWordArray = 1048576;
inline constexpr uint64_t kMaxTextArray = 65535;
inline constexpr uint64_t kMaxDecodedBytes = 256u * 1024 * 1024;
}  // namespace grid_choice

// Value kind of a cell value.
enum class ValueKind : uint8_t { Text = 0, Number = 1 };

// Attribute mask bits of a cell style.
namespace style_bit {
inline constexpr uint32_t kHorzAlign = 0x1;
inline constexpr uint32_t kVertAlign = 0x2;
inline constexpr uint32_t kS1 = 0x4;
inline constexpr uint32_t kS0 = 0x8;
inline constexpr uint32_t kBrush = 0x10;
inline constexpr uint32_t kTextColour = 0x20;
inline constexpr uint32_t kS2 = 0x40;
inline constexpr uint32_t kS3 = 0x80;
inline constexpr uint32_t kBorders = 0x100;
inline constexpr uint32_t kFont = 0x200;
inline constexpr uint32_t kValue = 0x400;
inline constexpr uint32_t kSecondText = 0x800;
inline constexpr uint32_t kS4 = 0x1000;
inline constexpr uint32_t kS5 = 0x2000;
inline constexpr uint32_t kBaseStyle = 0x4000;
inline constexpr uint32_t kS6 = 0x8000;
inline constexpr uint32_t kS7 = 0x10000;
inline constexpr uint32_t kS8 = 0x20000;
inline constexpr uint32_t kNoData = 0x40000;
inline constexpr uint32_t kS9 = 0x80000;
inline constexpr uint32_t kS16 = 0x100000;
inline constexpr uint32_t kS10 = 0x200000;
inline constexpr uint32_t kS11 = 0x400000;
inline constexpr uint32_t kS12 = 0x800000;
inline constexpr uint32_t kS13 = 0x1000000;
inline constexpr uint32_t kS14 = 0x2000000;
inline constexpr uint32_t kS15 = 0x4000000;
inline constexpr uint32_t kAll = 0x7FFFFFF;
}  // namespace style_bit

struct CGXBrush {
    uint32_t style = 0;       // 0..3
    uint32_t background = 0;  // colour value
    uint32_t hatch = 0;       // 0..7
    uint32_t pattern = 0;     // 0..127
    uint32_t foreground = 0;  // colour value
    bool operator==(const CGXBrush&) const = default;
};

// One border.  Style 7 is an unset pen.
struct CGXPen {
    static constexpr uint32_t kUnset = 7;
    uint32_t style = kUnset;  // 0..6, 7 unset
    int32_t width = 0;
    uint32_t colour = 0;
    bool IsSet() const { return style != kUnset; }
    bool operator==(const CGXPen&) const = default;
};

// A font as the grid keeps it.
struct CGXFont {
    static constexpr uint8_t kWeightUnset = 15;
    static constexpr uint16_t kSizeUnset = 0;
    static constexpr uint16_t kAngleUnset = 511;
    uint8_t weight100 = kWeightUnset;     // weight / 100, 0..14
    uint16_t sizeQuarterPt = kSizeUnset;  // size in quarter points, 1..1023
    uint16_t angleDeg = kAngleUnset;      // degrees, 0..510
    uint8_t onOff = 0;                    // f1..f6: bits 0x1..0x20
    std::optional<Text> faceName;         // with f7, f8 below
    uint8_t f7 = 0, f8 = 0;

    void SetSizePoints(double points);  // truncated to quarter points
    bool operator==(const CGXFont&) const = default;
};

// A user attribute value: the plain kind holds a value kind and a text
// (kinds 3 and 4) or 8 raw bytes (other kinds); the ellipse kind one WORD.
struct CGXUserAttribute {
    bool ellipse = false;  // CGXEllipseUserAttribute
    uint16_t ellipseValue = 0;
    uint8_t kind = 0;  // 3, 4: text; else raw number bytes
    Text text;
    uint64_t raw = 0;
    bool operator==(const CGXUserAttribute&) const = default;
};

// User attributes of a style, by attribute id.
struct CGXUserAttributeMap {
    std::map<uint16_t, CGXUserAttribute> attributes;
    bool operator==(const CGXUserAttributeMap&) const = default;
};

// A cell style: the attribute mask says which members are set.
struct CGXStyle {
    uint32_t mask = 0;
    uint32_t horzAlign = 0;  // 0 left, 1 centred, 2 right
    uint32_t vertAlign = 0;  // 0 top, 4 centred, 8 bottom
    bool s1 = false;
    uint32_t s0 = 0;  // a 16-bit id
    CGXBrush brush;
    uint32_t textColour = 0;
    bool s2 = false, s3 = false;
    std::array<CGXPen, 4> borders{};  // used when kBorders is set
    CGXFont font;
    Text value;
    uint8_t valueKind = 0;  // 0 text, 1 number, 2..7 the kit's other kinds
    Text secondText;
    bool s4 = false;
    uint16_t s5 = 0;
    uint16_t baseStyle = 0;  // style id in the context styles map
    bool s6 = false, s7 = false;
    uint8_t s8 = 0;  // 0..3
    bool s9 = false;
    bool s10 = false, s11 = false;
    uint8_t s12 = 0;  // 3 bits
    uint64_t s16 = 0;
    uint8_t s13 = 0;  // 5 bits
    uint8_t s14 = 0;  // 4 bits
    bool s15 = false;
    std::optional<CGXUserAttributeMap> userAttributes;

    bool Has(uint32_t bit) const { return (mask & bit) != 0; }
    bool IsNumber() const { return valueKind == 1; }
    // Replaces the value and its kind; leaves every other attribute alone.
    void SetValue(const Text& text, ValueKind kind);
    bool operator==(const CGXStyle&) const = default;
};

// Style array indexed by row or column (sparse; `size` as the grid keeps it).
struct CGXStylePtrArray {
    uint32_t size = 0;
    std::map<uint32_t, CGXStyle> entries;
    bool operator==(const CGXStylePtrArray&) const = default;
};

// Table of style arrays indexed by row.
struct CGXStylePtrArrayPtrArray {
    uint32_t size = 0;
    std::map<uint32_t, CGXStylePtrArray> rows;
    bool operator==(const CGXStylePtrArrayPtrArray&) const = default;
};

// Cell data: counts without the header row and column.
struct CGXData {
    uint32_t m_nRows = 0;
    uint32_t m_nCols = 0;
    CGXStylePtrArrayPtrArray m_apapCellStyle;
    CGXStylePtrArray m_apRowBaseStyle;
    CGXStylePtrArray m_apColBaseStyle;

    void SetRowCount(uint32_t rows);
    void SetColCount(uint32_t cols);
    const CGXStyle* GetCellStyle(uint32_t row, uint32_t col) const;
    CGXStyle& CellStyle(uint32_t row, uint32_t col);  // creates the entry
    bool operator==(const CGXData&) const = default;
};

struct CGXStylesMap {
    struct ControlName {
        uint32_t id = 0;  // 16-bit control id
        Text name;
        bool operator==(const ControlName&) const = default;
    };
    struct BaseStyle {
        uint16_t id = 0;
        uint32_t resourceId = 0;  // 0: created by name
        Text name;
        bool system = false;
        CGXStyle style;
        bool operator==(const BaseStyle&) const = default;
    };
    struct UserAttributeInfo {
        uint32_t id = 0;
        CGXStyle style;
        bool operator==(const UserAttributeInfo&) const = default;
    };

    Text name;
    std::vector<ControlName> controlNames;
    std::vector<BaseStyle> baseStyles;
    uint16_t nextStyleId = 1;
    std::vector<UserAttributeInfo> userAttributes;
    // Style ids of the standard styles with resource ids 52768, 52770, 52769
    // (0 when the map has none).
    std::array<uint16_t, 3> standardStyleIds{};

    // The grid's standard map: three standard base styles named "UA%u".
    static CGXStylesMap CreateStandard();
    const BaseStyle* FindById(uint16_t id) const;
    const BaseStyle* FindByResourceId(uint32_t resourceId) const;
    const BaseStyle* FindByName(const Text& name) const;
    // Name of user attribute `id`: "UA%u" of (id & 0xFFFF).
    static Text UserAttributeName(uint32_t id);
    bool operator==(const CGXStylesMap&) const = default;
};

struct CGXProperties {
    struct UserProperty {
        Text name;
        std::optional<CGXStyle> style;
        bool operator==(const UserProperty&) const = default;
    };
    std::vector<uint32_t> p1;  // colour table, kPropertyColourCount
    std::array<bool, 5> p2to6{true, true, false, false, false};
    Text p7;
    uint32_t p8 = 0;
    std::map<uint32_t, UserProperty> userProperties;  // id never 0
    std::array<uint32_t, 15> p9to23{};
    uint16_t p24 = 0, p25 = 0;
    std::vector<uint32_t> p26, p27;
    CGXData p29, p30;
    uint32_t p28 = 0;

    CGXProperties();
    bool operator==(const CGXProperties&) const = default;
};

struct CGXPrintDevice {
    std::vector<uint8_t> block1, block2;
    bool operator==(const CGXPrintDevice&) const = default;
};

struct CGXRange {
    uint32_t top = 0, left = 0, bottom = 0, right = 0;
    uint8_t kind = 0;  // 0 cells, 1 rows, 2 columns, 3 table
    bool valid = true;
    bool operator==(const CGXRange&) const = default;
};

using CGXRangeList = std::vector<CGXRange>;

// Span-cell and delayed-range pools: a list of ranges.
struct CGXRangePool {
    CGXRangeList ranges;
    bool operator==(const CGXRangePool&) const = default;
};

// The grid parameter object.  A new object holds the defaults of a fresh
// parameter object and owns nothing; InitGridObjects() gives it the styles
// map, data and properties that a grid creates when it initialises.
class CGXGridParam {
public:
    // Flags g1..g26 (index 0 unused), settings w1..w12 and d1..d10.
    std::array<bool, 27> g{};
    std::array<int32_t, 13> w{};
    std::array<uint32_t, 11> d{};
    uint32_t m_nDefaultColWidth = 10000;  // stored units
    uint32_t m_nDefaultRowHeight = 1200;  // stored units
    Text textSetting;

    // Owned objects (a null pointer: not owned, not written).
    std::unique_ptr<CGXStylesMap> m_pStylesMap;
    std::unique_ptr<CGXData> m_pData;
    std::unique_ptr<CGXProperties> m_pProperties;
    std::unique_ptr<CGXPrintDevice> m_pPD;

    CGXRangeList m_SelRects;                   // first range list
    CGXRangeList m_CoveredCells;               // second range list
    std::map<uint32_t, int32_t> m_RowHeights;  // stored units
    std::map<uint32_t, int32_t> m_ColWidths;   // stored units
    std::vector<uint8_t> bytes1, bytes2;

    uint16_t m_nFloatCellsMode = 0;
    uint16_t m_nMergeCellsMode = 0;
    std::optional<CGXRangePool> delayedPoolA, spanPoolA;
    std::optional<CGXRangePool> delayedPoolB, spanPoolB1, spanPoolB2;

    CGXGridParam();
    CGXGridParam(const CGXGridParam& other);
    CGXGridParam& operator=(const CGXGridParam& other);
    CGXGridParam(CGXGridParam&&) noexcept = default;
    CGXGridParam& operator=(CGXGridParam&&) noexcept = default;
    ~CGXGridParam();

    // Creates the styles map, the cell data and the properties where missing.
    void InitGridObjects();

    // Convenience for the grid windows (creates the data where missing).
    uint32_t GetRowCount() const;
    uint32_t GetColCount() const;
    void SetRowCount(uint32_t rows);
    void SetColCount(uint32_t cols);
    // Replaces the value and its kind of cell (row, col), leaving the rest of
    // the cell's style alone.
    void SetValue(uint32_t row, uint32_t col, const Text& text, ValueKind kind = ValueKind::Text);
    // The cell's value; empty for a cell without one.
    Text GetValue(uint32_t row, uint32_t col) const;
    const CGXStyle* GetCellStyle(uint32_t row, uint32_t col) const;

    // Sizes in pixels (converted with the base unit of grid_choice).
    void SetColWidthPixels(uint32_t col, int32_t pixels);
    int32_t GetColWidthPixels(uint32_t col) const;
    void SetRowHeightPixels(uint32_t row, int32_t pixels);
    int32_t GetRowHeightPixels(uint32_t row) const;

    bool operator==(const CGXGridParam& other) const;
};

}  // namespace gridkit

/*
 * Implements the grid kit's document model: cell data kept in sparse maps, the standard styles
 * map, parameter defaults, the unit conversions for sizes, deep copy and equality. Cell data keeps
 * each array's `size` at count + 1, because row 0 and column 0 are the headers. The parameter
 * object's setters create its CGXData on first use and hand the work to it, while the getters
 * never create anything and answer 0, empty or nullptr instead. Copying clones every owned part,
 * so two parameter objects never share one.
 */
#include "grid_param.h"

#include <algorithm>
#include <string>

namespace gridkit {

namespace {

// Widens each char to one UTF-16 unit; here it only ever gets "UA" followed by decimal digits.
Text AsciiText(const std::string& s) { return Text(s.begin(), s.end()); }

}  // namespace

void CGXFont::SetSizePoints(double points) {
    // The negated test also catches NaN, so a negative or NaN size becomes 0 (unset); above 1023
    // the value is clamped to fit 10 bits, and the cast truncates: 8.3 pt gives 33.2, stored as
    // 33.
    double quarters = points * 4.0;
    if (!(quarters >= 0.0)) quarters = 0.0;
    if (quarters > 1023.0) quarters = 1023.0;
    sizeQuarterPt = static_cast<uint16_t>(quarters);
}

void CGXStyle::SetValue(const Text& text, ValueKind kind) {
    // The mask bit is needed because GetValue ignores `value` unless kValue is set.
    mask |= style_bit::kValue;
    value = text;
    valueKind = static_cast<uint8_t>(kind);
}

// ---- CGXData ----------------------------------------------------------------

void CGXData::SetRowCount(uint32_t rows) {
    // Clamped to kMaxRows; entries with a row index above `rows` are erased, so rows = 3 gives
    // size 4 and keeps entries 0..3.
    rows = std::min(rows, grid_choice::kMaxRows);
    m_nRows = rows;
    m_apapCellStyle.size = rows + 1;
    m_apapCellStyle.rows.erase(m_apapCellStyle.rows.upper_bound(rows), m_apapCellStyle.rows.end());
    m_apRowBaseStyle.size = rows + 1;
    m_apRowBaseStyle.entries.erase(m_apRowBaseStyle.entries.upper_bound(rows), m_apRowBaseStyle.entries.end());
}

void CGXData::SetColCount(uint32_t cols) {
    cols = std::min(cols, grid_choice::kMaxCols);
    m_nCols = cols;
    // Each existing row array is trimmed the same way, so no stored cell lies beyond the new
    // column count.
    for (auto& [row, array] : m_apapCellStyle.rows) {
        array.size = cols + 1;
        array.entries.erase(array.entries.upper_bound(cols), array.entries.end());
    }
    m_apColBaseStyle.size = cols + 1;
    m_apColBaseStyle.entries.erase(m_apColBaseStyle.entries.upper_bound(cols), m_apColBaseStyle.entries.end());
}

// Never creates entries; the pointer stays valid until that map entry is erased, for example by
// SetRowCount or SetColCount.
const CGXStyle* CGXData::GetCellStyle(uint32_t row, uint32_t col) const {
    auto r = m_apapCellStyle.rows.find(row);
    if (r == m_apapCellStyle.rows.end()) return nullptr;
    auto c = r->second.entries.find(col);
    return c == r->second.entries.end() ? nullptr : &c->second;
}

// Creates the row and the cell where missing and only ever grows the sizes; a new row array gets
// at least m_nCols + 1 so it matches the column count; m_nRows and m_nCols are left as they are.
CGXStyle& CGXData::CellStyle(uint32_t row, uint32_t col) {
    m_apapCellStyle.size = std::max(m_apapCellStyle.size, row + 1);
    CGXStylePtrArray& array = m_apapCellStyle.rows[row];
    array.size = std::max({array.size, col + 1, m_nCols + 1});
    return array.entries[col];
}

// ---- CGXStylesMap -----------------------------------------------------------

CGXStylesMap CGXStylesMap::CreateStandard() {
    // Entry 0 is the standard style itself; entries 1 and 2 take it as their base. Names come from
    // the resource id, such as "UA52768"; weight100 4 stands for weight 400, and 8 pt is kept as
    // 32 quarter points.
    CGXStylesMap map;
    for (int i = 0; i < 3; ++i) {
        BaseStyle base;
        base.id = grid_choice::kStandardStyleIds[i];
        base.resourceId = grid_choice::kStandardStyleResIds[i];
        base.name = AsciiText("UA" + std::to_string(base.resourceId));
        base.system = true;
        CGXStyle& s = base.style;
        if (i == 0) {
            s.mask = style_bit::kHorzAlign | style_bit::kVertAlign | style_bit::kBrush | style_bit::kTextColour |
                     style_bit::kFont;
            s.horzAlign = 0;
            s.vertAlign = 4;
            s.brush = CGXBrush{0, 0x00FFFFFF, 0, 0, 0};
            s.textColour = 0;
            s.font.weight100 = 4;
            s.font.SetSizePoints(8);
            s.font.faceName = u"Arial";
        } else {
            s.mask = style_bit::kHorzAlign | style_bit::kBrush | style_bit::kBaseStyle;
            s.horzAlign = 1;
            s.brush = CGXBrush{0, 0x00C0C0C0, 0, 0, 0};
            s.baseStyle = grid_choice::kStandardStyleId;
        }
        map.baseStyles.push_back(std::move(base));
        map.standardStyleIds[i] = grid_choice::kStandardStyleIds[i];
    }
    // Ids 1..3 are taken by the standard styles, so new styles start at 4.
    map.nextStyleId = grid_choice::kFirstFreeStyleId;
    return map;
}

// Linear searches; the first match wins.
const CGXStylesMap::BaseStyle* CGXStylesMap::FindById(uint16_t id) const {
    for (const auto& b : baseStyles)
        if (b.id == id) return &b;
    return nullptr;
}

const CGXStylesMap::BaseStyle* CGXStylesMap::FindByResourceId(uint32_t resourceId) const {
    // 0 marks a style created by name, so it never matches here.
    if (resourceId == 0) return nullptr;
    for (const auto& b : baseStyles)
        if (b.resourceId == resourceId) return &b;
    return nullptr;
}

const CGXStylesMap::BaseStyle* CGXStylesMap::FindByName(const Text& name) const {
    // An empty name never matches, not even a base style whose name is empty.
    if (name.empty()) return nullptr;
    for (const auto& b : baseStyles)
        if (b.name == name) return &b;
    return nullptr;
}

// Only the low 16 bits count: 0x10005 gives "UA5".
Text CGXStylesMap::UserAttributeName(uint32_t id) { return AsciiText("UA" + std::to_string(id & 0xFFFF)); }

// ---- CGXProperties ----------------------------------------------------------

CGXProperties::CGXProperties()
    : p1(std::begin(grid_choice::kPropertyColours), std::end(grid_choice::kPropertyColours)) {}

// ---- CGXGridParam -----------------------------------------------------------

CGXGridParam::CGXGridParam() {
    // Flags: g1 1, g2 1, g3 0, g4 1, g5 1, g6 1, g7 1, g8 1, g10 0, g11 1,
    // g12 1, g13 1; the rest 0.
    for (int i : {1, 2, 4, 5, 6, 7, 8, 11, 12, 13}) g[i] = true;
    // Defaults of a fresh parameter object, see the table in grid_param.h.
    w[1] = 0x00FF;
    w[2] = 0x00B2;
    w[3] = 0x00B2;
    w[4] = 1;
    w[5] = 2;
    w[10] = 4;
    d[8] = 512;
    d[9] = 0xFFFFFFFFu;
    d[10] = 0xFFFFFFFFu;
    // Header sizes in stored units: 1400 / 62 reads back as 22 px and 6000 / 62 as 96 px.
    m_RowHeights[0] = 1400;
    m_ColWidths[0] = 6000;
}

// A null owned pointer stays null in the copy; any other is cloned into a new object.
CGXGridParam::CGXGridParam(const CGXGridParam& o)
    : g(o.g),
      w(o.w),
      d(o.d),
      m_nDefaultColWidth(o.m_nDefaultColWidth),
      m_nDefaultRowHeight(o.m_nDefaultRowHeight),
      textSetting(o.textSetting),
      m_pStylesMap(o.m_pStylesMap ? std::make_unique<CGXStylesMap>(*o.m_pStylesMap) : nullptr),
      m_pData(o.m_pData ? std::make_unique<CGXData>(*o.m_pData) : nullptr),
      m_pProperties(o.m_pProperties ? std::make_unique<CGXProperties>(*o.m_pProperties) : nullptr),
      m_pPD(o.m_pPD ? std::make_unique<CGXPrintDevice>(*o.m_pPD) : nullptr),
      m_SelRects(o.m_SelRects),
      m_CoveredCells(o.m_CoveredCells),
      m_RowHeights(o.m_RowHeights),
      m_ColWidths(o.m_ColWidths),
      bytes1(o.bytes1),
      bytes2(o.bytes2),
      m_nFloatCellsMode(o.m_nFloatCellsMode),
      m_nMergeCellsMode(o.m_nMergeCellsMode),
      delayedPoolA(o.delayedPoolA),
      spanPoolA(o.spanPoolA),
      delayedPoolB(o.delayedPoolB),
      spanPoolB1(o.spanPoolB1),
      spanPoolB2(o.spanPoolB2) {}

// The copy is built before anything is replaced, so when copying throws, *this is left unchanged;
// the defaulted move assignment then takes the copy over.
CGXGridParam& CGXGridParam::operator=(const CGXGridParam& other) {
    if (this != &other) {
        CGXGridParam copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CGXGridParam::~CGXGridParam() = default;

// Keeps parts that already exist; the print device is never created here.
void CGXGridParam::InitGridObjects() {
    if (!m_pStylesMap) m_pStylesMap = std::make_unique<CGXStylesMap>(CGXStylesMap::CreateStandard());
    if (!m_pData) m_pData = std::make_unique<CGXData>();
    if (!m_pProperties) m_pProperties = std::make_unique<CGXProperties>();
}

// Without data both counts are 0, and the getters do not create it.
uint32_t CGXGridParam::GetRowCount() const { return m_pData ? m_pData->m_nRows : 0; }
uint32_t CGXGridParam::GetColCount() const { return m_pData ? m_pData->m_nCols : 0; }

// Creates empty data first, so the setter works on a new object too; the clamping happens in
// CGXData.
void CGXGridParam::SetRowCount(uint32_t rows) {
    if (!m_pData) m_pData = std::make_unique<CGXData>();
    m_pData->SetRowCount(rows);
}

void CGXGridParam::SetColCount(uint32_t cols) {
    if (!m_pData) m_pData = std::make_unique<CGXData>();
    m_pData->SetColCount(cols);
}

void CGXGridParam::SetValue(uint32_t row, uint32_t col, const Text& text, ValueKind kind) {
    if (!m_pData) m_pData = std::make_unique<CGXData>();
    // CellStyle creates the cell's entry, so setting a value outside the current counts grows the
    // array sizes.
    m_pData->CellStyle(row, col).SetValue(text, kind);
}

Text CGXGridParam::GetValue(uint32_t row, uint32_t col) const {
    const CGXStyle* s = GetCellStyle(row, col);
    // A style without the kValue bit yields empty text even when `value` holds characters.
    return s && s->Has(style_bit::kValue) ? s->value : Text();
}

const CGXStyle* CGXGridParam::GetCellStyle(uint32_t row, uint32_t col) const {
    return m_pData ? m_pData->GetCellStyle(row, col) : nullptr;
}

void CGXGridParam::SetColWidthPixels(uint32_t col, int32_t pixels) {
    // Pixels are clamped to 0..1048576 first, so the product (at most 65011712) fits in int32_t;
    // 100 px gives 6200 units.
    m_ColWidths[col] = static_cast<int32_t>(grid_choice::kUnitsPerPixel) * std::clamp(pixels, 0, 1 << 20);
}

int32_t CGXGridParam::GetColWidthPixels(uint32_t col) const {
    auto it = m_ColWidths.find(col);
    // A column without its own width uses the default, 10000 units, which gives 161 px; the
    // division truncates.
    int64_t units = it != m_ColWidths.end() ? it->second : m_nDefaultColWidth;
    return static_cast<int32_t>(units / static_cast<int64_t>(grid_choice::kUnitsPerPixel));
}

void CGXGridParam::SetRowHeightPixels(uint32_t row, int32_t pixels) {
    m_RowHeights[row] = static_cast<int32_t>(grid_choice::kUnitsPerPixel) * std::clamp(pixels, 0, 1 << 20);
}

int32_t CGXGridParam::GetRowHeightPixels(uint32_t row) const {
    auto it = m_RowHeights.find(row);
    int64_t units = it != m_RowHeights.end() ? it->second : m_nDefaultRowHeight;
    return static_cast<int32_t>(units / static_cast<int64_t>(grid_choice::kUnitsPerPixel));
}

namespace {
template <class T>
bool SameOwned(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
    // Two nulls are equal, a single null is unequal, and otherwise the owned objects are compared
    // by value.
    if (!a || !b) return !a && !b;
    return *a == *b;
}
}  // namespace

bool CGXGridParam::operator==(const CGXGridParam& o) const {
    // Compares the owned parts by content, not by address, so a deep copy compares equal to its
    // source.
    return g == o.g && w == o.w && d == o.d && m_nDefaultColWidth == o.m_nDefaultColWidth &&
           m_nDefaultRowHeight == o.m_nDefaultRowHeight && textSetting == o.textSetting &&
           SameOwned(m_pStylesMap, o.m_pStylesMap) && SameOwned(m_pData, o.m_pData) &&
           SameOwned(m_pProperties, o.m_pProperties) && SameOwned(m_pPD, o.m_pPD) && m_SelRects == o.m_SelRects &&
           m_CoveredCells == o.m_CoveredCells && m_RowHeights == o.m_RowHeights && m_ColWidths == o.m_ColWidths &&
           bytes1 == o.bytes1 && bytes2 == o.bytes2 && m_nFloatCellsMode == o.m_nFloatCellsMode &&
           m_nMergeCellsMode == o.m_nMergeCellsMode && delayedPoolA == o.delayedPoolA && spanPoolA == o.spanPoolA &&
           delayedPoolB == o.delayedPoolB && spanPoolB1 == o.spanPoolB1 && spanPoolB2 == o.spanPoolB2;
}

}  // namespace gridkit

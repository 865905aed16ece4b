/*
 * Turns engine VARIANT values into grid cell text and kind, and cell text back into numbers,
 * without regard to the user's locale. Numbers are written by std::to_chars and read by scanning a
 * decimal prefix that the C-locale strtod then converts. ShowResultValue writes ResultCellValue's
 * answer into the grid, or leaves the cell alone when there is none.
 */
#include "workbench/app/display_rule.h"

#include <charconv>
#include <cstring>
#include <string>

#include "platform/c_locale.h"
#include "workbench/app/grid_wnd.h"

namespace brumora {

QString FormatNumber(double value) {
    char buf[64];
    // General format with precision 13 matches "%.13g" and never consults the locale: 0.1 gives
    // "0.1", 1e20 gives "1e+20". 64 characters hold any double at this precision.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 13);
    return QString::fromLatin1(buf, res.ptr - buf);
}

std::optional<CellValue> ResultCellValue(const VARIANT& v, DisplayOptions options) {
    switch (v.vt) {
    case VT_BSTR: {
        const BSTR s = v.bstrVal;
        // A null BSTR is shown as an empty text cell.
        if (!s) return CellValue{QString(), CellKind::Text};
        // The text ends at its first null unit (or at its stored length).
        const uint32_t len = SysStringLen(s);
        uint32_t n = 0;
        while (n < len && s[n] != 0) ++n;
        return CellValue{QString::fromUtf16(s, n), CellKind::Text};
    }
    case VT_EMPTY:
        if (!options.showEmpty) return std::nullopt;
        break;
    case VT_I2:
        if (options.shortAsInteger) return CellValue{QString::number(v.iVal), CellKind::Number};
        break;
    default: break;
    }
    // Any other kind: the 8-byte value field read as a double.
    double d;
    std::memcpy(&d, &v.llVal, sizeof d);
    return CellValue{FormatNumber(d), CellKind::Number};
}

void ShowResultValue(CGridWnd& grid, int row, int col, const VARIANT& v, DisplayOptions options) {
    if (auto cell = ResultCellValue(v, options)) grid.SetValueRange(row, col, cell->text, cell->kind);
}

double ReadNumber(const QString& text) {
    const std::string s = text.toStdString();
    const char* p = s.c_str();
    const char* end = p + s.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
    const char* start = p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    std::size_t mantissaDigits = 0;
    while (p < end && *p >= '0' && *p <= '9') ++p, ++mantissaDigits;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && *p >= '0' && *p <= '9') ++p, ++mantissaDigits;
    }
    // A sign or point with no digit gives 0: "-", "." and "-.x" all read as 0.
    if (mantissaDigits == 0) return 0.0;
    // The exponent counts only when a digit follows it: "1e" and "1e+" read as 1, "2.5e3x" reads
    // as 2500.
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-')) ++q;
        if (q < end && *q >= '0' && *q <= '9') {
            while (q < end && *q >= '0' && *q <= '9') ++q;
            p = q;
        }
    }
    // Only the decimal number found above is converted, in the C locale.
    const std::string number(start, p);
    return platform::StrtodC(number.c_str(), nullptr);
}

}  // namespace brumora

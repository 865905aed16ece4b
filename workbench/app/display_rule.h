// How the workbench turns engine values into grid cells and grid cells into
// input numbers.  Every result grid shows its values by ShowResultValue;
// numbers are read and written in the C locale whatever the user's locale.
#pragma once

#include <QString>

#include <optional>

#include "quorvel.h"

namespace brumora {

class CGridWnd;

// Kind of value a grid cell holds (as the document file stores it).
enum class CellKind { Text = 0, Number = 1 };

struct CellValue {
    QString text;
    CellKind kind;
    friend bool operator==(const CellValue&, const CellValue&) = default;
};

// Variations of the display rule: the form view uses the defaults; a grid
// may show 16-bit integers as "%d" and write empty values as numbers too.
struct DisplayOptions {
    bool shortAsInteger = false;  // VT_I2 shown with "%d"
    bool showEmpty = false;       // VT_EMPTY shown like any other kind
};

// The cell value that one engine value gives, or nothing when the cell is
// to keep what it shows (an empty value under the default rule).
std::optional<CellValue> ResultCellValue(const VARIANT& v, DisplayOptions options = {});

// "%.13g" with '.' as the decimal point, whatever the locale.
QString FormatNumber(double value);

// Shows one value in the cell (row, col) by the display rule.  The value
// itself is left alone: the caller releases it when it owns it.
void ShowResultValue(CGridWnd& grid, int row, int col, const VARIANT& v, DisplayOptions options = {});

// Reads the number that a cell's text starts with: leading white space is
// skipped, the longest leading part that forms a decimal number is taken
// ('.' as the decimal point), and a text with no leading number gives 0.
double ReadNumber(const QString& text);

}  // namespace brumora

/*
 * Supplies the captions of the form view's rows: a fixed list for the input rows and a sparse
 * table for the result rows. ResultCaption builds the table in a function-local static at its
 * first call and shares it afterwards. Rows with no caption, and row numbers outside the range,
 * give an empty string.
 */
#include "workbench/app/form_captions.h"

#include <array>
#include <initializer_list>
#include <iterator>

namespace brumora {
namespace {

// Entry i is the caption of input row i + 1; rows past the list get none.
constexpr const char* kInputCaptions[] = {
    "Duct width (mm)",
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
    "Air inlet temperature \u00B0C",
    "Inlet relative humidity (%)",
    "Air outlet temperature \u00B0C",
    "Outlet relative humidity (%)",
    "Drop eliminator type",
    "Market (0: NON USA - 1: USA",
    "Humidification load (kg/h)",
    "Nozzle holder manifolds arrangement (0: auto - 1: vertical - 2: horizontal)",
    "Brumora Type (0: Brumora - 1: Brumora Lumex)",
    "Inverse osmosis system (0: No - 1: Yes)",
};

// The array holds kResultRows + 1 entries so that row numbers index it directly; entry 0 stays
// empty.
std::array<QString, kResultRows + 1> BuildResultCaptions() {
    std::array<QString, kResultRows + 1> rows;
    // Writes the captions to consecutive rows from first: put(82, {...}) with two captions fills
    // rows 82 and 83.
    auto put = [&rows](int first, std::initializer_list<const char*> captions) {
        int r = first;
        for (const char* c : captions) rows[r++] = QString::fromUtf8(c);
    };
    put(1, {"Efficienza", "Portata massima acqua (gw l/h)", "Portata max telaio", "Portata min telaio",
            "Frequenza pompa", "Giri pompa (RPM)", "Numero totale ugelli", "Numero tappi", "Numero valvole",
            "Codice pompa", "Altezza rack", "Lunghezza rack", "Moduli rack altezza", "Moduli rack lunghezza"});
    // Rows 15 to 18 take the nozzle counts of circuits 1 to 4, rows 19 to 22 their collector
    // counts.
    for (int i = 1; i <= 4; ++i) {
        rows[14 + i] = QStringLiteral("N\u00B0 ugelli circuito %1").arg(i);
        rows[18 + i] = QStringLiteral("N\u00B0 collettori circuito %1").arg(i);
    }
    // Fills rows 23 to 29.
    put(23, {"Temperatura uscita ", "Umidit\u00E0 relativa uscita", "Potenza assorbita pompa", "//",
             "Costo telaio semiassemblato", "Costo telaio assemblato", "Sovrapposizione curve"});
    put(63, {"Numero separatori"});
    put(82, {"Base separatore", "Altezza separatore"});
    put(121, {"Modello Brumora"});
    put(141, {"Codice prodotto finito"});
    put(225, {"Prezzo totale", "Prezzo stazione pompaggio", "Prezzo rack", "Prezzo struttura separatore"});
    const char* modules[] = {"5x5", "5x4", "5x3", "4x5", "4x4", "4x3", "3x5", "3x4", "3x3"};
    // Rows 229 to 237 follow the list in order: 229 for "5x5", 237 for "3x3".
    for (int i = 0; i < 9; ++i)
        rows[229 + i] = QStringLiteral("Prezzo separatore di gocce modulo %1").arg(QLatin1String(modules[i]));
    put(238, {"Prezzo elettrovalvola", "Viti", "Etichetta", "Quadro slave"});
    put(275, {"Filtro ingresso acqua", "Riduttore di pressione ingresso acqua", "tanica olio pompa"});
    // Rows 278 to 284, "Tubo 1" to "Tubo 7", right after the three rows 275 to 277 written above.
    for (int i = 1; i <= 7; ++i) rows[277 + i] = QStringLiteral("Tubo %1").arg(i);
    // Fills rows 301 to 318.
    put(301, {"Os. prod code", "Os. prod qty", "Os. storage code 1", "Os. storage qty 1", "Os. storage code 2",
              "Os. storage qty 2", "Os. gauge code", "Os. gauge qty", "Os. hum hose code 1", "Os. hum hose qty 1",
              "Os. hum hose code 2", "Os. hum hose qty 2", "Os. storage hose code", "Os. storage hose qty",
              "Os. antiscalant code", "Os. antiscalant qty", "Os. UV code", "Os. UV qty"});
    const char* dims[] = {"width", "height", "depth", "weight", "supply", "power"};
    const char* units[] = {"Os. prod", "Os. storage 1", "Os. storage 2"};
    // Each unit takes six rows, dimension k of unit u at row 319 + 6u + k: "Os. storage 1 depth"
    // is row 319 + 6 + 2 = 327, and the block ends at 336.
    for (int u = 0; u < 3; ++u)
        for (int k = 0; k < 6; ++k)
            rows[319 + 6 * u + k] = QStringLiteral("%1 %2").arg(QLatin1String(units[u]), QLatin1String(dims[k]));
    // Fills rows 337 to 345.
    put(337, {"Osmosis prod price", "Osmosis storage 1 price", "Osmosis storage 2 price", "Osmosis gauge price",
              "Osmosis hum hose 1 price", "Osmosis hum hose 2 price", "Osmosis storage hose price",
              "Osmosis antiscalant price", "Osmosis UV price"});
    return rows;
}

}  // namespace

QString InputCaption(int row) {
    constexpr int n = int(std::size(kInputCaptions));
    // Rows 1 to n map to entries 0 to n - 1; any other row gives an empty caption.
    return row >= 1 && row <= n ? QString::fromUtf8(kInputCaptions[row - 1]) : QString();
}

QString ResultCaption(int row) {
    // Built once, at the first call; later calls only read it.
    static const std::array<QString, kResultRows + 1> captions = BuildResultCaptions();
    return row >= 1 && row <= kResultRows ? captions[row] : QString();
}

}  // namespace brumora

// Helpers of the selection dialogs' tests: the fixture they share, value
// makers, combo lists, an Italian-locale scope, recording stand-ins for the
// engine functions and the checks that every result-grid dialog passes.
#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "quorvel.h"
#include "test_support.h"
#include "workbench/app/brumora_app.h"
#include "workbench/app/dialogs/dlg_common_controls.h"
#include "workbench/app/display_rule.h"
#include "workbench/app/grid_wnd.h"
#include "workbench/app/main_frame.h"

namespace brumora::test {

inline VARIANT Number(double d) {
    VARIANT v;
    std::memset(&v, 0, sizeof v);
    v.vt = VT_R8;
    v.dblVal = d;
    return v;
}

// A new text; whoever receives it owns it.
inline VARIANT Text(const char16_t* s) {
    VARIANT v;
    std::memset(&v, 0, sizeof v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(s, uint32_t(std::char_traits<char16_t>::length(s)));
    return v;
}

inline QStringList ComboItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; combo && i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

inline QString EditText(const QWidget& dialog, int id) {
    const auto* edit = DlgItemAs<QLineEdit>(dialog, id);
    return edit ? edit->text() : QStringLiteral("<no edit %1>").arg(id);
}

inline void SetEditText(const QWidget& dialog, int id, const QString& text) {
    if (auto* edit = DlgItemAs<QLineEdit>(dialog, id)) edit->setText(text);
}

// The user's locale is Italian (decimal comma) while it lives, in Qt and in
// the C library where the system has that locale.
class ItalianLocale {
public:
    ItalianLocale() : m_oldC(std::setlocale(LC_ALL, nullptr)) {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        if (!std::setlocale(LC_ALL, "it_IT.UTF-8")) std::setlocale(LC_ALL, "it_IT");
    }
    ~ItalianLocale() {
        std::setlocale(LC_ALL, m_oldC.c_str());
        QLocale::setDefault(m_oldQt);
    }

private:
    QLocale m_oldQt;
    std::string m_oldC;
};

// What the recording stand-ins saw: the last record, the compute results,
// and the indexes asked for.
template <std::size_t N>
struct EngineLog {
    std::array<double, N> input{};
    int computeCalls = 0;
    int result = 0;
    std::vector<int> fetched;
    void Reset() { *this = EngineLog(); }

    // A compute stand-in's part: keeps the record and counts the call.
    void Record(const double* in) {
        std::memcpy(input.data(), in, sizeof(double) * N);
        ++computeCalls;
    }
    // The library's compute, with the record and its answer kept.
    template <class Compute, class... Rest>
    int Library(Compute compute, const double* in, Rest... rest) {
        std::memcpy(input.data(), in, sizeof(double) * N);
        result = compute(in, rest...);
        return result;
    }
    // A fetch stand-in's part: notes the index asked for (slot 0) and
    // empties the row's first `count` slots.  Returns the index.
    int Fetch(VARIANT* row, int count) {
        const int s = row[0].iVal;
        fetched.push_back(s);
        for (int k = 0; k < count; ++k) VariantInit(&row[k]);
        return s;
    }
};

inline bool Contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The grid shows exactly the rows that fetch fills for the first n
// indexes, slot k in column k + 1 for its cols columns, by the display
// rule; shown is their count.
inline void CheckFetchedRows(CGridWnd& grid, int n, int (*fetch)(VARIANT* row), int cols, int& shown) {
    shown = 0;
    for (int s = 0; s < n; ++s) {
        VARIANT row[QUORVEL_ROW_RESULT_SIZE];
        std::memset(row, 0, sizeof row);
        SetIndexSlot(row[0], s);
        if (fetch(row) != 0) {
            ++shown;
            for (int k = 0; k < cols; ++k) {
                const auto cell = ResultCellValue(row[k]);
                QCOMPARE(grid.GetValueRowCol(shown, k + 1), cell ? cell->text : QString());
            }
        }
        for (VARIANT& v : row) VariantClear(&v);
    }
    QCOMPARE(grid.GetRowCount(), shown);
}

// The fixture that every dialog test starts from: the program's settings
// in a folder of the test's own (set before the first test function), and
// the dialog under test, a new one for each test function.
template <class Dlg>
class DialogTest : public QObject {
public:
    DialogTest() { PrepareEnvironment(m_settings); }

protected:
    // A new dialog in m_dlg, initialised as opening it initialises it (a
    // dialog whose constructor does that keeps its OnInitDialog protected,
    // so there is none to call here).
    void NewDialog() {
        m_dlg = std::make_unique<Dlg>();
        if constexpr (requires(Dlg & dlg) { dlg.OnInitDialog(); }) QVERIFY(m_dlg->OnInitDialog());
    }
    CGridWnd* grid() const { return m_dlg->ResultGrid(); }
    QComboBox* combo(int id) const {
        if constexpr (requires(Dlg & dlg) { dlg.Combo(0); }) return m_dlg->Combo(id);
        else return DlgItemAs<QComboBox>(*m_dlg, id);
    }

    QTemporaryDir m_settings;
    std::unique_ptr<Dlg> m_dlg;
};

// The toolbar command opens the dialog modally, and check(dialog) holds
// while it is open.
template <class Dlg, class Check>
void CheckOpenedFromToolbar(int command, Check check) {
    CBrumoraApp app;
    QVERIFY(app.InitInstance({}));
    QAction* action = app.Frame()->Action(command);
    QVERIFY(action && action->isEnabled());
    bool seen = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<Dlg*>(w); dlg && dlg->isVisible()) {
                seen = dlg->isModal() && check(*dlg);
                dlg->reject();
            }
    });
    action->trigger();
    QVERIFY(seen);
}

}  // namespace brumora::test

// Helpers of the selection dialogs' tests: value makers, combo lists, an
// Italian-locale scope and recording stand-ins for the engine functions.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStringList>

#include <array>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "quorvel.h"
#include "workbench/app/dialogs/dlg_common_controls.h"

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
};

}  // namespace brumora::test

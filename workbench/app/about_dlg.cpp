/*
 * Builds the fixed-size modal about box: an icon, a version line and a word-wrapped description,
 * placed at absolute positions in dialog units (DluX, DluY), with a default OK button that closes
 * it through accept.
 */
#include "workbench/app/about_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "workbench/app/dialog_units.h"
#include "workbench/app/toolbar_icons.h"

namespace brumora {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Informazioni su Brumora"));
    setModal(true);
    setFixedSize(DluX(235), DluY(55));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    // The position is in dialog units, but the size is 32 by 32 pixels to match the pixmap taken
    // from the program icon above.
    icon->setGeometry(DluX(11), DluY(17), 32, 32);

    auto* version = new QLabel(QStringLiteral("Brumora Versione 1.0"), this);
    version->setObjectName(QStringLiteral("version"));
    version->setGeometry(DluX(40), DluY(10), DluX(119), DluY(8));

    auto* line = new QLabel(QStringLiteral("Selezione e prezzi di umidificatori"), this);
    line->setObjectName(QStringLiteral("line2"));
    line->setWordWrap(true);
    line->setGeometry(DluX(40), DluY(25), DluX(130), DluY(24));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    ok->setGeometry(DluX(178), DluY(7), DluX(50), DluY(14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace brumora

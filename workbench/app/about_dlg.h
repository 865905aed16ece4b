// The about box.
#pragma once

#include <QDialog>

namespace brumora {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace brumora

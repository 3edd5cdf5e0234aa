#pragma once

#include "help/desktop.h"

#include <QDialog>

class QLabel;
class QPushButton;

// "Névjegy": the program's name, version and build date, the data folder in use
// with a button that opens it in the file manager, and the licence.
class frmNevjegy : public QDialog {
    Q_OBJECT
public:
    frmNevjegy(const QString &dataFolder, kx::help::Opener open, QWidget *parent = nullptr);

    QLabel *lbProgram = nullptr;
    QLabel *lbVerzio = nullptr;
    QLabel *lbMappa = nullptr;
    QPushButton *cmdMappa = nullptr;
    QLabel *lbLicenc = nullptr;
    QPushButton *cmdOK = nullptr;

private:
    QString m_folder;
    kx::help::Opener m_open;
};

#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPushButton;

// "Névjegy": the program's name, version and build date, the data folder in use
// with a button that opens it in the file manager, and the licence.
class frmNevjegy : public QDialog {
    Q_OBJECT
public:
    using Opener = std::function<bool(const QUrl &)>;
    frmNevjegy(const QString &dataFolder, Opener open, QWidget *parent = nullptr);

    QLabel *lbProgram = nullptr;
    QLabel *lbVerzio = nullptr;
    QLabel *lbMappa = nullptr;
    QPushButton *cmdMappa = nullptr;
    QLabel *lbLicenc = nullptr;
    QPushButton *cmdOK = nullptr;

private:
    QString m_folder;
    Opener m_open;
};

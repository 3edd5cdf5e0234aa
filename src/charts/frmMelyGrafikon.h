#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

// The code of the chart chosen last in the chooser, for the whole program:
// 0 before any choice and after a cancel, 1 to 7 for the seven charts.
// Only the chooser writes it.
extern qint16 ValasztottGrafikon;

// The chart chooser, opened modally by the chart button of the main window.
class frmMelyGrafikon : public QDialog {
    Q_OBJECT
public:
    explicit frmMelyGrafikon(QWidget *mainWindow);

    // Places the window relative to the main window.
    void Form_Load();

    QGroupBox *Frame1 = nullptr;
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QRadioButton *Option3 = nullptr;
    QRadioButton *Option4 = nullptr;
    QRadioButton *Option5 = nullptr;
    QRadioButton *Option6 = nullptr;
    QRadioButton *Option7 = nullptr;
    QPushButton *cmdMegjelenit = nullptr;
    QPushButton *cmdMegsem = nullptr;

public slots:
    void cmdMegjelenit_Click();
    void cmdMegsem_Click();

private:
    QRadioButton *option(int i) const; // from 0
    QWidget *m_main;
};

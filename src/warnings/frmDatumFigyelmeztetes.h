#pragma once

#include "storage/datafolder.h"

#include <QDialog>

class QLabel;
class QPushButton;
class ReportList;

// The date alarm of start-up: the date-based warnings of every vehicle that
// are due within 14 days or overdue, the details and days of the one clicked,
// and removing it.
class frmDatumFigyelmeztetes : public QDialog {
    Q_OBJECT
public:
    explicit frmDatumFigyelmeztetes(const kx::storage::DataFolder &folder, QWidget *parent = nullptr);

    // The record of "figyDatum.dat" clicked last; 0 for none.
    qint32 KijeloltRekord = 0;

public slots:
    void ListView1_ItemClick(int row);
    void cmdDel_Click();
    // The job is done: the warning starts over with the same interval from today.
    void cmdElvegezve_Click();
    void Command1_Click();

public:
    QLabel *Label1 = nullptr;
    QLabel *lbBeirva = nullptr;
    QLabel *lbDatum = nullptr;
    QLabel *lbRendszam = nullptr;
    QLabel *lbSzoveg = nullptr;
    QLabel *lbNapok = nullptr;
    QPushButton *cmdDel = nullptr;
    QPushButton *cmdElvegezve = nullptr;
    QPushButton *Command1 = nullptr;
    ReportList *ListView1 = nullptr;

    // Called by the opener before the window is shown: places it and reads its files.
    void Form_Load();

private:

    kx::storage::DataFolder m_folder;
};

// The main window's part of the tyre register: its menu entry.

#include "main/frmKordax.h"

#include "tyres/frmGumik.h"

#include <QAction>
#include <QComboBox>

void frmKordax::connectTyres()
{
    connect(mnuGumik, &QAction::triggered, this, &frmKordax::mnuGumik_Click);
}

void frmKordax::mnuGumik_Click()
{
    // Created afresh at every opening; it starts with the vehicle chosen here.
    frmGumik window(dataFolder(), Combo1->currentText(), this);
    window.Form_Load();
    window.exec();
}

// The main window's way into the service log.

#include "main/frmKordax.h"
#include "service/frmSzerviz.h"

#include <QAction>
#include <QComboBox>

void frmKordax::connectService()
{
    connect(mnuSzerviz, &QAction::triggered, this, &frmKordax::mnuSzerviz_Click);
}

void frmKordax::mnuSzerviz_Click()
{
    frmSzerviz window(dataFolder(), Combo1->currentText(), this);
    window.Form_Load();
    window.exec();
}

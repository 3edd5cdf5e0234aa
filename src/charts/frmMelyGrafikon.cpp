/*
 * Lets the user pick one of seven charts in a modal window and hands the pick back as a number.
 * The static entry builds the window on the stack, places it, blocks in its event loop and then
 * reads the choice the button handlers left behind. A chart's number is the position of its radio
 * button plus one, so the captions, the buttons and the numbers share one order.
 */
#include "charts/frmMelyGrafikon.h"

#include "controls/window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmMelyGrafikon::frmMelyGrafikon(QWidget *mainWindow) : QDialog(mainWindow), m_main(mainWindow)
{
    setObjectName(QStringLiteral("frmMelyGrafikon"));
    setWindowTitle(QStringLiteral("Grafikon választás"));
    setModal(true);

    Frame1 = new QGroupBox(QStringLiteral("Melyik grafikont tölti be?"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    const char *captions[7] = {"Pillanatnyi átlagfogyasztások", "Üzemanyag árak", "Havi tankolási költség",
                               "Havi megtett km.", "Havi tankolt üzemanyag (liter)", "Havi átlagfogyasztás",
                               "100 km. költségváltozásai"};
    // Addresses of the member pointers, so the loop fills the members themselves; option() must
    // list them in the same order.
    QRadioButton **made[7] = {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6, &Option7};
    auto *options = new QVBoxLayout(Frame1);
    for (int i = 0; i < 7; ++i) {
        *made[i] = new QRadioButton(QString::fromUtf8(captions[i]));
        (*made[i])->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        options->addWidget(*made[i]);
    }
    // One button is checked from the start, so cmdMegjelenit_Click finds a choice even if the user
    // touches none.
    Option1->setChecked(true);

    cmdMegjelenit = new QPushButton(QStringLiteral("&Megjelenít"));
    cmdMegjelenit->setObjectName(QStringLiteral("cmdMegjelenit"));
    cmdMegjelenit->setDefault(true);
    cmdMegsem = new QPushButton(QStringLiteral("Mégs&em"));
    cmdMegsem->setObjectName(QStringLiteral("cmdMegsem"));
    connect(cmdMegjelenit, &QPushButton::clicked, this, &frmMelyGrafikon::cmdMegjelenit_Click);
    connect(cmdMegsem, &QPushButton::clicked, this, &frmMelyGrafikon::cmdMegsem_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdMegjelenit);
    buttons->addWidget(cmdMegsem);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Frame1);
    v->addLayout(buttons);
}

std::optional<int> frmMelyGrafikon::ask(QWidget *mainWindow)
{
    frmMelyGrafikon chooser(mainWindow);
    chooser.Form_Load();
    chooser.exec();
    return chooser.choice();
}

QRadioButton *frmMelyGrafikon::option(int i) const
{
    QRadioButton *const all[7] = {Option1, Option2, Option3, Option4, Option5, Option6, Option7};
    return all[i];
}

void frmMelyGrafikon::Form_Load()
{
    if (!m_main)
        return;
    // The offset counts from the main window's outer frame; the screen check comes last because it
    // has to see the moved position.
    const QPoint origin = m_main->frameGeometry().topLeft();
    move(origin.x() + kx::controls::twipsToPixelsX(3000, m_main), origin.y() + kx::controls::twipsToPixelsY(3500, m_main));
    kx::controls::keepOnScreen(this);
}

void frmMelyGrafikon::cmdMegjelenit_Click()
{
    for (int i = 0; i < 7; ++i)
        if (option(i)->isChecked())
            m_choice = i + 1;
    accept();
}

void frmMelyGrafikon::cmdMegsem_Click()
{
    // 0 is an answer, unlike an empty choice: the chart panel stores 0 but keeps its earlier
    // number when nothing comes back.
    m_choice = 0;
    reject();
}

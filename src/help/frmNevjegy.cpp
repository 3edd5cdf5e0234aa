/*
 * Builds a window with the program's name, version, build date, licence text and data folder. Its
 * one action, opening that folder, goes through the opener passed in, so the window does not
 * depend on how the desktop does it, and a failure comes back through a callback.
 */
#include "help/frmNevjegy.h"

#include "common/version.h"
#include "controls/messages.h"
#include "controls/named.h"
#include "help/guide.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using kx::controls::named;

frmNevjegy::frmNevjegy(const QString &dataFolder, kx::help::Opener open, QWidget *parent)
    : QDialog(parent), m_folder(dataFolder), m_open(std::move(open))
{
    setObjectName(QStringLiteral("frmNevjegy"));
    setWindowTitle(QStringLiteral("Névjegy"));

    lbProgram = named(new QLabel(QStringLiteral("<b>Kordax költség nyilvántartó</b>")), "lbProgram");
    lbVerzio = named(new QLabel(QStringLiteral("Változat: %1\nKészült: %2")
                                    .arg(kx::common::programVersion(), kx::help::buildDateText(QStringLiteral(KORDAX_BUILD_DATE)))),
                     "lbVerzio");
    lbMappa = named(new QLabel(QStringLiteral("Adatmappa: ") + QDir::toNativeSeparators(m_folder)), "lbMappa");
    // Lets the user mark the path with the mouse and copy it.
    lbMappa->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdMappa = named(new QPushButton(QStringLiteral("Mappa megnyitása")), "cmdMappa");
    lbLicenc = named(new QLabel(kx::help::licenceText()), "lbLicenc");
    lbLicenc->setWordWrap(true);
    cmdOK = named(new QPushButton(QStringLiteral("OK")), "cmdOK");
    // Enter closes this window, as nothing here can be changed by it.
    cmdOK->setDefault(true);

    auto *v = new QVBoxLayout(this);
    v->addWidget(lbProgram);
    v->addWidget(lbVerzio);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(lbMappa, 1);
    folderRow->addWidget(cmdMappa);
    v->addLayout(folderRow);
    v->addWidget(lbLicenc);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    v->addLayout(buttons);
    setMinimumWidth(460);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdMappa, &QPushButton::clicked, this, [this] {
        // The opener may report failure long after the click, when the window is already
        // destroyed. QPointer turns null by then, so the callback does nothing; a plain 'this'
        // would dangle.
        QPointer<frmNevjegy> self(this);
        m_open(QUrl::fromLocalFile(m_folder), [self] {
            if (self)
                kx::controls::msg::error(self, QStringLiteral("Az adatmappát nem sikerült megnyitni a fájlkezelőben:\r\n") +
                                     QDir::toNativeSeparators(self->m_folder));
        });
    });
}

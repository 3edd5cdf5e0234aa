/*
 * Shows what an import would add to a vehicle's log and lets the user choose the vehicle and,
 * where needed, the columns. A worker thread parses m_bytes into m_result while a timer on the
 * dialog's own thread polls the progress; finishReading then joins the thread and moves the result
 * into m_parsed. From there replan merges m_parsed with the target's log into m_plan and refills
 * the lists, again after each change of target. A non-null m_thread marks a reading in progress,
 * and startReading, replan and cmdImport_Click return at once while it is set. Changes in the
 * mapping form take effect only with the next reading.
 */
#include "transfer/frmImport.h"

#include "common/dates.h"
#include "controls/window.h"
#include "controls/messages.h"
#include "controls/named.h"
#include "setup/setup.h"
#include "storage/datafolder.h"
#include "transfer/csvexport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

using namespace kx::storage;
using kx::controls::named;

namespace {

// Limits the table rows only: m_plan.added keeps every entry, so those past the limit are imported
// as well.
constexpr int ShownEntries = 100;
// More lines than anyone reads through: the list shows these and the count.
constexpr int ShownProblems = 1000;
const QString Title = QStringLiteral("Importálás");
// Stands at index 0 of every column box. mappingFromForm recognises it by that position, not by
// its text.
const QString NoColumn = QStringLiteral("(nincs)");

// The order of the cells must match the header labels given to twUj in the constructor, eight of
// each.
QStringList entryCells(const kx::transfer::csvimport::Entry &e)
{
    const NapiadatRekord &r = e.rec;
    QString note = r.Megjegyzes.trimmed();
    // A cost belonging to the note has no column of its own and is put behind the text:
    // "olajcsere" with 5000 becomes "olajcsere (5000 Ft)".
    if (r.MegjKtg != 0)
        note = QStringLiteral("%1 (%2 Ft)").arg(note).arg(r.MegjKtg);
    return {QString::number(e.line),
            kx::transfer::csvexport::dayText(r.Datum),
            QString::number(r.KmOra),
            kx::transfer::csvexport::amountText(r.TankoltLiter),
            QString::number(r.TankoltKtg),
            kx::transfer::csvexport::amountText(r.FtPerLiter),
            r.Teletank ? QStringLiteral("igen") : QStringLiteral("nem"),
            note};
}

QString entryLine(const kx::transfer::csvimport::Entry &e)
{
    return QStringLiteral("%1. sor: %2, %3 km").arg(e.line).arg(kx::transfer::csvexport::dayText(e.rec.Datum)).arg(e.rec.KmOra);
}

} // namespace

// Builds all the widgets first and starts the first reading last, because startReading and the
// slots use the widgets without checking for null. The plate is trimmed so that it can be compared
// exactly with the entries of 'plates'.
frmImport::frmImport(const QByteArray &fileBytes, const QString &fileName, const QString &currentPlate,
                     const QStringList &plates, std::function<QList<NapiadatRekord>(const QString &)> readLog,
                     const QDate &today, QWidget *parent)
    : QDialog(parent), m_bytes(fileBytes), m_currentPlate(currentPlate.trimmed()), m_plates(plates),
      m_readLog(std::move(readLog)), m_today(today)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Importálás – %1").arg(QFileInfo(fileName).fileName()));
    resize(900, 640);
    // A small screen gets a smaller window, never one past its edges.
    kx::controls::centerOnScreen(this);

    lbFormat = named(new QLabel, "lbFormat");

    auto *targetBox = new QGroupBox(QStringLiteral("Melyik járműhöz"));
    opMeglevo = named(new QRadioButton(m_currentPlate.isEmpty() ? QStringLiteral("A kiválasztott jármű (nincs kiválasztva)")
                                                                : QStringLiteral("A kiválasztott jármű: %1").arg(m_currentPlate)),
                      "opMeglevo");
    opUj = named(new QRadioButton(QStringLiteral("Új jármű, rendszám:")), "opUj");
    txUjRendszam = named(new QLineEdit, "txUjRendszam");
    // QLineEdit cuts longer text to this length, also from setText. finishReading therefore tests
    // the length itself before it proposes a name from the file.
    txUjRendszam->setMaxLength(8);
    txTankMeret = named(new QLineEdit, "txTankMeret");
    txTankMeret->setMaximumWidth(60);
    auto *t = new QGridLayout(targetBox);
    t->addWidget(opMeglevo, 0, 0, 1, 4);
    t->addWidget(opUj, 1, 0);
    t->addWidget(txUjRendszam, 1, 1);
    t->addWidget(new QLabel(QStringLiteral("tank (liter):")), 1, 2);
    t->addWidget(txTankMeret, 1, 3);
    // A current plate that is not in the vehicle file cannot be a target; the choice then falls to
    // a new vehicle and the first button is disabled.
    const bool hasCurrent = !m_currentPlate.isEmpty() && m_plates.contains(m_currentPlate);
    opMeglevo->setEnabled(hasCurrent);
    (hasCurrent ? opMeglevo : opUj)->setChecked(true);
    // Connected after the initial setChecked on purpose: replan fills twUj, the lists and
    // cmdImport, which do not exist yet at that point. The two buttons exclude each other, so this
    // one signal covers a switch in either direction.
    connect(opMeglevo, &QRadioButton::toggled, this, &frmImport::replan);

    FrameMapping = named(new QGroupBox(QStringLiteral("Oszlopok")), "FrameMapping");
    cbMinta = named(new QComboBox, "cbMinta");
    // The enum value travels as item data, and cbMinta_Change casts it back, so the order of the
    // items is free to change.
    for (kx::transfer::csvimport::Preset p : {kx::transfer::csvimport::Preset::None, kx::transfer::csvimport::Preset::ACar, kx::transfer::csvimport::Preset::LubeLogger})
        cbMinta->addItem(kx::transfer::csvimport::presetName(p), int(p));
    auto columnBox = [](const char *name) { return named(new QComboBox, name); };
    cbDatum = columnBox("cbDatum");
    cbKm = columnBox("cbKm");
    cbLiter = columnBox("cbLiter");
    cbOsszeg = columnBox("cbOsszeg");
    cbEgysegar = columnBox("cbEgysegar");
    cbTeletank = columnBox("cbTeletank");
    cbMegjegyzes = columnBox("cbMegjegyzes");
    cbKimaradt = columnBox("cbKimaradt");
    chkReszleges = named(new QCheckBox(QStringLiteral("a jelző részleges tankolást jelöl")), "chkReszleges");
    cbDatumFormatum = named(new QComboBox, "cbDatumFormatum");
    // A format missing from the list can be typed in, which is why mappingFromForm reads the text
    // of this box and not its index.
    cbDatumFormatum->setEditable(true);
    cbDatumFormatum->addItems({QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy. MM. dd."), QStringLiteral("yyyy.MM.dd"),
                               QStringLiteral("dd.MM.yyyy"), QStringLiteral("d/M/yyyy"), QStringLiteral("M/d/yyyy")});
    cbTizedes = named(new QComboBox, "cbTizedes");
    // The item data is the decimal sign itself as a one-character string; the label is only for
    // reading.
    cbTizedes->addItem(QStringLiteral("vessző (1234,5)"), QString(u','));
    cbTizedes->addItem(QStringLiteral("pont (1234.5)"), QString(u'.'));
    cbKodolas = named(new QComboBox, "cbKodolas");
    cbKodolas->addItem(QStringLiteral("felismerés"), int(kx::transfer::csv::Encoding::Auto));
    cbKodolas->addItem(QStringLiteral("UTF-8"), int(kx::transfer::csv::Encoding::Utf8));
    cbKodolas->addItem(QStringLiteral("Windows-1250"), int(kx::transfer::csv::Encoding::Windows1250));
    cbElvalaszto = named(new QComboBox, "cbElvalaszto");
    // Detection carries no character; mappingFromForm hands it on as a null QChar.
    cbElvalaszto->addItem(QStringLiteral("felismerés"), QString());
    cbElvalaszto->addItem(QStringLiteral("pontosvessző"), QString(u';'));
    cbElvalaszto->addItem(QStringLiteral("vessző"), QString(u','));
    cbElvalaszto->addItem(QStringLiteral("tabulátor"), QString(u'\t'));
    cmdFrissit = named(new QPushButton(QStringLiteral("Újraolvasás")), "cmdFrissit");
    auto *m = new QGridLayout(FrameMapping);
    int row = 0;
    // Captures 'row' by reference, so each ++row below moves the pairs that follow. A pair takes
    // two columns, the label in 'col' and the widget in 'col' + 1, hence the steps 0, 2, 4.
    auto pair = [&](const QString &label, QWidget *w, int col) {
        m->addWidget(new QLabel(label), row, col);
        m->addWidget(w, row, col + 1);
    };
    pair(QStringLiteral("Minta:"), cbMinta, 0);
    pair(QStringLiteral("Kódolás:"), cbKodolas, 2);
    pair(QStringLiteral("Elválasztó:"), cbElvalaszto, 4);
    ++row;
    pair(QStringLiteral("Dátum:"), cbDatum, 0);
    pair(QStringLiteral("Formátum:"), cbDatumFormatum, 2);
    pair(QStringLiteral("Tizedesjel:"), cbTizedes, 4);
    ++row;
    pair(QStringLiteral("Km óra állás:"), cbKm, 0);
    pair(QStringLiteral("Liter:"), cbLiter, 2);
    pair(QStringLiteral("Összeg:"), cbOsszeg, 4);
    ++row;
    pair(QStringLiteral("Egységár:"), cbEgysegar, 0);
    pair(QStringLiteral("Teletank:"), cbTeletank, 2);
    m->addWidget(chkReszleges, row, 4, 1, 2);
    ++row;
    pair(QStringLiteral("Megjegyzés:"), cbMegjegyzes, 0);
    pair(QStringLiteral("Kimaradt tankolás:"), cbKimaradt, 2);
    m->addWidget(cmdFrissit, row, 5);
    // Stays hidden until finishReading meets a format whose columns can be mapped.
    FrameMapping->setVisible(false);
    connect(cmdFrissit, &QPushButton::clicked, this, &frmImport::cmdFrissit_Click);
    // QComboBox emits activated only for a choice by the user, so setting the index from code does
    // not overwrite the form.
    connect(cbMinta, &QComboBox::activated, this, &frmImport::cbMinta_Change);

    pbOlvasas = named(new QProgressBar, "pbOlvasas");
    pbOlvasas->setRange(0, 100);

    lbUj = named(new QLabel, "lbUj");
    twUj = named(new QTableWidget(0, 8), "twUj");
    twUj->setHorizontalHeaderLabels({QStringLiteral("Sor"), QStringLiteral("Dátum"), QStringLiteral("Km óra"),
                                     QStringLiteral("Liter"), QStringLiteral("Összeg (Ft)"), QStringLiteral("Ft/liter"),
                                     QStringLiteral("Teletank"), QStringLiteral("Megjegyzés")});
    twUj->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twUj->verticalHeader()->setVisible(false);
    twUj->horizontalHeader()->setStretchLastSection(true);
    lbMeglevo = named(new QLabel, "lbMeglevo");
    lwMeglevo = named(new QListWidget, "lwMeglevo");
    lbHibak = named(new QLabel, "lbHibak");
    lwHibak = named(new QListWidget, "lwHibak");

    cmdImport = named(new QPushButton(QStringLiteral("Importálás")), "cmdImport");
    cmdMegse = named(new QPushButton(QStringLiteral("Mégse")), "cmdMegse");
    connect(cmdImport, &QPushButton::clicked, this, &frmImport::cmdImport_Click);
    connect(cmdMegse, &QPushButton::clicked, this, &frmImport::reject);

    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(lbMeglevo);
    left->addWidget(lwMeglevo);
    auto *right = new QVBoxLayout;
    right->addWidget(lbHibak);
    right->addWidget(lwHibak);
    lists->addLayout(left);
    lists->addLayout(right, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdImport);
    buttons->addWidget(cmdMegse);

    auto *v = new QVBoxLayout(this);
    v->addWidget(lbFormat);
    v->addWidget(targetBox);
    v->addWidget(FrameMapping);
    v->addWidget(pbOlvasas);
    v->addWidget(lbUj);
    v->addWidget(twUj, 3);
    v->addLayout(lists, 2);
    v->addLayout(buttons);

    connect(txUjRendszam, &QLineEdit::textChanged, this, [this] {
        if (opUj->isChecked())
            replan();
    });
    connect(opUj, &QRadioButton::toggled, this, [this](bool on) {
        txUjRendszam->setEnabled(on);
        txTankMeret->setEnabled(on);
    });
    // The first setChecked came before the handler above was connected, so the enabled state has
    // to be set once by hand.
    txUjRendszam->setEnabled(opUj->isChecked());
    txTankMeret->setEnabled(opUj->isChecked());

    // The reading thread must not touch widgets. It only stores a number in m_progress, and this
    // timer carries it to the progress bar.
    m_poll = new QTimer(this);
    m_poll->setInterval(50);
    connect(m_poll, &QTimer::timeout, this, &frmImport::pollReading);
    startReading(kx::transfer::csvimport::Mapping());
}

// The thread's function uses m_bytes, m_result and the atomics through 'this', so it has to end
// before the members are destroyed. The flag asks it to stop, and wait() blocks until parse has
// returned.
frmImport::~frmImport()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

void frmImport::startReading(const kx::transfer::csvimport::Mapping &mapping)
{
    // m_thread stays set after the thread has ended, until finishReading clears it. A second
    // reading therefore cannot overwrite an m_result that has not been collected yet.
    if (m_thread)
        return;
    // Only replan enables this button again, once the new result has been planned.
    cmdImport->setEnabled(false);
    cmdFrissit->setEnabled(false);
    pbOlvasas->setValue(0);
    pbOlvasas->setVisible(true);
    lbFormat->setText(QStringLiteral("A fájl beolvasása…"));
    // Both values are reset before the thread starts; a cancel flag left over from before would
    // stop the new reading at its first progress report.
    m_progress = 0;
    m_cancel = false;
    // The mapping is captured by value because the thread outlives this call. m_bytes and m_today
    // are shared without a lock, which works because nothing changes them after the constructor.
    m_thread = QThread::create([this, mapping] {
        m_result = kx::transfer::csvimport::parse(m_bytes, mapping, m_today, [this](int percent) {
            m_progress = percent;
            // False tells parse that the reading was cancelled. The flag is looked at only when
            // parse reports progress.
            return !m_cancel.load();
        });
    });
    m_thread->start();
    m_poll->start();
}

void frmImport::pollReading()
{
    pbOlvasas->setValue(m_progress);
    if (m_thread && m_thread->isFinished())
        finishReading();
}

// Runs on the dialog's thread. The order matters: m_result may be touched only after wait(), and
// m_thread must be null before replan, which would otherwise return without doing anything.
void frmImport::finishReading()
{
    m_poll->stop();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_parsed = std::move(m_result);
    // A moved-from value has no defined content, so the next reading gets a fresh one.
    m_result = kx::transfer::csvimport::Parsed();
    pbOlvasas->setValue(100);
    pbOlvasas->setVisible(false);
    cmdFrissit->setEnabled(true);

    QString format = QStringLiteral("A fájl formátuma: %1").arg(kx::transfer::csvimport::formatName(m_parsed.format));
    if (m_parsed.encoding == kx::transfer::csv::Encoding::Windows1250)
        format += QStringLiteral(" (Windows-1250 kódolású)");
    if (!m_parsed.vehicleName.isEmpty())
        format += QStringLiteral(", jármű a fájlban: %1").arg(m_parsed.vehicleName);
    lbFormat->setText(format);
    // Filled only when empty, so a size typed by the user survives a repeated reading.
    if (m_parsed.tankSize > 0 && txTankMeret->text().isEmpty())
        txTankMeret->setText(QString::number(m_parsed.tankSize));
    // The vehicle name in the file is proposed as the plate only if it could be accepted as one:
    // usable as a folder name and at most 8 characters, so that it is never cut short.
    if (opUj->isChecked() && txUjRendszam->text().isEmpty() && !m_parsed.vehicleName.isEmpty()
        && DataFolder::isSafePlate(m_parsed.vehicleName) && m_parsed.vehicleName.size() <= 8)
        txUjRendszam->setText(m_parsed.vehicleName);
    const bool mapped = m_parsed.format == kx::transfer::csvimport::Format::Generic || m_parsed.format == kx::transfer::csvimport::Format::ACar
                        || m_parsed.format == kx::transfer::csvimport::Format::LubeLoggerFuel;
    FrameMapping->setVisible(mapped);
    if (mapped)
        showMapping();
    replan();
    // A file refused as a whole (miles or gallons, a zip without a CSV) is said in
    // a box: one line at the top of the list is easily overlooked. A generic table
    // still waiting for its columns is no refusal: the form above asks for them.
    if (!m_parsed.refused.isEmpty() && !m_parsed.needsMapping && !m_cancel)
        kx::controls::msg::error(this, m_parsed.refused + QStringLiteral("\r\nNem történt importálás."));
}

// Refills the column boxes after each reading, since another separator or encoding can change the
// column names. The choices already made are kept by name.
void frmImport::showMapping()
{
    const QStringList columns = m_parsed.columns;
    for (QComboBox *box : {cbDatum, cbKm, cbLiter, cbOsszeg, cbEgysegar, cbTeletank, cbMegjegyzes, cbKimaradt}) {
        const QString was = box->currentText();
        box->clear();
        box->addItem(NoColumn);
        box->addItems(columns);
        // With columns "Date", "Km", "Litres" an earlier choice "Km" is found at 2 and selected
        // again. A name that is gone gives -1, and the box stays on index 0, no column.
        if (const int i = box->findText(was); i > 0)
            box->setCurrentIndex(i);
    }
}

// Only fills in the form; the file is read with these values when cmdFrissit is pressed. The
// encoding box is left as it was.
void frmImport::cbMinta_Change(int index)
{
    const kx::transfer::csvimport::Mapping m = kx::transfer::csvimport::preset(kx::transfer::csvimport::Preset(cbMinta->itemData(index).toInt()));
    auto choose = [](QComboBox *box, const QString &name) {
        // The comparison ignores case, so "Date" finds a column headed "date". An empty name, or
        // one the file does not have, ends at index 0.
        const int i = name.isEmpty() ? 0 : box->findText(name, Qt::MatchFixedString);
        box->setCurrentIndex(std::max(i, 0));
    };
    choose(cbDatum, m.date);
    choose(cbKm, m.odometer);
    choose(cbLiter, m.litres);
    choose(cbOsszeg, m.total);
    choose(cbEgysegar, m.pricePerLitre);
    choose(cbTeletank, m.full);
    choose(cbMegjegyzes, m.note);
    choose(cbKimaradt, m.missed);
    chkReszleges->setChecked(m.fullMeansPartial);
    cbDatumFormatum->setCurrentText(m.dateFormat);
    cbTizedes->setCurrentIndex(cbTizedes->findData(QString(m.decimal)));
    // A separator that is not among the items falls back to index 0, detection.
    cbElvalaszto->setCurrentIndex(std::max(cbElvalaszto->findData(m.separator.isNull() ? QString() : QString(m.separator)), 0));
}

// Counterpart of cbMinta_Change: collects the whole form into one value that the reading thread
// can own.
kx::transfer::csvimport::Mapping frmImport::mappingFromForm() const
{
    auto name = [](const QComboBox *box) { return box->currentIndex() <= 0 ? QString() : box->currentText(); };
    kx::transfer::csvimport::Mapping m;
    m.date = name(cbDatum);
    m.odometer = name(cbKm);
    m.litres = name(cbLiter);
    m.total = name(cbOsszeg);
    m.pricePerLitre = name(cbEgysegar);
    m.full = name(cbTeletank);
    m.note = name(cbMegjegyzes);
    m.missed = name(cbKimaradt);
    m.fullMeansPartial = chkReszleges->isChecked();
    m.dateFormat = cbDatumFormatum->currentText().trimmed();
    const QString decimal = cbTizedes->currentData().toString();
    // With nothing selected the data is empty, and the comma is taken.
    m.decimal = decimal.isEmpty() ? QChar(u',') : decimal.at(0);
    const QString sep = cbElvalaszto->currentData().toString();
    m.separator = sep.isEmpty() ? QChar() : sep.at(0);
    m.encoding = kx::transfer::csv::Encoding(cbKodolas->currentData().toInt());
    return m;
}

void frmImport::cmdFrissit_Click()
{
    // The lists go on showing the previous plan until finishReading replaces it.
    startReading(mappingFromForm());
}

// May be empty while no plate has been typed. A typed plate goes through storedPlate first, so
// checks and file names use the same form of it.
QString frmImport::targetPlate() const
{
    return opMeglevo->isChecked() ? m_currentPlate : kx::setup::storedPlate(txUjRendszam->text()).trimmed();
}

// Reads the target's log afresh on each call and rebuilds the plan from it, so lists, counts and
// the import button always belong to the same plan.
void frmImport::replan()
{
    if (m_thread)
        return;
    const bool existing = opMeglevo->isChecked();
    const QString plate = targetPlate();
    // A new vehicle starts from an empty log. Entries can still be skipped then, because plan()
    // also drops a day and odometer pair that occurs twice within the file.
    const QList<NapiadatRekord> log = existing && !plate.isEmpty() ? m_readLog(plate) : QList<NapiadatRekord>();
    m_plan = kx::transfer::importlog::plan(log, m_parsed.entries, m_parsed.jobs);

    twUj->setRowCount(0);
    // With 250 entries to add, 100 rows are filled, and the label gives 250 and mentions the first
    // 100.
    const qsizetype shown = std::min<qsizetype>(m_plan.added.size(), ShownEntries);
    twUj->setRowCount(int(shown));
    for (qsizetype i = 0; i < shown; ++i) {
        const QStringList cells = entryCells(m_plan.added.at(i));
        // The table takes ownership of the items; setRowCount(0) above deleted those of the
        // previous plan.
        for (int c = 0; c < cells.size(); ++c)
            twUj->setItem(int(i), c, new QTableWidgetItem(cells.at(c)));
    }
    twUj->resizeColumnsToContents();
    QString added = QStringLiteral("Hozzáadandó tételek: %1").arg(m_plan.added.size());
    if (m_plan.added.size() > ShownEntries)
        added += QStringLiteral(" (az első %1 látható)").arg(ShownEntries);
    if (!m_plan.jobs.isEmpty())
        added += QStringLiteral(", szervizbejegyzések: %1").arg(m_plan.jobs.size());
    lbUj->setText(added);

    lwMeglevo->clear();
    for (const kx::transfer::csvimport::Entry &e : m_plan.skipped.mid(0, ShownProblems))
        lwMeglevo->addItem(entryLine(e));
    lbMeglevo->setText(QStringLiteral("Már meglévő, kihagyott tételek: %1").arg(m_plan.skipped.size()));

    lwHibak->clear();
    // The reason for refusing the whole file comes first and is not part of the count below, which
    // covers single lines.
    if (!m_parsed.refused.isEmpty())
        lwHibak->addItem(m_parsed.refused);
    for (const kx::transfer::csvimport::Problem &p : m_parsed.problems.mid(0, ShownProblems))
        lwHibak->addItem(QStringLiteral("%1. sor: %2").arg(p.line).arg(p.why));
    lbHibak->setText(QStringLiteral("Nem betölthető sorok: %1").arg(m_parsed.problems.size()));
    // Service jobs alone are enough: 0 added entries and 2 jobs enable the button, while a refused
    // file disables it whatever else was read.
    cmdImport->setEnabled(m_parsed.refused.isEmpty() && (!m_plan.added.isEmpty() || !m_plan.jobs.isEmpty()));
}

// Each failed check shows its message and leaves the dialog open with the input intact. The
// conditions behind the enabled button are tested again, as this method is public and can be
// called without it.
void frmImport::cmdImport_Click()
{
    if (m_thread)
        return;
    if (!m_parsed.refused.isEmpty()) {
        kx::controls::msg::error(this, m_parsed.refused);
        return;
    }
    kx::transfer::importlog::Target t;
    t.plate = targetPlate();
    if (opUj->isChecked()) {
        if (t.plate.isEmpty() || !DataFolder::isSafePlate(t.plate)) {
            kx::controls::msg::error(this, QStringLiteral("Adjon meg rendszámot az új járműnek!\r\nNem történt importálás."));
            txUjRendszam->setFocus();
            return;
        }
        // The plan for a new vehicle was made against an empty log. Written under an existing
        // plate it would replace that vehicle's log and append a second record for the plate to
        // the vehicle file.
        if (m_plates.contains(t.plate)) {
            kx::controls::msg::error(this, QStringLiteral("Ez a rendszám már szerepel: %1\r\nVálassza ki a járművet, vagy adjon meg másik "
                                            "rendszámot!\r\nNem történt importálás.").arg(t.plate));
            return;
        }
        const kx::setup::TankSize tank = kx::setup::readTankSize(txTankMeret->text());
        if (tank.status != kx::setup::TankSize::Status::Ok) {
            kx::controls::msg::error(this, QStringLiteral("Adja meg az új jármű tankjának méretét literben!\r\nNem történt importálás."));
            txTankMeret->setFocus();
            return;
        }
        // Makes importlog::files add a record with this tank size to the vehicle file. For an
        // existing vehicle the flag stays false and that file is not in the list.
        t.isNew = true;
        t.tankSize = tank.litres;
    }
    if (m_plan.added.isEmpty() && m_plan.jobs.isEmpty()) {
        kx::controls::msg::error(this, QStringLiteral("Nincs betölthető tétel a fájlban."));
        return;
    }
    // Set only after every check has passed, so target() holds a checked choice once the dialog is
    // accepted.
    m_target = t;
    accept();
}

// Escape and the window's close button arrive here too. The call does not wait for the thread: the
// destructor does, or pollReading collects it if the dialog object lives on, and the set flag then
// keeps finishReading from showing its error box.
void frmImport::reject()
{
    m_cancel = true;
    QDialog::reject();
}

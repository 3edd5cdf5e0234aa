// Writing operations of the windows when a write, flush, rename or delete
// fails at any step: the file stays byte for byte the old one (or is the new
// one), the user sees a " H i b a !" box, and nothing claims success.
// Each operation is a row: the file it finds, the file it leaves when all
// goes well, and the clicks that run it.

#include "modal.h"

#include "controls/messages.h"
#include "controls/reportlist.h"
#include "storage/datafolder.h"
#include "storage/faults.h"
#include "storage/recordfile.h"
#include "storage/records.h"
#include "tyres/frmGumik.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using kx::faults::Op;
using kx::faults::Outcome;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

GumiRekord gumi(const QString &plate, const QString &tipus, qint16 fentVan)
{
    GumiRekord r;
    r.Rendszam = plate;
    r.KmFelszerelKor = 10000;
    r.Evszak = 1;
    r.Tipus = tipus;
    r.Meret = QStringLiteral("195/65 R15");
    r.MaxKm = 40000;
    r.FentVan = fentVan;
    r.AzotaFutottKm = 2500;
    return r;
}

QByteArray bytesOf(const QList<GumiRekord> &records)
{
    QByteArray all;
    for (const GumiRekord &r : records)
        all += r.encode();
    return all;
}

void clickRow(ReportList *list, int row)
{
    QTreeWidgetItem *item = list->topLevelItem(row - 1);
    QVERIFY(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->indexFromItem(item, 1)).center());
}

const QList<GumiRekord> Register = {gumi("ABC-123", "Első", 0), gumi("XYZ-987", "Másik", 1),
                                    gumi("ABC-123", "Harmadik", 0)};

struct TyreOperation {
    QByteArray after;
    int questions = 0; // Yes answers the operation asks for before it writes
    std::function<void(frmGumik &)> run;
};

TyreOperation tyreOperation(const QString &name)
{
    if (name == "record a set") {
        GumiRekord fresh = gumi("ABC-123", "Új", 0);
        return {bytesOf(Register) + fresh.encode(), 0, [](frmGumik &w) {
                    w.cmbRendszam->setEditText(QStringLiteral("ABC-123"));
                    w.txtGumiTipusa->setText(QStringLiteral("Új"));
                    w.txtGumiMeret->setText(QStringLiteral("195/65 R15"));
                    w.txtGumiMaxKm->setText(QStringLiteral("40000"));
                    w.txtGumiKmFelszerelKor->setText(QStringLiteral("10000"));
                    w.opGumiEvszak[1]->setChecked(true);
                    w.txtGumiAzotaFutottKm->setText(QStringLiteral("2500"));
                    w.cmdGumiRogzites->click();
                }};
    }
    if (name == "mount a set") {
        QList<GumiRekord> after = Register;
        after[2].FentVan = 1;
        return {bytesOf(after), 0, [](frmGumik &w) {
                    clickRow(w.ListViewGumi, 2);
                    w.cmdGumiFel->click();
                }};
    }
    if (name == "delete a set") {
        return {bytesOf({Register[1], Register[2]}), 0, [](frmGumik &w) {
                    clickRow(w.ListViewGumi, 1);
                    w.cmdGumiDel->click();
                }};
    }
    return {};
}

} // namespace

class TestWindowFaults : public QObject {
    Q_OBJECT
private slots:
    void tyreRegister_data();
    void tyreRegister();
};

void TestWindowFaults::tyreRegister_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *name : {"record a set", "mount a set", "delete a set"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestWindowFaults::tyreRegister()
{
    QFETCH(QString, operation);
    const TyreOperation op = tyreOperation(operation);
    QVERIFY(op.run);

    // Runs the operation on a fresh register under 'plan'.
    struct Result {
        QByteArray left;           // the register afterwards
        QList<SeenModal> boxes;    // the boxes the operation showed
        bool tempLeft = false;     // a temporary file is still there
        std::array<int, kx::faults::OpCount> seen {}; // operations of each kind asked for
    };
    auto attempt = [&](const kx::faults::Plan &plan, bool expectError) {
        Result result;
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        {
            RecordFile vehicles(folder.file(files::Rendsz), RendszRekord::Length);
            for (const char *p : {"ABC-123", "XYZ-987"})
                vehicles.append(RendszRekord{QString::fromLatin1(p), 50});
            RecordFile tyres(folder.file(files::Gumik), GumiRekord::Length);
            for (const GumiRekord &r : Register)
                tyres.append(r);
        }
        frmGumik w(folder, QStringLiteral("ABC-123"));
        w.Form_Load();
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return result;
        ModalAnswers answers;
        for (int i = 0; i < op.questions; ++i)
            answers.push(QMessageBox::Yes);
        if (expectError)
            answers.push(QMessageBox::Ok);
        {
            kx::faults::Scope faults(plan);
            op.run(w);
            answers.waitAnswered(2000);
            for (Op o : {Op::Write, Op::Flush, Op::Rename, Op::Remove})
                result.seen[int(o)] = faults.seen(o);
        }
        result.left = fileBytes(folder.file(files::Gumik));
        for (int i = 0; i < answers.count(); ++i)
            result.boxes.append(answers.seen(i));
        result.tempLeft = QFile::exists(folder.file(files::SharedTemp));
        return result;
    };

    // A run without faults counts the steps and gives the new file.
    const Result clean = attempt({}, false);
    QCOMPARE(clean.left, op.after);
    QCOMPARE(clean.boxes.size(), op.questions);
    QVERIFY(!clean.tempLeft);

    int tried = 0;
    for (Op kind : {Op::Write, Op::Flush, Op::Rename}) {
        for (int k = 1; k <= clean.seen[int(kind)]; ++k) {
            const QString step = QStringLiteral("%1, step %2 of kind %3").arg(operation).arg(k).arg(int(kind));
            const Result r = attempt(
                [&](Op o, int nth) { return o == kind && nth == k ? Outcome::FailAfterPart : Outcome::Proceed; }, true);
            ++tried;
            QVERIFY2(r.left == bytesOf(Register) || r.left == op.after,
                     qPrintable(step + ": the file is neither old nor new"));
            QVERIFY2(r.left == bytesOf(Register), qPrintable(step + ": a failed operation changed the file"));
            QVERIFY2(!r.tempLeft, qPrintable(step + ": the temporary file was left behind"));
            QCOMPARE(r.boxes.size(), op.questions + 1);
            QVERIFY2(r.boxes.last().answered && r.boxes.last().title == msg::ErrorTitle
                         && r.boxes.last().icon == QMessageBox::Critical,
                     qPrintable(step + ": no error box, but '" + r.boxes.last().title + "'"));
        }
    }
    QVERIFY(tried >= 2);
}

QTEST_MAIN(TestWindowFaults)
#include "test_windowfaults.moc"

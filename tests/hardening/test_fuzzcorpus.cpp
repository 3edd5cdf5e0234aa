// Replays the inputs the fuzzer found worth keeping (fuzz_corpus/): each
// one must keep every property the fuzz target checks.

#include "fuzzone.h"

#include <QDir>
#include <QFile>
#include <QTest>

// QTest runs corpusInput once for each row that corpusInput_data adds, so one bad input fails
// under its own file name and the rest still run.
class TestFuzzCorpus : public QObject {
    Q_OBJECT
private slots:
    void corpusInput_data();
    void corpusInput();
};

void TestFuzzCorpus::corpusInput_data()
{
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(KORDAX_FUZZ_CORPUS));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    // Without rows there would be nothing to replay, so a wrong or empty folder has to fail here.
    QVERIFY2(!names.isEmpty(), qPrintable(corpus.path() + " holds no inputs"));
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

void TestFuzzCorpus::corpusInput()
{
    QFETCH(QString, path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray input = f.readAll();
    // An empty string means every property held; other text becomes the failure message.
    const QString problem = fuzzOne(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "test_fuzzcorpus.moc"

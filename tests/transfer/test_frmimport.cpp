// placeholder
#include <QtTest>
class TestFrmImport : public QObject { Q_OBJECT };
QTEST_MAIN(TestFrmImport)
#include "test_frmimport.moc"

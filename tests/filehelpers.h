#pragma once

// Small helpers that the storage, logic and window tests share: the bytes of a
// file and record files written for a test's data folder. Qt Core only, so the
// tests of the core library can use them.

#include "storage/datafolder.h"
#include "storage/recordfile.h"
#include "storage/records.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <csignal>
#include <initializer_list>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The whole file; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The records encoded one after the other, as a record file holds them.
template <class R> QByteArray bytesOf(const QList<R> &records)
{
    QByteArray out;
    for (const R &r : records)
        out += r.encode();
    return out;
}

template <class R> QByteArray bytesOf(std::initializer_list<R> records)
{
    return bytesOf(QList<R>(records));
}

// Record i of a test file: distinct bytes that show where each record went.
inline QByteArray numbered(int length, int i)
{
    return QByteArray::number(i).leftJustified(length, char('a' + (i - 1) % 26));
}

inline QByteArray numberedFile(int length, int count)
{
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += numbered(length, i);
    return out;
}

// The vehicle file: these plates, each with a 50 litre tank.
inline void writeVehicles(const kx::storage::DataFolder &folder, const QStringList &plates)
{
    kx::storage::RecordFile f(folder.file(kx::storage::files::Rendsz), RendszRekord::Length);
    for (const QString &p : plates) {
        RendszRekord r;
        r.Rendszam = p;
        r.TankMeret = 50;
        QVERIFY(f.append(r));
    }
}

// The settings file: the warnings switch and the vehicle chosen at start-up.
inline void writeSettings(const kx::storage::DataFolder &folder, bool riasztas, const QString &plate)
{
    kx::storage::RecordFile f(folder.file(kx::storage::files::Set), SetRekord::Length);
    SetRekord s;
    s.Riasztas = riasztas;
    s.UtolsoRendszam = plate;
    QVERIFY(f.write(1, s));
}

// The vehicle's folder and its log, the records in this order.
inline void writeVehicleLog(const kx::storage::DataFolder &folder, const QString &plate, const QList<NapiadatRekord> &log)
{
    QVERIFY(folder.createVehicleFolder(plate));
    kx::storage::RecordFile f(*folder.vehicleFile(plate, kx::storage::files::Napiadat), NapiadatRekord::Length);
    for (const NapiadatRekord &r : log)
        QVERIFY(f.append(r));
}

// Spaces are hard to read in expected texts: '_' stands for one.
inline QString sp(const char *text)
{
    return QString::fromUtf8(text).replace(u'_', u' ');
}

// What a file name in the data folder can be besides a regular file.
enum class Odd { LinkOutside, HardLinkToData, Fifo, Folder, LinkToDevice };
inline constexpr Odd EveryOdd[] = {Odd::LinkOutside, Odd::HardLinkToData, Odd::Fifo, Odd::Folder, Odd::LinkToDevice};

inline const char *oddName(Odd odd)
{
    switch (odd) {
    case Odd::LinkOutside: return "link outside";
    case Odd::HardLinkToData: return "hard link to the data file";
    case Odd::Fifo: return "FIFO";
    case Odd::Folder: return "folder";
    case Odd::LinkToDevice: return "link to a device";
    }
    return "";
}

// Puts 'odd' at 'path': a link to 'outside' (a file out of the data folder),
// a second name of 'dataFile', a FIFO, a folder, or a link to /dev/zero.
inline bool makeOdd(Odd odd, const QString &path, const QString &dataFile, const QString &outside)
{
    const QByteArray name = QFile::encodeName(path);
    switch (odd) {
    case Odd::LinkOutside: return ::symlink(QFile::encodeName(outside).constData(), name.constData()) == 0;
    case Odd::HardLinkToData: return ::link(QFile::encodeName(dataFile).constData(), name.constData()) == 0;
    case Odd::Fifo: return ::mkfifo(name.constData(), 0666) == 0;
    case Odd::Folder: return ::mkdir(name.constData(), 0777) == 0;
    case Odd::LinkToDevice: return ::symlink("/dev/zero", name.constData()) == 0;
    }
    return false;
}

// While alive, this process cannot write files past 'bytes': a disk that is
// full from that offset on. Writes past it fail with EFBIG instead of a signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
            return;
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_saved {};
    bool m_set = false;
    void (*m_previousHandler)(int) = nullptr;
};

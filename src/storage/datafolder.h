#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kx::storage {

// The one folder all record files live in: the program's folder and the
// working directory of the record layer at once. A vehicle's log lives in a
// sub-folder named by its trimmed plate.
class DataFolder {
public:
    explicit DataFolder(QString root);

    const QString &root() const { return m_root; }
    // A shared file by bare name: "rendsz.dat" -> <root>/rendsz.dat.
    QString file(const QString &name) const;

    // A plate names a folder only when, trimmed, it is not empty, not "." or
    // "..", and holds no '/', '\' or NUL: anything else could leave the data folder.
    static bool isSafePlate(const QString &plate);
    // <root>/<trimmed plate>, or nullopt for an unsafe plate.
    std::optional<QString> vehicleFolder(const QString &plate) const;
    // <root>/<trimmed plate>/<name>, or nullopt for an unsafe plate.
    std::optional<QString> vehicleFile(const QString &plate, const QString &name) const;
    // Creates the vehicle's folder (and the data folder) when missing.
    [[nodiscard]] bool createVehicleFolder(const QString &plate, QString *error = nullptr) const;

    // The record files, shared ones and the vehicle's log, whose names are
    // taken by something other than a regular file (a FIFO, a device, a
    // folder, a link to one of those or to nothing). Nothing is read from or
    // written to them.
    QStringList irregularFiles(const QString &plate) const;
    // True when something other than a regular file has the name: missing is not irregular.
    static bool isIrregular(const QString &path);

    // The per-user data folder used when no --data-dir is given.
    static QString defaultRoot();

    // A folder the program may not write (a read-only medium, no room for
    // the lock): everything is shown, and every writing action is refused
    // before it asks anything (kx::controls::msg::refusedReadOnly).
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

private:
    QString m_root;
    bool m_readOnly = false;
};

} // namespace kx::storage

// File names of the record files and their temporary files.
namespace kx::storage::files {
inline const QString Napiadat = QStringLiteral("napiadat.dat");
inline const QString NapiadatTemp = QStringLiteral("napiadatx.dat");
inline const QString Gumik = QStringLiteral("Gumik.dat");
inline const QString Szerviz = QStringLiteral("Szerviz.dat");
inline const QString SharedTemp = QStringLiteral("xx.dat"); // for Gumik.dat and Szerviz.dat
inline const QString Alkatr = QStringLiteral("alkatr.dat");
inline const QString AlkatrTemp = QStringLiteral("alkx.dat");
inline const QString Megjegyz = QStringLiteral("megjegyz.dat");
inline const QString MegjegyzTemp = QStringLiteral("megjx.dat");
inline const QString Figyel = QStringLiteral("figyel.dat");
inline const QString FigyDatum = QStringLiteral("figyDatum.dat");
inline const QString FigyDatumTemp = QStringLiteral("fD.dat");
inline const QString Rendsz = QStringLiteral("rendsz.dat");
inline const QString RendszTemp = QStringLiteral("rendszxx.dat");
inline const QString Set = QStringLiteral("set.dat");
inline const QString Lock = QStringLiteral("kordax.lock");
// Every name above: no vehicle folder may take one of them.
inline QStringList all()
{
    return {Napiadat, NapiadatTemp, Gumik, Szerviz, SharedTemp, Alkatr, AlkatrTemp, Megjegyz, MegjegyzTemp,
            Figyel, FigyDatum, FigyDatumTemp, Rendsz, RendszTemp, Set, Lock};
}
} // namespace kx::storage::files

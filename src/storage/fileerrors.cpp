/*
 * Maps a file error code to a Hungarian sentence, grouping codes that mean the same to the user.
 * The program's own codes are negative and so cannot collide with errno values, which are
 * positive.
 */
#include "storage/fileerrors.h"

#include <cerrno>
#include <cstring>

namespace kx::storage {

QString fileErrorText(int code)
{
    QString text;
    switch (code) {
    case NotRegularFile:
    case EISDIR:
        text = QStringLiteral("Nem szabályos fájl (hanem mappa, eszköz vagy csővezeték).");
        break;
    case SeveralLinks:
        text = QStringLiteral("A fájlt más név is eléri (kemény hivatkozás).");
        break;
    case ShortWrite:
    case ENOSPC:
    case EDQUOT:
        text = QStringLiteral("Megtelt a lemez.");
        break;
    case EFBIG:
        text = QStringLiteral("A fájl elérte a megengedett legnagyobb méretét.");
        break;
    case EROFS:
        text = QStringLiteral("A fájl vagy a mappa csak olvasható.");
        break;
    case EACCES:
    case EPERM:
        text = QStringLiteral("Nincs jogosultság a fájl írásához.");
        break;
    case ENOENT:
    case ENOTDIR:
        text = QStringLiteral("A mappa vagy a fájl nem létezik.");
        break;
    case ELOOP:
        text = QStringLiteral("A fájl egy hivatkozás, amelyen át nem szabad írni.");
        break;
    case EIO:
        text = QStringLiteral("Be- és kiviteli hiba történt a lemezen.");
        break;
    default:
        text = QStringLiteral("Fájlhiba történt.");
        break;
    }
    // Only errno values have a system message: ENOSPC gets one in brackets, while ShortWrite
    // yields the same sentence without it. Zero falls to the general text, also without brackets.
    // strerror answers in the locale's encoding, hence fromLocal8Bit.
    if (code > 0)
        text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(code)));
    return text;
}

} // namespace kx::storage

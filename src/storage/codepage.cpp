#include "storage/codepage.h"

#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace kx::storage {

namespace {

constexpr char CodePage[] = "windows-1250";

QByteArray encodeCodePage(QStringView text)
{
    QStringEncoder encoder(CodePage);
    if (!encoder.isValid())
        qFatal("no %s encoder: text fields cannot be written", CodePage);
    QByteArray out = encoder.encode(text);
    if (!encoder.hasError())
        return out;

    // The encoder marks what it cannot hold with its own substitute byte,
    // which is also a real character of the code page; go character by
    // character so that exactly the unrepresentable ones become '?'.
    out.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        QStringEncoder one(CodePage);
        const QByteArray bytes = one.encode(text.mid(i, len));
        out += one.hasError() ? QByteArray("?") : bytes;
        i += len;
    }
    return out;
}

} // namespace

QString firstUnencodable(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        QStringEncoder one(CodePage);
        const QByteArray bytes = one.encode(text.mid(i, len)); // encodes only when converted
        if (one.hasError() || bytes.isEmpty())
            return text.mid(i, len).toString();
        i += len;
    }
    return {};
}

QByteArray encodeText(const QString &text, int width)
{
    if (width <= 0)
        return {};
    QByteArray out = encodeCodePage(text);
    if (out.size() > width)
        out.truncate(width);
    else
        out.append(width - out.size(), ' ');
    return out;
}

namespace {

// The upper half of the code page (0x80-0xFF); the lower half is ASCII. The
// five bytes the code page leaves undefined decode to the control character of
// the same number, as Qt's own converter gives them, so nothing read is lost.
constexpr char16_t UpperHalf[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr qsizetype BlankWidths = 128;

constexpr std::array<char, BlankWidths> Spaces = [] {
    std::array<char, BlankWidths> a{};
    a.fill(' ');
    return a;
}();

constexpr std::array<char16_t, BlankWidths> WideSpaces = [] {
    std::array<char16_t, BlankWidths> a{};
    a.fill(u' ');
    return a;
}();

// A blank field, its characters in the program's own constant: most note and
// part fields are blank, and they then cost no memory of their own, nor any
// count of who holds them when they are copied and let go. A change to one
// gives it characters of its own, as for any string.
QString blankOfWidth(qsizetype width)
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(WideSpaces.data()), width);
}

} // namespace

QString decodeText(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    if (n == 0)
        return QString();
    const char *in = bytes.data();
    if (n <= BlankWidths && std::memcmp(in, Spaces.data(), size_t(n)) == 0)
        return blankOfWidth(n);
    // The lower half is ASCII and most of the upper half is Latin-1 too, so
    // the whole field goes through Qt's fast Latin-1 widening (exactly the
    // field's length, no room kept for growth) and only the bytes of the
    // upper half are looked up afterwards.
    QString out = QString::fromLatin1(bytes);
    char16_t *to = nullptr;
    for (qsizetype k = 0; k < n; k += 8) {
        const qsizetype end = std::min(n, k + 8);
        if (end - k == 8) {
            quint64 word;
            std::memcpy(&word, in + k, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0)
                continue;
        }
        for (qsizetype i = k; i < end; ++i) {
            const auto b = static_cast<unsigned char>(in[i]);
            if (b < 0x80)
                continue;
            if (!to)
                to = reinterpret_cast<char16_t *>(out.data());
            to[i] = UpperHalf[b - 0x80];
        }
    }
    return out;
}

} // namespace kx::storage

#include "storage/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kx {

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

QString decodeText(QByteArrayView bytes)
{
    // Every byte of the code page decodes, so one decoder can be reused: it
    // keeps no state between single-byte fields.
    thread_local QStringDecoder decoder(CodePage, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        qFatal("no %s decoder: text fields cannot be read", CodePage);
    return decoder.decode(bytes);
}

} // namespace kx

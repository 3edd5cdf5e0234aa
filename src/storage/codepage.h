#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kx::storage {

// A text field of fixed width in code page 1250: the text encoded, cut to
// 'width' bytes when longer and padded with spaces when shorter. A character
// the code page cannot hold is stored as '?'.
QByteArray encodeText(const QString &text, int width);
// The first character of 'text' the code page cannot hold (a surrogate pair
// as one), or an empty string when it holds them all.
QString firstUnencodable(QStringView text);
// The field's bytes decoded as they are, padding included.
QString decodeText(QByteArrayView bytes);

} // namespace kx::storage

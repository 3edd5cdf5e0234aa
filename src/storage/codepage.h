#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kx {

// A text field of fixed width in code page 1250: the text encoded, cut to
// 'width' bytes when longer and padded with spaces when shorter. A character
// the code page cannot hold is stored as '?'.
QByteArray encodeText(const QString &text, int width);
// The field's bytes decoded as they are, padding included.
QString decodeText(QByteArrayView bytes);

} // namespace kx

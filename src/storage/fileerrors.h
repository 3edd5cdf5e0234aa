#pragma once

#include <QString>

// What went wrong with a file, told the user in Hungarian from the system's
// error code (errno), with the system's own message after it in brackets.
namespace kx::storage {

// Codes of our own beside errno's, for what the system does not report as an error.
inline constexpr int NotRegularFile = -1; // a folder, a device, a FIFO or a socket
inline constexpr int SeveralLinks = -2;   // a file that another name also reaches
inline constexpr int ShortWrite = -3;     // fewer bytes reached the file than were written

QString fileErrorText(int code);

} // namespace kx::storage

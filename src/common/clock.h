#pragma once

#include <QDate>
#include <QDateTime>

namespace kx::common {

// Today and now for the whole program; tests pin them.
QDateTime now();
QDate today();
void setFixedNow(const QDateTime &fixed); // an invalid value goes back to the system clock

} // namespace kx::common

/*
 * Every reading goes through one static value: while it is valid it replaces the system clock,
 * also for today().
 */
#include "common/clock.h"

namespace kx::common {

namespace {
QDateTime &fixedNow()
{
    static QDateTime fixed;
    return fixed;
}
} // namespace

QDateTime now()
{
    return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setFixedNow(const QDateTime &fixed)
{
    fixedNow() = fixed;
}

} // namespace kx::common

/*
 * Gives the program its current moment: the fixed time while a valid one is set, otherwise the
 * system clock's.
 */
#include "platform/clock/Clock.h"

namespace {
QDateTime fixedNow;
}

QDateTime Clock::now()
{
    return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

void Clock::setFixed(const QDateTime& when)
{
    fixedNow = when;
}

void Clock::reset()
{
    fixedNow = QDateTime();
}

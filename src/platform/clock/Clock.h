#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "now" for the program; tests fix it.
namespace Clock {
QDateTime now();
QDate today();
void setFixed(const QDateTime& when);  // tests only
void reset();
}

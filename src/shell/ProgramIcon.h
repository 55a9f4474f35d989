#pragma once

#include <QIcon>

// The program's own icon, drawn here at the sizes a title bar, a task bar and a desktop ask
// for: a green page of accounts with three bars of a budget and the letter W. The program's
// main gives it to every window (QApplication::setWindowIcon); a window that is shown
// outside the running program, or a test, takes it from here.
QIcon programIcon();

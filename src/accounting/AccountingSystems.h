#pragma once

#include "accounting/modAccountingBase.h"

#include <QString>
#include <optional>
#include <vector>

// The accounting systems the execution is read from, one row each. The list of the set-up
// window, the name AccountDatabase stores, the tag and number of the pattern rows, the
// editor's file dialog and the reader that the work-table fill runs all come from this table:
// a new system is one row here and one reader.
namespace AccountingSystems {

using Reader = void (*)(modAccountingBase::Fill&, const std::vector<modAccountingBase::accountRow>&);

struct System {
    // As the list shows it and AccountDatabase stores it; compared exactly, case included.
    QString name;
    // What the pattern list and the editor tell the system by; none for "Wintaro", which is
    // configured by the choice of the source budget instead.
    std::optional<QString> tag;
    // acc_provider of its pattern rows. "Fk Turbo" and "FK Zeto Olsztyn" share 6: the same
    // rows, read with the meaning of whichever name is stored.
    int number = 0;
    // The fill copies the rows of the side into a list before the reader runs, and says so
    // when there are none; the other readers walk the rows themselves.
    bool rowsFirst = false;
    // The editor's dialog for the path: its caption and its filters ("description|pattern"
    // pairs, the first in force). Empty where the path is a folder or a connection.
    QString fileTitle{};
    QString fileFilter{};
    Reader read = nullptr;
};

// In the order of the set-up window's list.
const std::vector<System>& systems();
const System* named(const QString& name);
const System* tagged(const QString& tag);

}  // namespace AccountingSystems

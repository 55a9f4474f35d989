/*
 * Builds one constant table of accounting systems and looks rows up in it by stored name or by
 * tag. Each row pairs a system's dialog texts and numbers with a plain function pointer, so a
 * caller finds a row and runs its reader without knowing which system it is. Both lookups hand out
 * pointers into that table.
 */
#include "accounting/AccountingSystems.h"

namespace AccountingSystems {

using modAccountingBase::accountRow;
using modAccountingBase::Fill;

namespace {

// Reader is a bare function pointer and can't carry a captured value, so the one-argument reader
// is fixed as a template argument. The row list is dropped here, so a wrapped reader belongs with
// rowsFirst false.
template <void (*read)(Fill&)>
void walksItsRows(Fill& f, const std::vector<accountRow>&)
{
    read(f);
}

// For rows whose dialog doesn't narrow the file name, as Sigid's does with ksa*.dbf.
const QString DbaseFiles = QStringLiteral("Pliki dbf (*.dbf)|*.dbf|Wszystkie pliki (*.*)|*.*");

}  // namespace

const std::vector<System>& systems()
{
    using namespace modAccountingBase;
    // Built on the first call and never changed, so pointers to its rows stay valid. The numbers
    // don't follow the position (Sigid is at index 4 with number 3), and readers such as readSigid
    // repeat theirs when asking for configuration: change both together.
    static const std::vector<System> all = {
        {QStringLiteral("Wintaro"), std::nullopt, 0, false, {}, {}, walksItsRows<readOwnData>},
        {QStringLiteral("Radix"), QString(), 1, true, {}, {}, readRadix},
        {QStringLiteral("Qwant"), QStringLiteral("QNT"), 2, false, QStringLiteral("Wskaż plik wyeksportowany z systemu Qwant"),
         QStringLiteral("Pliki wyeksportowane z QNT (*.dbf)|*.dbf|Wszystkie pliki (*.*)|*.*"), walksItsRows<readQwant>},
        {QStringLiteral("Info-System"), QStringLiteral("groszek"), 4, false,
         QStringLiteral("Wskaż plik bazy danych programu księgowego firmy Info-System"), DbaseFiles,
         walksItsRows<readInfoSystem>},
        {QStringLiteral("Sigid"), QStringLiteral("Sigid"), 3, false,
         QStringLiteral("Wskaż plik bazy danych programu księgowego firmy Sigid"),
         QStringLiteral("Pliki dbf (ksa*.dbf)|ksa*.dbf|Wszystkie pliki (*.*)|*.*"), walksItsRows<readSigid>},
        {QStringLiteral("Info-System-interbase"), QStringLiteral("groszek-windows"), 5, false, {}, {},
         walksItsRows<readInterBase>},
        {QStringLiteral("Fk Turbo"), QStringLiteral("turbo"), 6, false,
         QStringLiteral("Wskaż plik bazy danych programu księgowego firmy FK Turbo"),
         QStringLiteral("Pliki txt (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*"), walksItsRows<readFkTurbo>},
        {QStringLiteral("FK Zeto Olsztyn"), QStringLiteral("zeto olsztyn"), 6, true,
         QStringLiteral("Wskaż plik bazy danych programu księgowego firmy Zeto Olsztyn"),
         QStringLiteral("Pliki dbf (*KSO*.dbf)|*KSO*.dbf|Wszystkie pliki (*.*)|*.*"), readFkZeto},
        {QStringLiteral("FK2004"), QStringLiteral("FK2004"), 8, true,
         QStringLiteral("Wskaż plik bazy danych programu księgowego FK 2004"), DbaseFiles, readFk2004},
        {QStringLiteral("FK BRYK"), QStringLiteral("FK BRYK"), 9, false,
         QStringLiteral("Wskaż plik bazy danych programu księgowego FK BRYK"),
         QStringLiteral("Pliki dbf (*OBROT*.dbf)|*OBROT*.dbf|Wszystkie pliki (*.*)|*.*"), walksItsRows<readBryk>},
    };
    return all;
}

const System* named(const QString& name)
{
    for (const System& s : systems())
        if (s.name == name)
            return &s;
    // Callers must be ready for null when the stored name matches no row exactly.
    return nullptr;
}

// An absent tag equals no QString, not even a null one, so the Wintaro row is never returned.
const System* tagged(const QString& tag)
{
    for (const System& s : systems())
        if (s.tag == tag)
            return &s;
    return nullptr;
}

}  // namespace AccountingSystems

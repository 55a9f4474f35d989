#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

struct AppState;
class WaitPanel;

namespace errortrap {
class Procedure;
}

// The work-table fill: the session's rows of TempSpent get the plan of one side of the open
// budget and the execution that the accounting system named in AccountDatabase yields.
namespace modAccountingBase {

inline const QString CheckFailedText = QStringLiteral(
    "Połączenie z bazą księgową nie zostało prawidłowo skonfigurowane.\r\nProgram nie pobierze danych z systemu księgowego");
inline const QString PleaseWait = QStringLiteral("\r\nProszę czekać...");

// Configuration rows of Radix, FK Zeto Olsztyn and FK2004, copied before their reader runs.
struct accountRow {
    QString path;
    std::int16_t side = 0;
    QString dzialPattern;  // acc_2account + "%"
    QString account;
    std::int16_t outlays = 0;
    QString extra;
};

// One configuration row of the accounts table as the other readers take it.
struct AccountConfig {
    std::int16_t provider = 0;
    QString account1;
    QString account2;
    QString path;
    std::int16_t outlays = 0;
    std::int16_t side = 0;
    QString extra;
};

// Everything one fill works with; the readers get it whole.
struct Fill {
    AppState& app;
    WaitPanel& panel;
    db::Connection& c;
    std::int16_t side;
    bool byUnits;
    errortrap::Procedure& proc;
    // Set when the fill ended on one of its messages (configuration, missing file, the
    // InterBase connection or query): the caller must not take the rows for the execution.
    bool failed = false;
    // Set when a reader stopped part way: the rows it had written are taken back.
    bool stopped = false;

    // The panel's text followed by CR LF and "Proszę czekać..." (none: the standing text),
    // shown, and one pass of the event loop that takes no user input.
    void showPanel(const QString& firstLine = QString());
    void closePanel();
    static void yield();
    void missingFile(const QString& path);
    std::vector<AccountConfig> configuration(std::int16_t provider, bool bySide);
    // False, with the panel closed and the message shown, when there is no row.
    bool checkConfiguration(bool hasRows);
    // The reader stops here: the panel closed, then the message.
    void stopOn(const QString& message);
};

// side: -1 outlays, 0 incomes. The panel is the main window's wait panel. False when the fill
// ended on one of its messages or an error left it, so that a caller that would replace data
// with what the fill read keeps its own. A fill that stopped part way leaves the plan rows
// only: nothing it read of the accounting system stays.
bool createTempTable(AppState& app, WaitPanel& panel, db::Connection& c, std::int16_t side, bool byUnits);

// Readers of the accounting systems, each run by createTempTable.
void readOwnData(Fill& f);
void readRadix(Fill& f, const std::vector<accountRow>& rows);
void readQwant(Fill& f);
void readSigid(Fill& f);
void readInfoSystem(Fill& f);
void readFkZeto(Fill& f, const std::vector<accountRow>& rows);
void readFk2004(Fill& f, const std::vector<accountRow>& rows);
void readBryk(Fill& f);
void readFkTurbo(Fill& f);
void readInterBase(Fill& f);

using db::wholeOrNothing;

// The pattern of a Radix row: account + "/" + dział pattern + "%".
QString radixPattern(const accountRow& row);
// The FK Zeto Olsztyn account padded with "_" on the left to six characters.
QString zetoAccount(const QString& account);
QDate getLastDayOfMonth(int month, int year);

}  // namespace modAccountingBase

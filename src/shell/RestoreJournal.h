#pragma once

#include <QString>
#include <array>

// The record of a restore's swap of both data files, so that a restore killed between the
// two renames is finished or undone at the next start, before the files are opened: the
// program never runs on a restored data.dat beside the old docs.dat, or the reverse.
//
// The journal is written whole and synced in the restore's work folder, then renamed
// beside the data ("restore.journal") before the first file is swapped, and removed once
// the restored files are open. It names, for each file, its place, the extracted file that
// replaces it and whether there was a file there before; the state of each swap is read
// from the files themselves (an extracted file that is gone has been renamed into place),
// so finishing and undoing can be repeated after another interruption.
class RestoreJournal {
public:
    struct File {
        QString current;   // data.dat or docs.dat
        QString incoming;  // the extracted file in the work folder
        bool existed = false;
    };
    using Files = std::array<File, 2>;
    // Swap: the files are being put in place. Undo: the restored files could not be
    // opened and the old ones are being put back.
    enum class Phase { Swap, Undo };
    enum class Outcome { None, Restored, Kept };

    static inline const QString FileName = QStringLiteral("restore.journal");
    static inline const QString RestoredText = QStringLiteral(
        "Odtwarzanie bazy danych z kopii zostało przerwane i zostało dokończone: program pracuje na plikach "
        "odtworzonych z kopii.");
    static inline const QString KeptText = QStringLiteral(
        "Odtwarzanie bazy danych z kopii zostało przerwane i zostało wycofane: program pracuje na dotychczasowych "
        "plikach bazy.");

    static QString pathIn(const QString& dataFolder);

    // Writes or rewrites the journal durably; false when it could not be written (nothing
    // has been swapped then).
    static bool write(const QString& journal, const QString& workFolder, Phase phase, const Files& files);
    static void remove(const QString& journal);

    // Puts back the old file wherever a restored one has taken its place, drops the safety
    // copies this restore made, and gives the old files their journals back.
    static void undo(const Files& files);

    // At start-up: finishes or undoes the swap a journal records for the two data files.
    // None when there is no journal, when its restore is still running in another copy of
    // the program, or when it is no journal this program wrote for these files: the data
    // folder may be shared, and a journal naming any other file, or extracted files outside
    // a restore's work folder beside the data, is left alone and changes nothing.
    static Outcome recover(const QString& journal, const std::array<QString, 2>& dataFiles);
    // The one sentence the user is told, "" for None.
    static QString message(Outcome outcome);
};

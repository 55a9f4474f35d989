// The helper that reads an Access file for the program, in a process of its own:
//   wintaro-mdbread <Access file> <new SQLite file> <reason file>
// Started only by the program (mdb::IsolatedReader), under its limits of time and memory,
// which reads its error stream as it comes and stops it when the library floods it.
// Exit code 0: every user table is in the SQLite file; 2: the file was refused, the reason
// (for the user) is in the reason file.
#include "platform/mdb/IsolatedReader.h"

#include <QFile>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 64;
    return mdb::IsolatedReader::copyTables(QFile::decodeName(argv[1]), QFile::decodeName(argv[2]),
                                           QFile::decodeName(argv[3]));
}

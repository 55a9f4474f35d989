#pragma once

#include <QString>
#include <vector>

// Whether the data files of a folder are this program's, whole and writable, found out
// before anything is written into them: a file of another program would otherwise get
// the schema upgrade's tables, and a damaged one would be written to until it is lost.
namespace DataFileCheck {

enum class Kind { Data, Docs };

// Why the file cannot be used, as one Polish sentence naming it (the engine's own text
// after it); empty when it is this program's file and whole. Reads only.
QString problem(const QString& path, Kind kind);

// Why the files or their folder cannot be written (the engine writes its journal beside
// the files), as one Polish sentence naming the folder; empty when they can. Found out by
// trying, which also holds for a user whom permissions do not stop: a file opened for
// writing and closed unchanged, a file made in the folder and removed.
QString writeProblem(const QString& folder, const std::vector<QString>& files);

}  // namespace DataFileCheck

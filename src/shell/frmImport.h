#pragma once

#include "shell/OldDataImport.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
struct AppState;

namespace mdb {
class TableSource;
}

// Imports the data of a version 1.x database (an Access file) into data.dat.
class frmImport : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Import danych z programu Wintaro 1.x");
    static inline const QString BrowseCaption = QStringLiteral("Wskaż plik danych programu Wintaro 1.x");
    static inline const QString BrowseFilter = QStringLiteral("Pliki bazy danych programu Wintaro (*.mdb)");
    static inline const QString DefaultFile = QStringLiteral("dane.mdb");
    static inline const QString MissingFileText =
        QStringLiteral("Podany plik nie istnieje, podaj inną ścieżkę i spróbuj ponownie");
    static inline const QString TasksQuestion = QStringLiteral(
        "Wykryto że w importowanych danych znajdują się zadania. Ponieważ w programie Wintaro 2002 zmieniła się "
        "struktura zapisu zadań niemożliwym jest ich przeniesienie w pełnym zakresie. Istnieje natomiast możliwość "
        "wprowadzenia zadań do słownika. Czy chcesz kontynuować? ");

    // The main window's command "&Import z Wintaro 1.x": modal.
    static void showForm(AppState& app, QWidget* parent = nullptr);

    explicit frmImport(AppState& app, QWidget* parent = nullptr);
    ~frmImport() override;

    void Form_Load();
    void cmdBrowse_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // True when the data were imported; the dialog is then closed.
    bool ImportData();

    // How the old file is read (an Access file through mdbtools, in a helper process,
    // unless replaced) and how the user tells units from tasks (frmImport2 unless
    // replaced; true = create them).
    std::function<std::unique_ptr<mdb::TableSource>(const QString& path)> openOldFile;
    std::function<bool(std::vector<OldDataImport::OldTask>& tasks)> chooseUnits;

    // What the last successful import did.
    const std::optional<OldDataImport::Result>& lastResult() const { return lastResult_; }

    QLineEdit* txtPath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    AppState& app_;
    std::optional<OldDataImport::Result> lastResult_;
};

#pragma once

#include "shell/OldDataImport.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Marks which of the old tasks are really subordinate units. The marks go into the
// import's list of old tasks; the old file is not written.
class frmImport2 : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Jednostki i zadania");

    // Modal. True when closed with OK: the tasks and units are then to be created;
    // the close box creates neither.
    static bool showForm(std::vector<OldDataImport::OldTask>& tasks, QWidget* parent = nullptr);

    frmImport2(std::vector<OldDataImport::OldTask>& tasks, QWidget* parent = nullptr);

    void Form_Load();
    void SelAll(int mark);  // -1 every row a unit, 0 every row a task
    void cmdSelectAll_Click();
    void cmdUnSelectAll_Click();
    void lstDetails_ItemCheck(QTreeWidgetItem* item);
    void cmdOK_Click();

    QTreeWidget* lstDetails = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdUnSelectAll = nullptr;
    QPushButton* cmdOK = nullptr;

private:
    std::vector<OldDataImport::OldTask>& tasks_;
};

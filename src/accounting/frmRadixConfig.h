#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class frmAccountingsSystemSetup;
struct AppState;
namespace AccountingSetup {
struct ListRow;
}

// "Konfiguracja kont systemu księgowego": the accounts rows of one accounting system. The
// list is read once; from then on only a delete here and the editor's write-back change it.
class frmRadixConfig : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Konfiguracja kont systemu księgowego");
    static inline const QString DeleteQuestion = QStringLiteral("Czy napewno chcesz usunąć tę pozycję");

    static void showForm(AppState& app, frmAccountingsSystemSetup& setup);

    // The provider tag is the choice dialog's Tag at the moment the list opens.
    frmRadixConfig(AppState& app, const QString& setupTag, QWidget* parent = nullptr);

    void Form_Load();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void lstConfig_DblClick() { cmdEdit_Click(); }
    void cmdDelete_Click();
    void cmdExit_Click();

    // Read and written back by the pattern editor.
    QString Tag;
    std::int16_t provider = 0;
    QString lstConfigTag;  // the provider number as digits
    void addListRow(const AccountingSetup::ListRow& row);
    void setListRow(QTreeWidgetItem* item, const AccountingSetup::ListRow& row);
    QTreeWidgetItem* selectedRow() const;
    static QString rowTag(const QTreeWidgetItem* item);

    QTreeWidget* lstConfig = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    void widenForColumns();

    AppState& app_;
    QString setupTag_;
};

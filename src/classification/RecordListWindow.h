#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QPushButton;
class QTreeWidget;

// What the list windows of tasks and units share: the report-style list under what the
// window puts above it, "Dodaj", "Edytuj" and "Usuń " at the left and "Zamknij" alone at the
// right, Add and Edit through the record's own dialog with the list read again afterwards,
// and a removal refused while other tables name the record. Each window states its names,
// columns, texts and queries.
class RecordListWindow : public QDialog {
    Q_OBJECT
public:
    struct Shape {
        const char* objectName;
        // The module its errors are reported under.
        const char* module;
        QString caption;
        const char* listName;
        QStringList headers;
        // The first column's width in twips.
        int firstColumnTwips;
        QSize size;
        QString cannotRemove;
        QString confirmRemove;
        // Whether the edited row is selected again once the list is read again.
        bool selectsEditedRow;
    };

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();
    void cmdClose_Click();

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    // `above` makes what stands above the list (nothing when empty); it is made before the
    // list so that Tab reaches it first.
    RecordListWindow(QWidget* parent, const Shape& shape, const std::function<QWidget*(QWidget*)>& above = {});

    QTreeWidget* list() const { return list_; }
    QWidget* aboveList() const { return above_; }
    // Connects the list and the buttons and centres the window; called once the list is filled.
    void finishSetUp();

    // Opens the record's dialog; 0 for a new record.
    virtual void openEditor(std::int32_t id) = 0;
    virtual void refresh() = 0;
    virtual std::int64_t countUses(std::int32_t id) = 0;
    virtual bool removeRecord(std::int32_t id) = 0;

private:
    Shape shape_;
    QWidget* above_ = nullptr;
    QTreeWidget* list_ = nullptr;
};

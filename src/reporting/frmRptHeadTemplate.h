#pragma once

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct AppState;

// "Wzorce nagłówków raportów": the report header templates listed, added, edited, deleted
// and chosen; choosing writes the header text and the title into the opener's fields
// txtHead and txtTitle.
class frmRptHeadTemplate : public QDialog {
    Q_OBJECT
public:
    // The opener's cmdTemplates_Click: callerForm is the opener itself.
    static void showForm(AppState& app, QWidget* callerForm);
    frmRptHeadTemplate(AppState& app, QWidget* callerForm);

    void populateList();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdSelect_Click();

    QTreeWidget* lstTemplates;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;
    QPushButton* cmdSelect;
    QPushButton* cmdClose;
    int templateType = 0;

    // Where the edit dialog is shown; tests replace it to script the dialog.
    std::function<void(std::int32_t temId)> editTemplate;

    QTreeWidgetItem* selected() const;
    QTreeWidgetItem* rowByKey(const QString& key) const;
    void addRow(std::int32_t id, const QString& title, const QString& head);
    // A row shows the title and the header text's first line, each whole in its tooltip;
    // the whole header text is what the row hands over.
    static void setRow(QTreeWidgetItem* row, const QString& title, const QString& head);
    static QString headOf(const QTreeWidgetItem* row);

private:
    AppState& app_;
    QPointer<QWidget> callerForm_;
};

// "Edycja wzorca nagłówka": one template's title and header text.
class frmEditRptTemplate : public QDialog {
    Q_OBJECT
public:
    frmEditRptTemplate(AppState& app, frmRptHeadTemplate& list);

    // Fills the boxes (from the list's selected row for an existing template).
    void load(std::int32_t tem_id);
    // load, then modal.
    void openForm(std::int32_t tem_id);
    bool cmdOK_Click();

    QLineEdit* txtTitle;
    QPlainTextEdit* txtHead;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    std::int32_t templateId = 0;

private:
    AppState& app_;
    frmRptHeadTemplate& list_;
};

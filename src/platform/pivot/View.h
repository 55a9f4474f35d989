#pragma once

#include "platform/pivot/Cube.h"

#include <QAbstractTableModel>
#include <QFrame>
#include <QWidget>

class QDialog;
class QHBoxLayout;
class QListWidget;
class QPushButton;
class QTableView;

// The widgets over a cube: a table model of the laid-out table and a view with the
// outside, column and row areas whose dimension buttons are dragged between them, a value
// list per dimension for its filter and a choice of the shown facts.
namespace pivot {

// The laid-out table as one grid: header cells included, spans through span().
class Model : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit Model(Cube& cube, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Above each column: its lowest caption (the fact's, or the row dimension's); the tooltip
    // holds every caption over it.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The span of the cell that starts there (1, 1 for a plain cell; 0, 0 when covered).
    QSize span(int row, int column) const;
    // The cube changed: the model is laid out again.
    void refresh();

private:
    Cube& cube_;
};

class View;

// One of the three areas: dimension buttons in their order, a drop target for the others.
class AreaBar : public QFrame {
    Q_OBJECT
public:
    AreaBar(View& view, int area, QWidget* parent = nullptr);
    int area() const { return area_; }
    void setDimensions(const QStringList& fields);
    QPushButton* button(const QString& field) const;
    // Where a drop at x (in the bar) puts a dimension among the bar's buttons.
    int indexAt(int x) const;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    View& view_;
    int area_;
    QHBoxLayout* layout_;
};

class View : public QWidget {
    Q_OBJECT
public:
    static inline const char* MimeType = "application/x-wintaro-pivot-dimension";

    explicit View(QWidget* parent = nullptr);
    ~View() override;

    Cube& cube() { return cube_; }
    Model& model() { return *model_; }
    QTableView* table() const { return table_; }
    AreaBar* areaBar(int area) const;
    QPushButton* factsButton() const { return facts_; }

    // The value list of a dimension (ticked: shown); OK applies it as the filter.
    QDialog* showFilter(const QString& dimension);
    // The list of facts (ticked: shown); OK applies it.
    QDialog* showFacts();
    void dropDimension(const QString& field, int area, int index);
    // The key a column's dragged width is kept under: the captions over it.
    QString columnKey(int column) const;

private:
    void cubeChanged();
    void applySpans();
    void fitColumns();

    Cube cube_;
    Model* model_;
    QTableView* table_;
    AreaBar* outside_;
    AreaBar* columns_;
    AreaBar* rows_;
    QPushButton* facts_;
    bool fitting_ = false;  // the view itself sets the widths: no drag to keep
};

}  // namespace pivot

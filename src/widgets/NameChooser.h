#pragma once

#include <QComboBox>

// A chooser of names with their symbols ("name (symbol)"): as wide as its longest item within
// a least and a most width, and a text longer than the box cut in its middle, so that the
// symbol that tells two rows of one name apart stays in view; the whole text is in the
// tooltip.
class NameChooser : public QComboBox {
public:
    static constexpr int LeastTwips = 2600;
    static constexpr int MostTwips = 6600;

    explicit NameChooser(QWidget* parent = nullptr, int leastTwips = LeastTwips);

    // After the items change: the width of the longest one, within the least and the most.
    void fitToItems();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int leastTwips_;
};

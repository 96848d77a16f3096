// The measurement panel VSTpnl: a tree of three columns (300, 170 and 80
// pixels) without a visible header, over PanelModel, painted by
// PanelDelegate. Rows differ in height (a hidden channel takes none); the
// top rows expand and collapse with their buttons, a double click or the
// keyboard; the columns are resized by dragging the grid lines between
// them. While the model's update batch is open the link's requests repaint
// nothing; what the window uncovers is still drawn.
#pragma once

#include <QTreeView>

class PanelDelegate;
class PanelModel;

class PanelView : public QTreeView
{
    Q_OBJECT
public:
    PanelView(PanelModel* model, QWidget* parent = nullptr);

    static constexpr int kColumnWidths[] = {300, 170, 80};

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void retranslate();
    void expandOnFirstChildren(const QModelIndex& parent, int first);
    void spanTextLines(const QModelIndex& parent, int first, int last);
    // The column whose right grid line is under x (viewport coordinates), -1 for none.
    int columnEdgeAt(int x) const;
    void showKeyboardFocus(bool shown);

    PanelModel* model_;
    PanelDelegate* delegate_;
    int resizedColumn_ = -1;
    int resizeStartX_ = 0;
    int resizeStartWidth_ = 0;
};

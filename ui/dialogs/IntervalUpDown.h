// The polling interval's arrows (UpDown1) with the read-only text of the
// chosen interval (EdtOkres, the spin box's own edit): positions 3..1508
// shown as "300 ms" .. "1440 min" (app/ProgramOptions.h). The arrow keys,
// Page Up/Down and the wheel step as the mouse does; typing is not possible.
// It reports when a mouse button goes down on the arrows and when it is
// released, so the dialog can speed the arrows up while they are held.
#pragma once

#include <QSpinBox>

class IntervalUpDown : public QSpinBox
{
    Q_OBJECT
public:
    explicit IntervalUpDown(QWidget* parent = nullptr);

    bool arrowsHeld() const { return held_; }

signals:
    void arrowsPressed();
    void arrowsReleased();

protected:
    QString textFromValue(int position) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool onArrows(const QPoint& pos) const;

    bool held_ = false;
};

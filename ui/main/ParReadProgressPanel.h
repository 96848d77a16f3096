// The panel that the main window centres over itself while the full
// parameter read runs: "Odczyt parametrów: n/N", a bar showing the
// percentage, and "Anuluj". The counter starts at 1, so the first step
// shows 2 and the bar reaches its maximum (N + 1) after N steps.
#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;

class ParReadProgressPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ParReadProgressPanel(QWidget* parent);

    // Shows "…: 0/nrOfPar", bar at 1 of nrOfPar + 1, the panel centred.
    void Start(int nrOfPar);
    void Step();
    int StepCount() const { return steps_; }
    // Centres the panel in its parent, rounding to the nearest pixel.
    void CentreInParent();

signals:
    void cancelRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showText(int shownCount);
    void retranslate();

    QLabel* LblProgressParRead;
    QProgressBar* ProgressBarParRead;
    QPushButton* btnCancelParamRead;
    int nrOfPar_ = 0;
    int steps_ = 0;
    int shownCount_ = 0;
};

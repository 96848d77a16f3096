// The instrument password dialog ("Hasło"), shown before the full parameter
// read of an instrument that protects its parameters. The edit takes digits
// only and shows each as "*". OK (or Enter) compares the entry with the
// password the link read from the instrument (CheckPass): right closes the
// dialog with Accepted; wrong shows "Błędne hasło" and the dialog ignores
// the entry and OK for a wait that doubles with every wrong entry of this
// opening (200, 400, 800 ms ...), run by a timer so the program goes on
// meanwhile. "Anuluj" closes it with Rejected, also during a wait.
//
//   auto* dialog = new TfPassCheck(link.channel(), this);
//   dialog->setAttribute(Qt::WA_DeleteOnClose);
//   connect(dialog, &QDialog::finished, this, [this](int result) {
//       passwordAccepted_ = result == QDialog::Accepted; ...
//   });
//   dialog->open();
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TChannel;

class TfPassCheck : public QDialog
{
    Q_OBJECT
public:
    // The channel outlives the dialog; its password is read at each OK.
    explicit TfPassCheck(const TChannel& channel, QWidget* parent = nullptr);

    static constexpr int kWaitStepMs = 200;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void BtnOKClick();
    void startWait();
    void endWait();

    const TChannel& channel_;
    // The wait after the next wrong entry is this many times kWaitStepMs;
    // 1 at each opening.
    int delayFactor_ = 1;
    QLabel* LblPass = nullptr;
    QLineEdit* EdtPass = nullptr;
    QLabel* LblHint = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QTimer* waitTimer_ = nullptr;
};

/*
 * Asks for the instrument's digit password and checks the entry against the channel at each press
 * of OK. A right entry accepts the dialog. A wrong one shows a message, then startWait disables
 * the edit and OK and starts a single-shot timer whose timeout runs endWait, which enables them
 * again. delayFactor_ is the state these steps share: startWait uses it and then doubles it, and
 * showEvent resets it to 1 at each opening.
 */
#include "ui/dialogs/TfPassCheck.h"

#include "link/PasswordCheck.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Keeps the longest wait within what a timer takes (about 19 days).
constexpr int kLargestDelayFactor = 1 << 23;
} // namespace

TfPassCheck::TfPassCheck(const TChannel& channel, QWidget* parent)
    : QDialog(parent), channel_(channel)
{
    setObjectName(QStringLiteral("TfPassCheck"));
    setModal(true);

    LblPass = new QLabel(this);
    LblPass->setObjectName(QStringLiteral("LblPass"));
    EdtPass = new QLineEdit(this);
    EdtPass->setObjectName(QStringLiteral("EdtPass"));
    EdtPass->setEchoMode(QLineEdit::Password);
    EdtPass->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    // ASCII digits only: \d would let other scripts' digits through
    EdtPass->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdtPass));
    EdtPass->setFixedWidth(110);
    LblPass->setBuddy(EdtPass);
    LblHint = new QLabel(this);
    LblHint->setObjectName(QStringLiteral("LblHint"));
    LblHint->setAlignment(Qt::AlignCenter);
    LblHint->setWordWrap(true);
    QPalette hintColours = LblHint->palette();
    hintColours.setColor(QPalette::WindowText, QColor(0xA9, 0xB4, 0xC2));
    LblHint->setPalette(hintColours);

    BtnOK = new QPushButton(this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    // As the default button, OK is what Enter in the edit presses, and that runs BtnOKClick.
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    // During a wait the focus passes to "Anuluj": Enter must not cancel then.
    BtnCancel->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(BtnOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(BtnCancel, QDialogButtonBox::RejectRole);

    auto* entry = new QHBoxLayout;
    entry->setSpacing(12);
    entry->addWidget(LblPass, 1);
    entry->addWidget(EdtPass);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(12);
    layout->addLayout(entry);
    layout->addWidget(LblHint);
    layout->addSpacing(4);
    layout->addWidget(buttons);
    // The dialog takes its layout's size and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    waitTimer_ = new QTimer(this);
    waitTimer_->setObjectName(QStringLiteral("waitTimer"));
    waitTimer_->setSingleShot(true);
    connect(waitTimer_, &QTimer::timeout, this, &TfPassCheck::endWait);
    connect(BtnOK, &QPushButton::clicked, this, &TfPassCheck::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(EdtPass, BtnOK);
    setTabOrder(BtnOK, BtnCancel);
    EdtPass->setFocus();
    retranslate();
}

void TfPassCheck::retranslate()
{
    setWindowTitle(Tr("Hasło"));
    const QString caption = Tr("Podaj 4 cyfrowe hasło urządzenia");
    LblPass->setText(caption);
    EdtPass->setAccessibleName(caption);
    // clang-format off
    LblHint->setText(Tr("(Fabryczne hasło urządzenia to 0000. Ochronę hasłem można wyłączyć w ustawieniach urządzenia.)"));
    // clang-format on
    BtnOK->setText(Tr("OK"));
    BtnOK->setAccessibleName(BtnOK->text());
    BtnCancel->setText(Tr("Anuluj"));
    BtnCancel->setAccessibleName(BtnCancel->text());
}

void TfPassCheck::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TfPassCheck::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show made by the program counts as a new opening, so a restore does not cut
    // a running wait short.
    if (!event->spontaneous()) {
        // each opening starts again with the shortest wait
        delayFactor_ = 1;
        waitTimer_->stop();
        // endWait is called directly because a stopped timer emits no timeout. It enables the edit
        // and OK again if a wait of an earlier opening left them disabled.
        endWait();
        EdtPass->clear();
    }
}

void TfPassCheck::BtnOKClick()
{
    // A press that arrives while the timer runs is ignored, so a wait cannot be restarted or
    // skipped.
    if (waitTimer_->isActive())
        return;
    if (CheckPass(channel_, EdtPass->text())) {
        userMessages().SetBusyCursor(); // the parameter read starts next
        accept();
        return;
    }
    // If the dialog is destroyed while the message is shown, the QPointer becomes null. If it was
    // closed, isVisible is false. Either way, no wait is started.
    QPointer<TfPassCheck> alive(this);
    userMessages().ShowMessage(Tr("Błędne hasło"));
    if (alive && isVisible())
        startWait();
}

void TfPassCheck::startWait()
{
    EdtPass->setEnabled(false);
    BtnOK->setEnabled(false);
    setCursor(Qt::WaitCursor);
    waitTimer_->start(delayFactor_ * kWaitStepMs);
    // After the first wrong entry the wait is 200 ms and the factor becomes 2, so the next wait is
    // 400 ms. The cap keeps the product in an int: 8,388,608 × 200 = 1,677,721,600 ms fits, but
    // one more doubling, 3,355,443,200, would not.
    delayFactor_ = std::min(delayFactor_ * 2, kLargestDelayFactor);
}

void TfPassCheck::endWait()
{
    unsetCursor();
    EdtPass->setEnabled(true);
    BtnOK->setEnabled(true);
    EdtPass->setFocus();
    EdtPass->selectAll();
}

/*
 * Builds a fixed-size modal notice with a wrapped rich-text message, a "don't show again" check
 * box and an OK button. retranslate sets all of its texts, once at construction and again on each
 * language change. The dialog's result comes from the check box alone: done replaces whatever
 * result it is given.
 */
#include "ui/dialogs/TfIDinfo.h"

#include "ui/profile/Mnemonics.h"
#include "util/Translate.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kNoticePixelSize = 15;
constexpr int kNoticeWidth = 500;
} // namespace

TfIDinfo::TfIDinfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfIDinfo"));
    setModal(true);

    LblInfo = new QLabel(this);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setTextFormat(Qt::RichText);
    LblInfo->setAlignment(Qt::AlignCenter);
    LblInfo->setWordWrap(true);
    // The fixed width makes the text wrap into lines; with SetFixedSize below, the dialog's height
    // then follows from the number of lines.
    LblInfo->setFixedWidth(kNoticeWidth);
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kNoticePixelSize);
    LblInfo->setFont(font);

    ChBoxDontShow = new QCheckBox(this);
    ChBoxDontShow->setObjectName(QStringLiteral("ChBoxDontShow"));
    BtnOK = new QPushButton(this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(BtnOK, QDialogButtonBox::AcceptRole);
    // A click on OK goes through accept() and so ends in done.
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 20, 22, 16);
    layout->setSpacing(16);
    layout->addWidget(LblInfo);
    layout->addWidget(ChBoxDontShow);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // OK comes before the check box in Tab order and starts with focus, so pressing Enter straight
    // away closes the notice.
    setTabOrder(BtnOK, ChBoxDontShow);
    BtnOK->setFocus();
    retranslate();
}

void TfIDinfo::retranslate()
{
    setWindowTitle(Tr("Ostrzeżenie o ID"));
    // Each translation is HTML-escaped before it goes into the rich text, so a '<' or '&' in it
    // shows literally.
    const QString first = Tr("Urządzenie posiada przypisany domyślny numer identyfikacyjny ID=0");
    // clang-format off
    const QString second = Tr("Dla rozróżnienia wielu urządzeń tego samego typu zalecane jest nadanie im różnych numerów identyfikacyjnych");
    // clang-format on
    LblInfo->setText(QStringLiteral("<div style=\"color:#C0C0C0\">") + first.toHtmlEscaped() +
                     QStringLiteral(".<br>") + second.toHtmlEscaped() + QStringLiteral(".</div>"));
    // The accessible name carries the same two sentences as plain text, without the HTML wrapper
    // or the escaping.
    LblInfo->setAccessibleName(first + QStringLiteral(". ") + second + QLatin1Char('.'));
    const QString dontShow = Tr("nie pokazuj tego komunikatu ponownie");
    QString used;
    // The mnemonic goes on the visible text only; the accessible name stays the plain caption.
    ChBoxDontShow->setText(CaptionWithMnemonic(dontShow, used));
    ChBoxDontShow->setAccessibleName(dontShow);
    BtnOK->setText(Tr("OK"));
    BtnOK->setAccessibleName(BtnOK->text());
}

void TfIDinfo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TfIDinfo::done(int)
{
    // accept(), reject() and closing the window all pass through done, so this one override
    // decides the result on every path.
    QDialog::done(ChBoxDontShow->isChecked() ? Accepted : Rejected);
}

#include "ui/editor/TfEditParam.h"

#include "link/TDeviceNet.h"
#include "util/Translate.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfEditParam::TfEditParam(TDeviceNet& link, AppSettings&, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fEditParam"));
    setWindowTitle(Tr("Edycja parametrów"));
    auto* layout = new QVBoxLayout(this);
    auto* summary = new QLabel(Tr("Odczytane parametry") + QStringLiteral(": ") +
                                   QString::number(link.channel(link.edCh).NrOfPar()),
                               this);
    summary->setObjectName(QStringLiteral("LblReadSummary"));
    layout->addWidget(summary);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(Tr("Zamknij"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("BtnZamknij"));
    close->setAccessibleName(close->text());
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

#include "ui/common/GuiMessages.h"

#include "util/Translate.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void GuiMessages::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent_);
    box.exec();
}

bool GuiMessages::AskYesNo(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent_);
    QPushButton* yes = box.addButton(Tr("&Tak"), QMessageBox::YesRole);
    box.addButton(Tr("&Nie"), QMessageBox::NoRole);
    box.exec();
    return box.clickedButton() == yes;
}

void GuiMessages::SetBusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void GuiMessages::SetNormalCursor()
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

/*
 * Implements the program's message interface with modal Qt message boxes and the application's
 * override cursor. The parent window is held in a QPointer, so a destroyed parent leaves the boxes
 * unparented rather than dangling. One flag tracks whether the wait cursor is pushed.
 */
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

GuiMessages::~GuiMessages()
{
    // The cursor is restored first, so a destroyed implementation never leaves the wait cursor
    // pushed.
    SetNormalCursor();
    if (&userMessages() == this)
        setUserMessages(nullptr);
}

bool GuiMessages::AskYesNo(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent_);
    QPushButton* yes = box.addButton(Tr("&Tak"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(Tr("&Nie"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    // Escape or the close button report the no button or none at all, so only a click on yes
    // returns true.
    return box.clickedButton() == yes;
}

void GuiMessages::SetBusyCursor()
{
    // Qt stacks override cursors; busy_ keeps at most one pushed, so a single SetNormalCursor
    // always undoes it.
    if (busy_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
}

void GuiMessages::SetNormalCursor()
{
    if (!busy_)
        return;
    QApplication::restoreOverrideCursor();
    busy_ = false;
}

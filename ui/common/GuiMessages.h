// The user-message interface for the GUI: modal message boxes, "&Tak"/"&Nie"
// questions and the application's override cursor.
#pragma once

#include "util/UserMessages.h"

class QWidget;

class GuiMessages : public UserMessages
{
public:
    explicit GuiMessages(QWidget* parentWindow = nullptr) : parent_(parentWindow) {}
    void setParentWindow(QWidget* parentWindow) { parent_ = parentWindow; }

    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& title, const QString& text) override;
    void SetBusyCursor() override;
    void SetNormalCursor() override;

private:
    QWidget* parent_;
};

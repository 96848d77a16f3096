// The user-message interface for the GUI: modal message boxes, "&Tak"/"&Nie"
// questions (Enter answers yes, Escape no) and the application's override
// cursor.
#pragma once

#include "util/UserMessages.h"

#include <QPointer>
#include <QWidget>

class GuiMessages : public UserMessages
{
public:
    explicit GuiMessages(QWidget* parentWindow = nullptr) : parent_(parentWindow) {}
    // Uninstalls itself if it is the implementation in force.
    ~GuiMessages() override;
    GuiMessages(const GuiMessages&) = delete;
    GuiMessages& operator=(const GuiMessages&) = delete;
    void setParentWindow(QWidget* parentWindow) { parent_ = parentWindow; }

    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& title, const QString& text) override;
    void SetBusyCursor() override;
    void SetNormalCursor() override;

private:
    QPointer<QWidget> parent_;
    bool busy_ = false;
};

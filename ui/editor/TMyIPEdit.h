// The popup editor of an IP address value (props "IP"): four decimal parts
// separated by dots, each 0..255; its result is the dotted text.
#pragma once

#include "ui/editor/CustomParamEditor.h"

class QLineEdit;

class TMyIPEdit : public CustomParamEditor
{
    Q_OBJECT

public:
    TMyIPEdit(QWidget* owner, const QString& valueText);

    QLineEdit* Edit() const { return edit_; }

protected:
    QString CurrentText() const override;
    bool Unchanged() const override;

private:
    QLineEdit* edit_;
    QString initial_;
};

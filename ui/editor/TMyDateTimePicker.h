// The popup editor of a date and time (props "DATETIME"): its result is the
// local date-and-time text, and the window reads its date and time directly
// (DateTime), which keeps the seconds whatever the regional formats show.
#pragma once

#include "ui/editor/CustomParamEditor.h"

#include <QDateTime>

class QDateTimeEdit;

class TMyDateTimePicker : public CustomParamEditor
{
    Q_OBJECT

public:
    // valueText that is no date and time leaves the picker at its default.
    TMyDateTimePicker(QWidget* owner, const QString& valueText);

    QDateTimeEdit* Picker() const { return picker_; }
    QDateTime DateTime() const;

protected:
    QString CurrentText() const override;
    bool Unchanged() const override;

private:
    QDateTimeEdit* picker_;
    QDateTime initial_;
};

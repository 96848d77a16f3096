// The popup editor of a measurement period (props "MPER"): a time of day,
// hours, minutes and seconds; its result is the time as local time text.
#pragma once

#include "ui/editor/CustomParamEditor.h"

#include <QTime>

class QTimeEdit;

class TMyTimePick : public CustomParamEditor
{
    Q_OBJECT

public:
    // valueText that is no time leaves the picker at midnight.
    TMyTimePick(QWidget* owner, const QString& valueText);

    QTimeEdit* Picker() const { return picker_; }

protected:
    QString CurrentText() const override;
    bool Unchanged() const override;

private:
    QTimeEdit* picker_;
    QTime initial_;
};

/*
 * Popup date-and-time editor. The constructor limits the picker to the clock's years, sets the
 * value parsed from the text and remembers the result, so that Unchanged can compare the current
 * value with what was opened.
 */
#include "ui/editor/TMyDateTimePicker.h"

#include "ui/editor/EditorTimeTexts.h"

#include <QDateTimeEdit>

namespace {
constexpr int kFontPointSize = 12;
constexpr QSize kSize(240, 40);
// The years an instrument's clock can hold.
const QDateTime kEarliest(QDate(2000, 1, 1), QTime(0, 0));
const QDateTime kLatest(QDate(2127, 12, 31), QTime(23, 59, 59));
} // namespace

TMyDateTimePicker::TMyDateTimePicker(QWidget* owner, const QString& valueText)
    : CustomParamEditor(owner, valueText), picker_(new QDateTimeEdit(this))
{
    setObjectName(QStringLiteral("TMyDateTimePicker"));
    QFont font = picker_->font();
    font.setPointSize(kFontPointSize);
    picker_->setFont(font);
    picker_->setDateTimeRange(kEarliest, kLatest);
    picker_->setDisplayFormat(EditorTimeTexts::PickerDateTimeFormat());
    // Text that does not parse leaves the picker's own default. initial_ is taken after this step
    // either way, so an untouched picker counts as unchanged.
    if (const auto read = EditorTimeTexts::ReadDateTime(valueText))
        picker_->setDateTime(*read);
    initial_ = picker_->dateTime();
    setFixedSize(kSize);
    SetEditor(picker_);
}

QDateTime TMyDateTimePicker::DateTime() const
{
    return picker_->dateTime();
}

QString TMyDateTimePicker::CurrentText() const
{
    return EditorTimeTexts::DateTimeText(picker_->dateTime());
}

bool TMyDateTimePicker::Unchanged() const
{
    return picker_->dateTime() == initial_;
}

/*
 * Popup editor for hours, minutes and seconds, whose result text comes from EditorTimeTexts. It
 * remembers the time it opened at, so an untouched picker counts as unchanged.
 */
#include "ui/editor/TMyTimePick.h"

#include "ui/editor/EditorTimeTexts.h"

#include <QTimeEdit>

namespace {
constexpr int kFontPointSize = 12;
constexpr QSize kSize(130, 40);
} // namespace

TMyTimePick::TMyTimePick(QWidget* owner, const QString& valueText)
    : CustomParamEditor(owner, valueText), picker_(new QTimeEdit(this))
{
    setObjectName(QStringLiteral("TMyTimePick"));
    QFont font = picker_->font();
    font.setPointSize(kFontPointSize);
    picker_->setFont(font);
    // The fixed format always shows seconds, whatever the regional time format is.
    picker_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    picker_->setTime(EditorTimeTexts::ReadTime(valueText).value_or(QTime(0, 0)));
    initial_ = picker_->time();
    setFixedSize(kSize);
    SetEditor(picker_);
}

QString TMyTimePick::CurrentText() const
{
    return EditorTimeTexts::TimeText(picker_->time());
}

bool TMyTimePick::Unchanged() const
{
    return picker_->time() == initial_;
}

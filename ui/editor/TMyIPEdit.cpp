/*
 * Popup line editor for a dotted address. The validator limits what can be typed, and Unchanged
 * compares the trimmed text with the trimmed text it opened with.
 */
#include "ui/editor/TMyIPEdit.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
constexpr int kFontPointSize = 10;
constexpr int kWidth = 170;

const QRegularExpression& DottedAddress()
{
    // Accepts up to four parts of 0..255, and the last part is optional, so partial input such as
    // "10.0." can still be typed; "256" or a fifth part is refused.
    static const QRegularExpression address(QStringLiteral(
        "^((25[0-5]|2[0-4]\\d|1\\d\\d|\\d?\\d)\\.){0,3}(25[0-5]|2[0-4]\\d|1\\d\\d|\\d?\\d)?$"));
    return address;
}
} // namespace

TMyIPEdit::TMyIPEdit(QWidget* owner, const QString& valueText)
    : CustomParamEditor(owner, valueText), edit_(new QLineEdit(this)), initial_(valueText.trimmed())
{
    setObjectName(QStringLiteral("TMyIPEdit"));
    QFont font = edit_->font();
    font.setPointSize(kFontPointSize);
    font.setBold(true);
    edit_->setFont(font);
    edit_->setValidator(new QRegularExpressionValidator(DottedAddress(), edit_));
    edit_->setText(initial_);
    edit_->selectAll();
    setFixedWidth(kWidth);
    SetEditor(edit_);
}

QString TMyIPEdit::CurrentText() const
{
    return edit_->text().trimmed();
}

bool TMyIPEdit::Unchanged() const
{
    return CurrentText() == initial_;
}

/*
 * A spin box whose value is an interval position and whose text is always computed from that
 * value, never typed. The text is read back by searching the range and is accepted only when it
 * matches the current value. A mouse press on the arrows raises arrowsPressed once, and the final
 * release raises arrowsReleased, with held_ recording the state in between.
 */
#include "ui/dialogs/IntervalUpDown.h"

#include "app/ProgramOptions.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionSpinBox>

IntervalUpDown::IntervalUpDown(QWidget* parent) : QSpinBox(parent)
{
    setObjectName(QStringLiteral("UpDown1"));
    lineEdit()->setObjectName(QStringLiteral("EdtOkres"));
    lineEdit()->setReadOnly(true);
    setRange(kFirstIntervalPosition, kLastIntervalPosition);
    setSingleStep(1);
    setWrapping(false);
    setAccelerated(false); // the dialog speeds the arrows up in its own way
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QString IntervalUpDown::textFromValue(int position) const
{
    return IntervalTextAtPosition(position);
}

// The text is never typed; reading it back finds the position that shows it.
int IntervalUpDown::valueFromText(const QString& text) const
{
    // This is a linear search over the whole range. Text that no position shows keeps the current
    // value instead of jumping to another one.
    for (int position = minimum(); position <= maximum(); ++position)
        if (IntervalTextAtPosition(position) == text)
            return position;
    return value();
}

QValidator::State IntervalUpDown::validate(QString& text, int&) const
{
    // Any text other than the current value's own stays Intermediate, so an edit is never
    // committed as a new value.
    return text == textFromValue(value()) ? QValidator::Acceptable : QValidator::Intermediate;
}

bool IntervalUpDown::onArrows(const QPoint& pos) const
{
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QStyle::SubControl part =
        style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, pos, this);
    return part == QStyle::SC_SpinBoxUp || part == QStyle::SC_SpinBoxDown;
}

void IntervalUpDown::mousePressEvent(QMouseEvent* event)
{
    // The hit test runs on the press position before the base class handles the press and steps
    // the value.
    const bool arrows = onArrows(event->position().toPoint());
    QSpinBox::mousePressEvent(event);
    // held_ stops a second button, pressed while the first is still down, from emitting
    // arrowsPressed again.
    if (arrows && !held_) {
        held_ = true;
        emit arrowsPressed();
    }
}

void IntervalUpDown::mouseReleaseEvent(QMouseEvent* event)
{
    QSpinBox::mouseReleaseEvent(event);
    // buttons() lists the buttons still down after this release: with left and right both held,
    // releasing left leaves held_ set.
    if (held_ && event->buttons() == Qt::NoButton) {
        held_ = false;
        emit arrowsReleased();
    }
}

void IntervalUpDown::changeEvent(QEvent* event)
{
    // the units of the text are translated
    if (event->type() == QEvent::LanguageChange)
        lineEdit()->setText(textFromValue(value()));
    QSpinBox::changeEvent(event);
}

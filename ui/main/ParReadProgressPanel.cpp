/*
 * Builds the read-progress card (label, bar, cancel button), which stays hidden until Start. Start
 * sets the total and shows the panel centred over its parent; each Step advances the counter, the
 * bar and the label together. The cancel button only re-emits cancelRequested. The last shown
 * count is kept so a language change can rebuild the label text.
 */
#include "ui/main/ParReadProgressPanel.h"

#include "util/Translate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int kPanelWidth = 380;
} // namespace

ParReadProgressPanel::ParReadProgressPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PnlProgressParRead"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // Drawn over the panel below it: a raised card that stands out from the
    // dark background.
    setStyleSheet(QStringLiteral("#PnlProgressParRead { background: #232a35; border: 1px solid "
                                 "#3d8ed8; border-radius: 6px; }"));
    setFixedWidth(kPanelWidth);

    LblProgressParRead = new QLabel(this);
    LblProgressParRead->setObjectName(QStringLiteral("LblProgressParRead"));
    ProgressBarParRead = new QProgressBar(this);
    ProgressBarParRead->setObjectName(QStringLiteral("ProgressBarParRead"));
    ProgressBarParRead->setTextVisible(true);
    btnCancelParamRead = new QPushButton(this);
    btnCancelParamRead->setObjectName(QStringLiteral("btnCancelParamRead"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    layout->addWidget(LblProgressParRead);
    layout->addWidget(ProgressBarParRead);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancelParamRead);
    layout->addLayout(buttons);

    connect(btnCancelParamRead, &QPushButton::clicked, this,
            &ParReadProgressPanel::cancelRequested);
    retranslate();
    hide();
}

void ParReadProgressPanel::Start(int nrOfPar)
{
    nrOfPar_ = nrOfPar;
    showText(0);
    // One slot more than the parameter count because the counter starts at 1: with 10 parameters
    // the range is 0..11, and the tenth Step reaches 11.
    ProgressBarParRead->setRange(0, nrOfPar + 1);
    ProgressBarParRead->setValue(0);
    // Sized before centring, since CentreInParent uses the panel's current width and height.
    adjustSize();
    CentreInParent();
    show();
    raise();
    steps_ = 1;
    ProgressBarParRead->setValue(steps_);
    btnCancelParamRead->setFocus();
}

void ParReadProgressPanel::Step()
{
    ++steps_;
    // Clamped so steps beyond nrOfPar + 1 leave the bar at its maximum instead of setting an
    // out-of-range value.
    ProgressBarParRead->setValue(std::min(steps_, ProgressBarParRead->maximum()));
    showText(steps_);
}

void ParReadProgressPanel::CentreInParent()
{
    if (!parentWidget())
        return;
    const QSize outer = parentWidget()->size();
    // Example: a parent of 800×601 and a panel of 380×200 give x = 210 and y = lround(200.5) =
    // 201; a parent narrower than the panel gives a negative x.
    move(int(std::lround((outer.width() - width()) / 2.0)),
         int(std::lround((outer.height() - height()) / 2.0)));
}

void ParReadProgressPanel::showText(int shownCount)
{
    // Stored so retranslate can redraw the same count in the new language.
    shownCount_ = shownCount;
    LblProgressParRead->setText(Tr("Odczyt parametrów") + QStringLiteral(": ") +
                                QString::number(shownCount) + u'/' + QString::number(nrOfPar_));
    LblProgressParRead->setAccessibleName(LblProgressParRead->text());
}

void ParReadProgressPanel::changeEvent(QEvent* event)
{
    // Qt sends LanguageChange when a translator is installed; the base call still runs for every
    // event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void ParReadProgressPanel::retranslate()
{
    btnCancelParamRead->setText(Tr("Anuluj"));
    btnCancelParamRead->setAccessibleName(btnCancelParamRead->text());
    ProgressBarParRead->setAccessibleName(Tr("Odczyt parametrów"));
    setAccessibleName(Tr("Odczyt parametrów"));
    showText(shownCount_);
}

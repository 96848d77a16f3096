/*
 * Builds the modal program-options dialog: a coloured header with the version and two links, a
 * form for language, process priority, logging and polling interval, and OK and Cancel buttons.
 * The constructor creates the widgets, translates them, loads the stored options and restores the
 * stored placement, in that order. OK turns the controls back into options and passes them to
 * SaveProgramOptions, whose outcome picks the dialog's result. While an interval arrow is held, a
 * timer doubles the arrows' step. Every close stops the timer and stores the window placement.
 */
#include "ui/dialogs/TfKonfiguracja.h"

#include "app/AppSettings.h"
#include "app/EventLog.h"
#include "model/DescriptionMessages.h"
#include "ui/common/WidgetPlacedWindow.h"
#include "ui/dialogs/IntervalUpDown.h"
#include "ui/dialogs/LinkLabel.h"
#include "ui/profile/Mnemonics.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/VersionText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kWindowName = QStringLiteral("fKonfiguracja");
const QString kProgramName = QStringLiteral("Delvo-CFG KT7");
const char* const kSupportAddress = "wsparcie@delvo.example";
const QColor kHeaderColour(0x30, 0x53, 0x90);

// The language list follows ProgramLanguageCodes(); the priority list the
// values of [Konfiguracja] Priorytet.
const char* const kLanguageItems[] = {TrNoop("Polski"), TrNoop("Angielski")};
const char* const kPriorityItems[] = {TrNoop("Niski"), TrNoop("Normalny"), TrNoop("Wysoki")};

// The increment never grows past what the arrows can use in one step.
constexpr int kLargestIncrement = 1024;

// Returns a fixed-size label showing the icon resource rendered at exactly that size, so the
// layout can never stretch it.
QLabel* picture(const QString& resource, const QSize& size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(QIcon(resource).pixmap(size));
    label->setFixedSize(size);
    return label;
}

// Refills a combo box with translated items while keeping its selected row. clear() resets the
// index to -1, so the index is saved first and put back afterwards. On the first fill the saved
// index is -1, and the box stays unselected until showOptions picks a row.
void fillItems(QComboBox* combo, const auto& items)
{
    const int selected = combo->currentIndex();
    combo->clear();
    for (const char* item : items)
        combo->addItem(Tr(item));
    combo->setCurrentIndex(selected);
}

} // namespace

TfKonfiguracja::TfKonfiguracja(AppSettings& settings, EventLog& log, QWidget* parent)
    : QDialog(parent), settings_(settings), log_(log)
{
    // The object name is what WidgetPlacedWindow::WindowName returns, so it keys this dialog's
    // placement in the settings.
    setObjectName(kWindowName);
    setModal(true);
    createControls();
    // This must follow createControls, which makes the widgets it fills. It must also come before
    // showOptions, because the combo boxes have no rows to select until fillItems adds them.
    retranslate();
    showOptions(ReadProgramOptions(*settings_.MainSettings(), log_.LogToFile()));
    WidgetPlacedWindow placement(*this);
    // The placement adapter lives only for this call and reads the stored values into this dialog.
    settings_.MainSettings()->ReadPosition(placement);
}

QWidget* TfKonfiguracja::createHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("PnlHeader"));
    header->setAutoFillBackground(true);
    QPalette colours = header->palette();
    colours.setColor(QPalette::Window, kHeaderColour);
    colours.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(colours);

    LblName = new QLabel(kProgramName, header);
    LblName->setObjectName(QStringLiteral("LblName"));
    QFont nameFont = LblName->font();
    nameFont.setPixelSize(20);
    nameFont.setBold(true);
    LblName->setFont(nameFont);
    LblVersion = new QLabel(header);
    LblVersion->setObjectName(QStringLiteral("LblVersion"));
    LblUpdates = new QLabel(header);
    LblUpdates->setObjectName(QStringLiteral("LblUpdates"));
    LblSupport = new QLabel(header);
    LblSupport->setObjectName(QStringLiteral("LblSupport"));
    // The link shows only the host and path, dropping the scheme, port, query and fragment; the
    // link's URL keeps the full address.
    const QUrl download(QString::fromLatin1(kMakerWebAddress));
    LblUpdatesLink = new LinkLabel(download.host() + download.path(), download, header);
    LblUpdatesLink->setObjectName(QStringLiteral("LblUpdatesLink"));
    // The support link opens a mailto address built from the same text it shows.
    LblSupportLink =
        new LinkLabel(QString::fromLatin1(kSupportAddress),
                      QUrl(QStringLiteral("mailto:") + QLatin1String(kSupportAddress)), header);
    LblSupportLink->setObjectName(QStringLiteral("LblSupportLink"));

    auto* title = new QVBoxLayout;
    title->setSpacing(2);
    title->addWidget(LblName);
    title->addWidget(LblVersion);
    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    // The logo sits left and the instrument picture right; stretch 1 gives all spare width to the
    // title between them.
    top->addWidget(picture(QStringLiteral(":/dialogs/icons/logo.svg"), {52, 52}, header));
    top->addLayout(title, 1);
    top->addWidget(picture(QStringLiteral(":/dialogs/icons/instrument.svg"), {96, 52}, header));

    auto* links = new QGridLayout;
    links->setHorizontalSpacing(24);
    links->setVerticalSpacing(2);
    links->addWidget(LblUpdates, 0, 0);
    links->addWidget(LblUpdatesLink, 1, 0);
    links->addWidget(LblSupport, 0, 1);
    links->addWidget(LblSupportLink, 1, 1);
    // An empty, stretching third column keeps both link columns packed at the left.
    links->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addLayout(links);
    return header;
}

void TfKonfiguracja::createControls()
{
    QWidget* header = createHeader();

    LblLang = new QLabel(this);
    cmbxLang = new QComboBox(this);
    cmbxLang->setObjectName(QStringLiteral("cmbxLang"));
    // Each buddy lets its label's mnemonic move focus to the labelled control.
    LblLang->setBuddy(cmbxLang);
    LblPriority = new QLabel(this);
    CmBxPriority = new QComboBox(this);
    CmBxPriority->setObjectName(QStringLiteral("CmBxPriority"));
    LblPriority->setBuddy(CmBxPriority);
    ChboxLogWrt = new QCheckBox(this);
    ChboxLogWrt->setObjectName(QStringLiteral("ChboxLogWrt"));
    LblInterval = new QLabel(this);
    UpDown1 = new IntervalUpDown(this);
    UpDown1->setMinimumWidth(120);
    LblInterval->setBuddy(UpDown1);

    auto* form = new QGridLayout;
    form->setContentsMargins(18, 16, 18, 4);
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(10);
    form->addWidget(LblLang, 0, 0);
    form->addWidget(cmbxLang, 0, 1);
    form->addWidget(LblPriority, 1, 0);
    form->addWidget(CmBxPriority, 1, 1);
    // The check box spans both columns because it carries its own caption.
    form->addWidget(ChboxLogWrt, 2, 0, 1, 2);
    form->addWidget(LblInterval, 3, 0);
    form->addWidget(UpDown1, 3, 1, Qt::AlignVCenter);
    form->setColumnStretch(0, 1);

    BtnOK = new QPushButton(this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(BtnOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(BtnCancel, QDialogButtonBox::RejectRole);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(18, 8, 18, 16);
    buttonRow->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addLayout(form);
    layout->addLayout(buttonRow);
    // SetFixedSize holds the dialog at its layout's size hint, so it grows or shrinks when
    // translated texts change length.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each timeout doubles the arrows' step in Timer1Timer for as long as the arrows are held.
    Timer1->setInterval(kSpeedUpMs);
    connect(Timer1, &QTimer::timeout, this, &TfKonfiguracja::Timer1Timer);
    connect(UpDown1, &IntervalUpDown::arrowsPressed, this, &TfKonfiguracja::UpDown1MouseDown);
    connect(UpDown1, &IntervalUpDown::arrowsReleased, this, &TfKonfiguracja::UpDown1MouseUp);
    connect(BtnOK, &QPushButton::clicked, this, &TfKonfiguracja::BtnOKClick);
    // Cancel goes straight to reject(), which also ends in done and so also stores the placement.
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(cmbxLang, CmBxPriority);
    setTabOrder(CmBxPriority, ChboxLogWrt);
    setTabOrder(ChboxLogWrt, UpDown1);
    setTabOrder(UpDown1, BtnOK);
    setTabOrder(BtnOK, BtnCancel);
    // The two links come last in Tab order, after the buttons.
    setTabOrder(BtnCancel, LblUpdatesLink);
    setTabOrder(LblUpdatesLink, LblSupportLink);
    cmbxLang->setFocus();
}

void TfKonfiguracja::retranslate()
{
    setWindowTitle(Tr("Opcje programu"));
    LblVersion->setText(Tr("Wersja") + QLatin1Char(' ') + VersionText(3));
    LblUpdates->setText(Tr("Aktualizacje oprogramowania:"));
    LblSupport->setText(Tr("Pomoc techniczna:"));
    fillItems(cmbxLang, kLanguageItems);
    fillItems(CmBxPriority, kPriorityItems);

    const QString langCaption = Tr("Język programu");
    const QString priorityCaption = Tr("Priorytet procesu");
    const QString logCaption = Tr("Zapisuj plik logu na dysku");
    const QString intervalFirst = Tr("Interwał odczytu pomiarów (dotyczy tylko");
    const QString intervalSecond = Tr("odczytu przez Delvo-CFG KT7)");
    QString used;
    LblLang->setText(CaptionWithMnemonic(langCaption, used));
    LblPriority->setText(CaptionWithMnemonic(priorityCaption, used));
    ChboxLogWrt->setText(CaptionWithMnemonic(logCaption, used));
    // Only the first line of the interval caption carries a mnemonic. The accessible name joins
    // both halves with a space instead of the line break.
    LblInterval->setText(CaptionWithMnemonic(intervalFirst, used) + QLatin1Char('\n') +
                         intervalSecond);
    cmbxLang->setAccessibleName(langCaption);
    CmBxPriority->setAccessibleName(priorityCaption);
    ChboxLogWrt->setAccessibleName(logCaption);
    UpDown1->setAccessibleName(intervalFirst + QLatin1Char(' ') + intervalSecond);

    BtnOK->setText(Tr("OK"));
    BtnOK->setAccessibleName(BtnOK->text());
    BtnCancel->setText(Tr("Anuluj"));
    BtnCancel->setAccessibleName(BtnCancel->text());
}

void TfKonfiguracja::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// Every activation starts the arrows at an increment of 1.
bool TfKonfiguracja::event(QEvent* event)
{
    // This resets the step whenever the dialog becomes the active window, independently of the
    // release handler.
    if (event->type() == QEvent::WindowActivate)
        UpDown1->setSingleStep(1);
    return QDialog::event(event);
}

void TfKonfiguracja::showOptions(const ProgramOptions& options)
{
    // An unknown language code makes indexOf return -1, which leaves no row selected; Chosen then
    // falls back to the first code.
    cmbxLang->setCurrentIndex(int(ProgramLanguageCodes().indexOf(options.lang)));
    // The stored priority is used directly as the row index, so it must match the order of
    // kPriorityItems.
    CmBxPriority->setCurrentIndex(options.priority);
    ChboxLogWrt->setChecked(options.logToFile);
    UpDown1->setValue(options.intervalPosition);
}

ProgramOptions TfKonfiguracja::Chosen() const
{
    ProgramOptions options;
    const int language = cmbxLang->currentIndex();
    // value() with a default maps -1 (nothing selected), or any row past the list, to the first
    // language code.
    options.lang = ProgramLanguageCodes().value(language, ProgramLanguageCodes().first());
    options.priority = CmBxPriority->currentIndex();
    options.logToFile = ChboxLogWrt->isChecked();
    options.intervalPosition = UpDown1->value();
    return options;
}

void TfKonfiguracja::BtnOKClick()
{
    outcome_ = SaveProgramOptions(Chosen(), settings_, log_);
    // Only a Cancelled outcome ends the dialog as Rejected; every other outcome closes it as
    // Accepted, and outcome_ keeps which one it was.
    done(outcome_ == OptionsOutcome::Cancelled ? Rejected : Accepted);
}

void TfKonfiguracja::UpDown1MouseDown()
{
    // The first tick comes kSpeedUpMs after the press, so a short click still steps by 1.
    Timer1->start();
}

void TfKonfiguracja::Timer1Timer()
{
    // Doubling from 1 gives 2, 4, 8 and so on, reaching the cap of 1024 after ten ticks, after
    // which the step stays at 1024.
    UpDown1->setSingleStep(std::min(UpDown1->singleStep() * 2, kLargestIncrement));
}

void TfKonfiguracja::UpDown1MouseUp()
{
    Timer1->stop();
    // The next press starts again from single steps.
    UpDown1->setSingleStep(1);
}

void TfKonfiguracja::done(int result)
{
    // Stopping the timer first keeps a late tick from changing the step after the dialog has
    // closed.
    Timer1->stop();
    try {
        // the placement is a convenience: failing to keep it stops nothing
        settings_.MainSettings()->SavePosition(WidgetPlacedWindow(*this));
    } catch (const TIniError&) {
    }
    // The placement is saved before the base class hides and finishes the dialog.
    QDialog::done(result);
}

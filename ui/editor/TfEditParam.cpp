/*
 * Runs the parameter editor window. It builds the toolbars and a tree of the current channel's
 * parameters, applies edits from in-place and popup editors through ParamEditRules, and marks
 * edited rows red. Sending first passes SafeSend's confirmation step and then ChangesSender; the
 * link's write-end report and SafeSend's read-back result mark red again what did not arrive.
 * Every edit is reported through NoteEdited, so a running write knows what changed under it.
 * Folder reads, snapshots and factory values all refresh the tree through ParChange2 or
 * ShowFolderRead.
 */
#include "ui/editor/TfEditParam.h"

#include "app/AppSettings.h"
#include "app/SettingsKeys.h"
#include "link/TDeviceNet.h"
#include "model/ConfigFolder.h"
#include "ui/common/WidgetPlacedWindow.h"
#include "ui/dialogs/TfIDinfo.h"
#include "model/OfflineConfig.h"
#include "ui/editor/ConfigFolderPicker.h"
#include "ui/editor/EditorFilterBar.h"
#include "ui/editor/ParamEditRules.h"
#include "ui/editor/ParamMarkup.h"
#include "ui/editor/ParamTreeBuilder.h"
#include "ui/editor/ParamTreeModel.h"
#include "ui/editor/ParamTreeView.h"
#include "ui/editor/ReadBackPanel.h"
#include "ui/editor/SafeSend.h"
#include "ui/editor/TMyDateTimePicker.h"
#include "ui/editor/TMyIPEdit.h"
#include "ui/editor/TMyTimePick.h"
#include "ui/profile/Mnemonics.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kWindowName = QStringLiteral("fEditParam");
constexpr QSize kDefaultSize(860, 640);
const QColor kTreeBackground(0x10, 0x11, 0x13);
const QColor kTreeText(0xdd, 0xdd, 0xdd);
// A selected row keeps its grey or red value readable.
const QColor kTreeSelection(0x2a, 0x3f, 0x5a);

QToolButton* NewButton(QWidget* parent, const QString& objectName)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Tab reaches the button, but a mouse click does not take focus away from the tree.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// A caption set on a button, the plain words as its accessible name.
void SetCaption(QToolButton* button, const QString& caption, const QString& plain)
{
    button->setText(caption);
    // The value is trimmed because the min, max and factory captions start with a space.
    button->setAccessibleName(plain.trimmed());
}

// " = value" after a caption; an "&" of the value is shown as it is.
QString CaptionValue(const QString& full, const QString& plainCaption)
{
    // Example: full " Ustaw minimum = 0&1" with plainCaption " Ustaw minimum" gives " = 0&&1",
    // which the button shows as " = 0&1" instead of underlining the 1.
    return full.mid(plainCaption.size()).replace(u'&', QStringLiteral("&&"));
}

void ShowFileError(const TIniError& error)
{
    userMessages().ShowMessage(error.fileName + QStringLiteral(": ") + error.reason);
}

} // namespace

TfEditParam::TfEditParam(TDeviceNet& link, AppSettings& settings, QWidget* parent, bool offline)
    : QDialog(parent), link_(link), settings_(settings), offline_(offline), sender_(link)
{
    setObjectName(kWindowName);
    // Before anything is edited: the values as read.
    safe_ = new SafeSend(link_, settings_, *this, offline_);
    CreateControls();
    FormCreate();
}

TfEditParam::~TfEditParam() = default;

// --- building ----------------------------------------------------------------------

void TfEditParam::CreateControls()
{
    setSizeGripEnabled(true);
    resize(kDefaultSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    toolBar1_ = new QToolBar(this);
    BtnOk = NewButton(this, QStringLiteral("BtnOk"));
    ToolButton5 = NewButton(this, QStringLiteral("ToolButton5"));
    BtnAllFirm = NewButton(this, QStringLiteral("BtnAllFirm"));
    BtnSaveToFileCFG = NewButton(this, QStringLiteral("BtnSaveToFileCFG"));
    BtnReadFromFileCFG = NewButton(this, QStringLiteral("BtnReadFromFileCFG"));
    for (QToolButton* button :
         {BtnOk, ToolButton5, BtnAllFirm, BtnSaveToFileCFG, BtnReadFromFileCFG})
        toolBar1_->addWidget(button);
    layout->addWidget(toolBar1_);

    toolBar2_ = new QToolBar(this);
    UstawMin = NewButton(this, QStringLiteral("UstawMin"));
    UstawMax = NewButton(this, QStringLiteral("UstawMax"));
    UstawFirm = NewButton(this, QStringLiteral("UstawFirm"));
    for (QToolButton* button : {UstawMin, UstawMax, UstawFirm})
        toolBar2_->addWidget(button);
    toolBar2_->addSeparator();
    ChBxSynchro = new QCheckBox(this);
    ChBxSynchro->setObjectName(QStringLiteral("ChBxSynchro"));
    // In a toolbar it is the returned action that shows or hides the box, and BindClockBox uses
    // that action.
    synchroAction_ = toolBar2_->addWidget(ChBxSynchro);
    layout->addWidget(toolBar2_);

    model_ = new ParamTreeModel(this);
    ParamTree = new ParamTreeView(this);
    ParamTree->setObjectName(QStringLiteral("ParamTree"));
    ParamTree->SetTreeModel(model_);

    toolBar3_ = new QToolBar(this);
    // The filter bar works on the view, so ParamTree must be created first.
    filterBar_ = new EditorFilterBar(*ParamTree, this);
    toolBar3_->addWidget(filterBar_);
    toolBar3_->addSeparator();
    BtnRollback = NewButton(this, QStringLiteral("BtnRollback"));
    BtnReport = NewButton(this, QStringLiteral("BtnReport"));
    toolBar3_->addWidget(BtnRollback);
    toolBar3_->addWidget(BtnReport);
    layout->addWidget(toolBar3_);
    QPalette palette = ParamTree->palette();
    palette.setColor(QPalette::Base, kTreeBackground);
    palette.setColor(QPalette::Text, kTreeText);
    palette.setColor(QPalette::Highlight, kTreeSelection);
    palette.setColor(QPalette::HighlightedText, kTreeText);
    ParamTree->setPalette(palette);
    layout->addWidget(ParamTree, 1);
    layout->addWidget(safe_->Panel());

    setTabOrder(ParamTree, BtnOk);
    setTabOrder(BtnOk, ToolButton5);
    setTabOrder(ToolButton5, BtnAllFirm);
    setTabOrder(BtnAllFirm, BtnSaveToFileCFG);
    setTabOrder(BtnSaveToFileCFG, BtnReadFromFileCFG);
    setTabOrder(BtnReadFromFileCFG, UstawMin);
    setTabOrder(UstawMin, UstawMax);
    setTabOrder(UstawMax, UstawFirm);
    setTabOrder(UstawFirm, ChBxSynchro);
    setTabOrder(ChBxSynchro, filterBar_->SearchLine());
    setTabOrder(filterBar_->SearchLine(), filterBar_->ChangedOnlyBox());
    setTabOrder(filterBar_->ChangedOnlyBox(), BtnRollback);
    setTabOrder(BtnRollback, BtnReport);

    connect(BtnOk, &QToolButton::clicked, this, &TfEditParam::BtnOkClick);
    connect(ToolButton5, &QToolButton::clicked, this, &TfEditParam::ToolButton5Click);
    connect(BtnAllFirm, &QToolButton::clicked, this, &TfEditParam::BtnAllFirmClick);
    connect(BtnSaveToFileCFG, &QToolButton::clicked, this, &TfEditParam::BtnSaveToFileCFGClick);
    connect(BtnReadFromFileCFG, &QToolButton::clicked, this, &TfEditParam::BtnReadFromFileCFGClick);
    connect(UstawMin, &QToolButton::clicked, this, &TfEditParam::UstawMinClick);
    connect(UstawMax, &QToolButton::clicked, this, &TfEditParam::UstawMaxClick);
    connect(UstawFirm, &QToolButton::clicked, this, &TfEditParam::UstawFirmClick);
    connect(ChBxSynchro, &QCheckBox::clicked, this, &TfEditParam::ChBxSynchroClick);
    // The view reports view indexes, and TreeIndex maps them to the model indexes that every
    // handler here expects.
    connect(ParamTree, &ParamTreeView::valueLinkActivated, this,
            [this](const QModelIndex& index) { ValueLinkActivated(ParamTree->TreeIndex(index)); });
    // Moving the selection sets the captions and states of the min, max and factory buttons for
    // the new row.
    connect(ParamTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { Ustawdomyslne(ParamTree->TreeIndex(current)); });
    connect(BtnRollback, &QToolButton::clicked, safe_, &SafeSend::OpenSnapshots);
    connect(BtnReport, &QToolButton::clicked, safe_, &SafeSend::OpenReport);
    connect(safe_, &SafeSend::confirmed, this, &TfEditParam::SendNow);
    connect(safe_, &SafeSend::readBackSettled, this, &TfEditParam::ReadBackSettled);
    connect(safe_, &SafeSend::folderChosen, this, &TfEditParam::LoadSavedConfiguration);
    // An editor's result is taken after the editor has closed, so a message
    // about a bad value never meets an editor still open.
    connect(
        model_, &ParamTreeModel::ParamChanged, this,
        [this](const QModelIndex&, const QString& key, const QString& oldText,
               const QString& newText) { ParamTreeParamChanged(key, oldText, newText); },
        Qt::QueuedConnection);
    // The link's end report finishes a send that started a configuration write; see CfgWriteEnded.
    connect(&link_, &TDeviceNet::UM_CfgWriteEnd, this, &TfEditParam::CfgWriteEnded);
}

void TfEditParam::FormCreate()
{
    Retranslate();
    // The clock is set from the computer unless the box says otherwise at the send.
    if (link_.Engine())
        link_.Engine()->RTCSynchro = true;
    if (TinifilePlus* ini = settings_.MainSettings()) {
        WidgetPlacedWindow placement(*this);
        ini->ReadPosition(placement);
    }
    ParamInit();
    // Sending stays disabled until an edit, a folder read or a ticked clock box calls EnableSend.
    BtnOk->setEnabled(false);
    // Offline there is no instrument whose snapshots could be listed.
    BtnRollback->setEnabled(!offline_);
    Ustawdomyslne({});
    BindClockBox();
}

void TfEditParam::Retranslate()
{
    setWindowTitle(offline_ ? Tr("Edycja parametrów") + QStringLiteral(" (") +
                                  Tr("bez urządzenia") + u')'
                            : Tr("Edycja parametrów"));
    // used gathers the mnemonic letters already taken, so the buttons, the clock box and the
    // filter bar each get distinct ones; the order of the calls decides which caption gets which
    // letter.
    QString used;
    const auto caption = [&used](QToolButton* button, const char* text, const char* hint) {
        const QString plain = Tr(text);
        SetCaption(button, CaptionWithMnemonic(plain, used), plain);
        button->setToolTip(hint ? Tr(hint) : QString());
    };
    caption(BtnOk, TrNoop("Zatwierdź zmiany"),
            TrNoop("Prześlij zmienione parametry do urządzenia"));
    caption(ToolButton5, TrNoop("Zamknij"), TrNoop("Anuluj zmiany i zamknij okno"));
    caption(BtnAllFirm, TrNoop("Przywróć wartości firmowe"), nullptr);
    caption(BtnSaveToFileCFG, TrNoop("Zapisz do pliku"),
            TrNoop("Zapisz do pliku konfigrację urządzenia"));
    caption(BtnReadFromFileCFG, TrNoop("Odczytaj z pliku"),
            TrNoop("Odczytaj z pliku konfigurację urządzenia"));
    // Only the fixed part of the three selection captions is stored here; Ustawdomyslne appends
    // the value of the selected row.
    minCaption_ = u' ' + CaptionWithMnemonic(Tr("Ustaw minimum"), used);
    maxCaption_ = u' ' + CaptionWithMnemonic(Tr("Ustaw maksimum"), used);
    firmCaption_ = u' ' + CaptionWithMnemonic(Tr("Ustaw firmową"), used);
    const QString synchro = Tr("Synchronizuj czas z komputerem");
    ChBxSynchro->setText(CaptionWithMnemonic(synchro, used));
    ChBxSynchro->setAccessibleName(synchro);
    ChBxSynchro->setToolTip(Tr("Synchronizuj czas wewnętrzny urządzenia z komputerem"));
    ParamTree->setAccessibleName(Tr("Edycja parametrów"));
    caption(BtnRollback, TrNoop("Przywróć poprzednią konfigurację"),
            TrNoop("Wczytaj zapisany wcześniej stan urządzenia albo konfigurację z folderu"));
    caption(BtnReport, TrNoop("Raport z uruchomienia"),
            TrNoop("Zapisz raport z uruchomienia urządzenia w pliku PDF"));
    filterBar_->Retranslate(used);
    // Offline, the send button never becomes enabled, so its tooltip gives the reason.
    if (offline_) {
        BtnOk->setToolTip(Tr("Konfiguracja bez urządzenia: wysyłanie niedostępne"));
        // clang-format off
        safe_->Panel()->ShowNote(Tr("Konfiguracja bez urządzenia: zmiany zapisuje przycisk „Zapisz do pliku”. Do urządzenia tego typu trafią po wczytaniu folderu przyciskiem „Przywróć poprzednią konfigurację” w edytorze podłączonego urządzenia."));
        // clang-format on
    }
}

void TfEditParam::ParamInit()
{
    // The whole model is rebuilt from the device, which drops the red marks; changeEvent puts them
    // back.
    BuildParamTree(*model_, Device(), link_.EngineType1());
    ParamTree->expandAll();
}

void TfEditParam::BindClockBox()
{
    clockIndex_ = ParamEditRules::ClockParameterIndex(Device());
    // The box starts unticked each time it is bound, and it is hidden when the device has no clock
    // parameter (index -1).
    ChBxSynchro->setChecked(false);
    synchroAction_->setVisible(clockIndex_ >= 0);
}

void TfEditParam::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ParamTree->setFocus();
    // Only on the first show.
    if (!idNoticeChecked_) {
        idNoticeChecked_ = true;
        // After the window is on screen, so the notice opens over it.
        QMetaObject::invokeMethod(this, &TfEditParam::ShowIdNotice, Qt::QueuedConnection);
    }
}

void TfEditParam::ShowIdNotice()
{
    if (offline_)
        return; // the notice is about the instrument's own address
    TinifilePlus* ini = settings_.MainSettings();
    // With no settings file or with the flag turned off there is no notice; the flag defaults to
    // true.
    if (!ini || !ini->ReadBool(SettingsKeys::Konfiguracja, SettingsKeys::IDinfo, true))
        return;
    const TParametr* id = Device().FindPar(QStringLiteral("ID"));
    // The notice appears only when an ID parameter exists and its value is 0.
    if (!id || id->val() != 0)
        return;
    auto* notice = new TfIDinfo(this);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    // Accepting the notice turns it off for later opens; any other way of closing shows it again
    // next time.
    connect(notice, &QDialog::finished, this, [this](int result) {
        if (result != QDialog::Accepted)
            return;
        try {
            if (TinifilePlus* settings = settings_.MainSettings())
                settings->WriteBool(SettingsKeys::Konfiguracja, SettingsKeys::IDinfo, false);
        } catch (const TIniError& error) {
            ShowFileError(error);
        }
    });
    notice->open();
}

void TfEditParam::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && ParamTree) {
        Retranslate();
        // The rows carry translated words (the unit rows): built anew, the
        // changed rows red again.
        QSet<QString> red;
        // Keys of the red rows are collected before the rebuild, because ParamInit replaces every
        // row.
        model_->ForEachRow([&](const QModelIndex& row) {
            if (ParamMarkup::IsMarkedChanged(model_->Markup(row)))
                red.insert(row.data(ParamTreeModel::ValueKeyRole).toString());
        });
        ParamInit();
        for (const QString& key : red)
            model_->MarkChanged(model_->IndexOfKey(key));
        // The buttons are captioned again for whatever row is selected after the rebuild.
        Ustawdomyslne(SelectedNode());
    }
    QDialog::changeEvent(event);
}

// --- the tree and its values ----------------------------------------------------------

TChannel& TfEditParam::Device() const
{
    // Every edit goes to the channel that link_.edCh selects at the time of the call.
    return link_.channel(link_.edCh);
}

QModelIndex TfEditParam::SelectedNode() const
{
    return ParamTree->TreeIndex(ParamTree->currentIndex());
}

TParametr* TfEditParam::SelectedParameter() const
{
    return model_->Parameter(SelectedNode());
}

void TfEditParam::Ustawdomyslne(const QModelIndex& node)
{
    // ParamEditRules decides the captions and enabled states for the row, and its enableSend also
    // turns sending on.
    const auto buttons = ParamEditRules::SelectionButtonsFor(
        model_->Parameter(node), ParamMarkup::IsUnitRow(model_->Markup(node)));
    const QString plainMin = u' ' + Tr("Ustaw minimum");
    const QString plainMax = u' ' + Tr("Ustaw maksimum");
    const QString plainFirm = u' ' + Tr("Ustaw firmową");
    // The visible caption keeps the mnemonic from Retranslate and adds the value part of the
    // rule's caption; the accessible name is the rule's caption as given.
    SetCaption(UstawMin, minCaption_ + CaptionValue(buttons.minCaption, plainMin),
               buttons.minCaption);
    SetCaption(UstawMax, maxCaption_ + CaptionValue(buttons.maxCaption, plainMax),
               buttons.maxCaption);
    SetCaption(UstawFirm, firmCaption_ + CaptionValue(buttons.firmCaption, plainFirm),
               buttons.firmCaption);
    UstawMin->setEnabled(buttons.minEnabled);
    UstawMax->setEnabled(buttons.maxEnabled);
    UstawFirm->setEnabled(buttons.firmEnabled);
    if (buttons.enableSend)
        EnableSend();
}

void TfEditParam::ValueLinkActivated(const QModelIndex& node)
{
    const QString markup = model_->Markup(node);
    // The clicked row is selected first, so the buttons and any editor refer to it.
    ParamTree->setCurrentIndex(ParamTree->ViewIndex(node));
    Ustawdomyslne(node);
    const auto link = ParamMarkup::FindValueLink(markup);
    if (!link || !ParamMarkup::IsEditable(markup))
        return;
    // CUSTOM links open a popup placed over the value's rectangle on screen; other links are
    // edited inside the tree.
    if (link->cls == QLatin1String("CUSTOM"))
        ParamTreeParamCustomEdit(node, ParamTree->ValueRectOnScreen(ParamTree->ViewIndex(node)),
                                 link->props, link->value, link->key);
    else
        ParamTree->EditInPlace(ParamTree->ViewIndex(node));
}

void TfEditParam::ParamTreeParamCustomEdit(const QModelIndex& node, const QRect& editRect,
                                           const QString& props, const QString& valueText,
                                           const QString& key)
{
    CustomParamEditor* editor = nullptr;
    // Only IP, MPER and DATETIME have popup editors; any other props opens nothing.
    if (props == QLatin1String("IP")) {
        editor = new TMyIPEdit(this, valueText);
    } else if (props == QLatin1String("MPER")) {
        editor = new TMyTimePick(this, valueText);
    } else if (props == QLatin1String("DATETIME")) {
        auto* picker = new TMyDateTimePicker(this, valueText);
        editor = picker;
        // The picker's own date and time are stored before the text reaches the model, so
        // ApplyTreeEdit in ParamTreeParamChanged, run later through the queued connection, gets
        // seconds that the text may not show.
        editor->FOnUpdate = [this, picker](QObject*, const QString& param, const QString& value) {
            pickerDateTime_ = picker->DateTime();
            model_->UpdateValue(param, value);
        };
    }
    if (!editor)
        return;
    // Editors without a handler of their own pass the text straight to the model.
    if (!editor->FOnUpdate) {
        editor->FOnUpdate = [this](QObject*, const QString& param, const QString& value) {
            model_->UpdateValue(param, value);
        };
    }
    editor->FParam = key;
    editor->setAccessibleName(node.data(Qt::AccessibleTextRole).toString());
    editor->ShowAt(editRect.topLeft());
}

void TfEditParam::ParamTreeParamChanged(const QString& key, const QString& oldText,
                                        const QString& newText)
{
    // Unchanged text counts as no edit, so nothing is marked and sending stays as it was.
    if (newText == oldText)
        return;
    const QModelIndex node = model_->IndexOfKey(key);
    if (TParametr* p = model_->Parameter(node)) {
        // ApplyTreeEdit sets the parameter and returns the text the tree shows next, and that text
        // replaces the one that was typed.
        const auto edit =
            ParamEditRules::ApplyTreeEdit(Device(), *p, key, newText, pickerDateTime_);
        model_->SetValueText(key, edit.shownText);
        NoteEdited(p);
        // Once the user types a clock value, unticking the box in ChBxSynchroClick no longer
        // clears the clock's mark.
        if (clockIndex_ >= 0 && p == Device().par[std::size_t(clockIndex_)].get())
            clockMarkedByBox_ = false; // the user's own value now
        if (edit.refreshDependents)
            ParChange(node, p);
    }
    EnableSend();
}

void TfEditParam::ShowValues(const QVector<TParametr*>& parameters)
{
    // The tree's row for each parameter is found by its Name.
    for (const TParametr* q : parameters)
        model_->SetValueText(q->Name, q->vals());
}

void TfEditParam::ParChange(const QModelIndex& node, const TParametr* source)
{
    const BusyCursorScope busy;
    // Only the parameters that depend on source are redrawn, and then the edited row is marked.
    ShowValues(ParamEditRules::DependentsOf(Device(), source));
    ParRefresh(node);
}

void TfEditParam::ParChange2(const QModelIndex& node)
{
    const BusyCursorScope busy;
    // Unlike ParChange, the refresh list is taken from the whole device rather than from one
    // source parameter.
    ShowValues(ParamEditRules::ParametersToRefresh(Device()));
    ParRefresh(node);
}

void TfEditParam::ParRefresh(const QModelIndex& node)
{
    EnableSend();
    // An invalid node marks no row, so callers that refresh the whole device mark changed rows
    // themselves.
    if (node.isValid())
        model_->MarkChanged(node);
}

void TfEditParam::NoteEdited(TParametr* p)
{
    sender_.NoteEdited(p);
}

// While the link writes, a second send would restart the write under it:
// the button waits for the write's end.
void TfEditParam::EnableSend()
{
    if (!sender_.Busy() && !offline_)
        BtnOk->setEnabled(true);
}

// --- buttons ----------------------------------------------------------------------------

void TfEditParam::UstawMinClick()
{
    TParametr* p = SelectedParameter();
    // SetToMinimum reports whether the value changed; when it did not, there is nothing to note or
    // refresh.
    if (p && ParamEditRules::SetToMinimum(*p)) {
        NoteEdited(p);
        ParChange2(SelectedNode());
    }
}

void TfEditParam::UstawMaxClick()
{
    TParametr* p = SelectedParameter();
    if (p && ParamEditRules::SetToMaximum(*p)) {
        NoteEdited(p);
        ParChange2(SelectedNode());
    }
}

void TfEditParam::UstawFirmClick()
{
    TParametr* p = SelectedParameter();
    if (!p)
        return;
    const QModelIndex node = SelectedNode();
    // The factory value of a unit row can come back as a channel text. Its row text is set and the
    // selected row is marked even when the parameter itself did not change.
    const auto edit =
        ParamEditRules::SetToFactory(Device(), *p, ParamMarkup::IsUnitRow(model_->Markup(node)));
    if (edit.channelText) {
        model_->SetValueText(edit.channelText->key, edit.channelText->text);
        ParRefresh(node);
    }
    if (edit.changed) {
        NoteEdited(p);
        ParChange2(node);
    }
}

void TfEditParam::BtnAllFirmClick()
{
    // clang-format off
    const QString question =
        Tr("Przywrócenie domyślnych wartości parametrów") + QStringLiteral("\r\n") +
        Tr("związanych z komunikacją z urządzeniem") + QStringLiteral("\r\n") +
        Tr("może spowodować utratę połączenia.") + QStringLiteral("\r\n") +
        Tr("Czy chcesz kontunuować?");
    // clang-format on
    if (!userMessages().AskYesNo(Tr("Przywrócenie wartości firmowych"), question))
        return;
    // The snapshot is taken after the user's yes and before any value changes, so it holds the
    // state to return to; a false result cancels the restore.
    if (!safe_->SnapshotBeforeFactoryRestore())
        return;
    const BusyCursorScope busy;
    const auto restored = ParamEditRules::RestoreFactoryValues(Device());
    for (const auto& shown : restored.channelTexts)
        model_->SetValueText(shown.key, shown.text);
    for (TParametr* p : restored.changed)
        NoteEdited(p);
    // Repainting is held off while every flagged row is marked, so the tree repaints once.
    ParamTree->setUpdatesEnabled(false);
    // This also marks rows that were already changed before the restore.
    model_->MarkChangedWhere([](const TParametr* p) { return p->changed; });
    ParChange2({});
    ParamTree->setUpdatesEnabled(true);
}

void TfEditParam::ChBxSynchroClick(bool checked)
{
    if (clockIndex_ < 0)
        return;
    TParametr* clock = Device().par[std::size_t(clockIndex_)].get();
    if (checked) {
        EnableSend();
        // The flag records that only the box marked the clock, so unticking may clear it; a clock
        // the user had already changed keeps its mark when the box is unticked.
        if (!clock->changed)
            clockMarkedByBox_ = true;
        clock->changed = true;
        NoteEdited(clock);
    } else if (clockMarkedByBox_) {
        // Unticked before a send: the clock was marked for the computer's
        // time only; sending its old value would set the instrument back.
        clock->changed = false;
        clockMarkedByBox_ = false;
    }
}

// The review comes first; SendNow follows when the user confirms it.
void TfEditParam::BtnOkClick()
{
    // No confirmation step is opened while a send or the read-back check runs, and none is opened
    // offline.
    if (sender_.Busy() || safe_->Busy() || offline_)
        return;
    // The clock is set from the computer only when the box is ticked and the device has a clock
    // parameter.
    safe_->Review(ChBxSynchro->isChecked() && clockIndex_ >= 0);
}

void TfEditParam::SendNow()
{
    // A second confirmation that comes while a send is still running is ignored.
    if (sender_.Busy())
        return;
    userMessages().SetBusyCursor();
    BtnOk->setEnabled(false);
    // On NamesFailed the button is offered again for another try; on Writing the busy cursor stays
    // until CfgWriteEnded; on any other outcome the button is enabled only while unsent changes
    // remain.
    const auto outcome = sender_.Send(ChBxSynchro->isChecked() && clockIndex_ >= 0);
    // SafeSend gets every outcome, including NamesFailed, before this method decides what the
    // window does with it.
    safe_->Sent(outcome);
    if (outcome == ChangesSender::Outcome::NamesFailed) {
        userMessages().SetNormalCursor();
        EnableSend();
        return;
    }
    // Past the names write the clock belongs to this send, so a later untick must not clear its
    // flag.
    clockMarkedByBox_ = false;
    if (outcome == ChangesSender::Outcome::Writing) {
        userMessages().SetBusyCursor(); // until the link's end report
    } else {
        userMessages().SetNormalCursor();
        BtnOk->setEnabled(ParamEditRules::HasUnsentChanges(Device()));
    }
    // Rows of parameters that were handed over turn grey, and the rest stay red.
    model_->MarkSent([this](const TParametr* p) { return sender_.HandedOver(p); });
}

// The front end has cleared every changed flag on this report; what the
// write did not get to the instrument is marked again.
void TfEditParam::CfgWriteEnded()
{
    const QVector<TParametr*> unsent = sender_.WriteEnded();
    QSet<const TParametr*> marked;
    for (const TParametr* p : unsent)
        marked.insert(p);
    // Only rows of the parameters returned as unsent turn red again; the other sent rows keep
    // their grey.
    model_->MarkChangedWhere([&marked](const TParametr* p) { return marked.contains(p); });
    // Sending is offered again only when something is left to send.
    BtnOk->setEnabled(!unsent.isEmpty());
    userMessages().SetNormalCursor();
}

void TfEditParam::ToolButton5Click()
{
    // The cursor is reset before closing, even though done may still refuse to close.
    userMessages().SetNormalCursor();
    reject();
}

void TfEditParam::BtnSaveToFileCFGClick()
{
    OpenFolderPicker(&TfEditParam::SaveConfigurationTo);
}

void TfEditParam::BtnReadFromFileCFGClick()
{
    OpenFolderPicker(&TfEditParam::ReadConfigurationFrom);
}

void TfEditParam::OpenFolderPicker(void (TfEditParam::*chosen)(const QString&))
{
    // The stored configuration folder is used, or the configured default when nothing is stored or
    // there is no settings file.
    const QString fallback = settings_.Folders().CfgFolder;
    TinifilePlus* ini = settings_.MainSettings();
    auto* picker =
        new ConfigFolderPicker(this, ini ? ini->ReadString(SettingsKeys::Konfiguracja,
                                                           SettingsKeys::DeviceCFGfolder, fallback)
                                         : fallback);
    // The chosen member runs only when the picker closes with a folder; cancelling calls nothing.
    connect(picker, &QFileDialog::fileSelected, this, chosen);
    connect(picker, &QDialog::finished, picker, &QObject::deleteLater);
    picker->open();
}

void TfEditParam::SaveConfigurationTo(const QString& folder)
{
    TChannel& device = Device();
    // Confirmation is asked only when the folder already holds this device's configuration;
    // declining saves nothing.
    if (ConfigFolderHoldsConfiguration(device, folder, device.name) && !ConfirmConfigOverwrite()) {
        userMessages().SetNormalCursor();
        return;
    }
    const BusyCursorScope busy;
    // A failed save shows the file error and leaves both the stored folder and the change marks as
    // they were.
    try {
        ParamEditRules::SaveConfigurationCopy(device, folder, device.name);
    } catch (const TIniError& error) {
        ShowFileError(error);
        return;
    }
    StoreConfigFolder(folder);
    // Online, the marks stay, because saving a copy sends nothing to the instrument.
    if (offline_) {
        // Saved is what an offline edit ends with: nothing is left unsent.
        device.ClearChanged();
        model_->MarkSent([](const TParametr*) { return true; });
        // The saved state becomes the base that later comparisons and snapshots measure against.
        safe_->TakeCurrentAsRead();
    }
}

void TfEditParam::ReadBackSettled(const QVector<TParametr*>& marked)
{
    // Rows of the parameters the read-back found different turn red again, and sending is offered
    // only when there are any.
    QSet<const TParametr*> differing(marked.cbegin(), marked.cend());
    model_->MarkChangedWhere(
        [&differing](const TParametr* p) { return differing.contains(p); });
    if (!marked.isEmpty())
        EnableSend();
}

void TfEditParam::ReadConfigurationFrom(const QString& folder)
{
    TChannel& device = Device();
    const BusyCursorScope busy;
    // true: a folder the user read is stored as the picker's next starting folder.
    ShowFolderRead(ReadConfigFolder(device, folder, device.name), folder, true);
}

// A snapshot, or a folder saved for an instrument of this type, found by
// its type rather than by the profile's name.
void TfEditParam::LoadSavedConfiguration(const QString& folder)
{
    const BusyCursorScope busy;
    // false: a snapshot's folder is not stored as the picker's starting folder.
    ShowFolderRead(LoadConfigFolderInto(Device(), folder), folder, false);
}

void TfEditParam::ShowFolderRead(const ConfigFolderReadResult& result, const QString& folder,
                                 bool storeFolder)
{
    TChannel& device = Device();
    // When the folder holds no configuration, the tree is left as it was.
    if (result.status == ConfigFolderReadStatus::NoConfiguration)
        return;
    for (const TreeValue& shown : result.treeValues)
        model_->SetValueText(shown.key, shown.text);
    // Every flagged parameter and data value is noted, so a write still running keeps them for the
    // next send.
    for (const auto& p : device.par) {
        if (p->changed)
            NoteEdited(p.get());
    }
    for (const auto& d : device.data) {
        if (d->changed)
            NoteEdited(d.get());
    }
    ParamTree->setUpdatesEnabled(false);
    // A complete read enables sending and refreshes all dependent values; an incomplete one only
    // redraws values.
    if (result.status == ConfigFolderReadStatus::Read) {
        if (storeFolder)
            StoreConfigFolder(folder);
        EnableSend();
        ParChange2({});
    } else {
        // What was read before the complaint stays in the parameters; the
        // tree shows it rather than values the parameters no longer hold.
        ShowValues(ParamEditRules::ParametersToRefresh(device));
    }
    model_->MarkChangedWhere([](const TParametr* p) { return p->changed; });
    ParamTree->setUpdatesEnabled(true);
}

void TfEditParam::StoreConfigFolder(const QString& folder)
{
    try {
        if (TinifilePlus* ini = settings_.MainSettings())
            ini->WriteString(SettingsKeys::Konfiguracja, SettingsKeys::DeviceCFGfolder, folder);
    } catch (const TIniError& error) {
        ShowFileError(error);
    }
}

// --- closing -------------------------------------------------------------------------------

void TfEditParam::done(int result)
{
    // A names write lets events run while it pauses: no close under it.
    if (sender_.WritingNames() || closed_)
        return;
    // If the user refuses the question, the window stays open with its edits.
    if (!FormCloseQuery())
        return;
    FormClose();
    QDialog::done(result);
}

bool TfEditParam::FormCloseQuery()
{
    // With nothing left unsent, the window closes without asking.
    if (!ParamEditRules::HasUnsentChanges(Device()))
        return true;
    return userMessages().AskYesNo(
        Tr("Potwierdzenie zamknięcia okna"),
        Tr("Nie zostały zatwierdzone zmiany parametrów. Chcesz kontynuować?"));
}

void TfEditParam::FormClose()
{
    // This is set first, so a later done neither closes again nor saves the placement a second
    // time.
    closed_ = true;
    try {
        if (TinifilePlus* ini = settings_.MainSettings())
            ini->SavePosition(WidgetPlacedWindow(*this));
    } catch (const TIniError&) {
        // the placement is a convenience; closing goes on
    }
}

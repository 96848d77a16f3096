/*
 * Applies the parameter editor's edits to a TDevice's parameters and channel texts and reports
 * back what the tree must redraw. Typed numbers go through StoreTyped, which watches the message
 * sink during one codec call to tell a refused text from a value the codec changed silently. Limit
 * and factory buttons go through StoreValue, which compares register words to decide whether
 * anything changed. The changed flag on each parameter is the shared state. Edits set it,
 * SaveConfigurationCopy keeps it across a save, and NamesNeedWriting and HasUnsentChanges read it.
 */
#include "ui/editor/ParamEditRules.h"

#include "model/ConfigFolder.h"
#include "model/TDevice.h"
#include "ui/editor/EditorTimeTexts.h"
#include "ui/editor/ParamMarkup.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

namespace ParamEditRules {

namespace {

// The kinds whose factory value is a text (firms gives defaulttext).
constexpr ParTypeSet kTextDefaultKinds{ParType::ptIniString, ParType::ptIniPass,
                                       ParType::ptNetBIOS};

QString Caption(const char* polish)
{
    return u' ' + Tr(polish);
}

QString WithValue(const QString& caption, const QString& value)
{
    return caption + QStringLiteral(" = ") + value;
}

QString MinimumText(const TParametr& p)
{
    try {
        // A codec error while formatting the minimum puts "?" into the caption instead of letting
        // the exception out of SelectionButtonsFor.
        return p.mins();
    } catch (const TCodecError&) {
        return QStringLiteral("?");
    }
}

// Forwards to the messages in force and notes whether anything was shown,
// for the span of one codec call.
class MessageWatch final : public UserMessages
{
public:
    // Installs itself as the global sink for its lifetime and puts the previous sink back when
    // destroyed. Watches must therefore nest strictly, which is why copying is deleted.
    MessageWatch() : forward_(userMessages()) { setUserMessages(this); }
    ~MessageWatch() override { setUserMessages(&forward_); }
    MessageWatch(const MessageWatch&) = delete;
    MessageWatch& operator=(const MessageWatch&) = delete;

    // Only ShowMessage sets shown. Questions and cursor changes are simply passed on.
    void ShowMessage(const QString& text) override
    {
        shown = true;
        forward_.ShowMessage(text);
    }
    bool AskYesNo(const QString& title, const QString& text) override
    {
        return forward_.AskYesNo(title, text);
    }
    void SetBusyCursor() override { forward_.SetBusyCursor(); }
    void SetNormalCursor() override { forward_.SetNormalCursor(); }

    bool shown = false;

private:
    UserMessages& forward_;
};

// Typed numbers and addresses. The codec holds a number outside the limits
// at the nearest limit (and drops an address part over 255) without a word;
// the editor keeps the old value instead and says so. Text that is no
// number the codec refuses itself, with its own message.
bool StoreTyped(TParametr& p, const QString& text)
{
    // When StrToVal fails without a message, the registers saved here are put back and false makes
    // ApplyTreeEdit show its error. When the codec has already spoken, true avoids a second
    // message.
    const IntValRec old = p.tval;
    MessageWatch watch;
    if (p.StrToVal(text) || watch.shown)
        return true;
    p.tval = old;
    return false;
}

// A limit or factory value stored; true (p marked changed) when the
// registers now hold something else. The words are compared, not val()
// with the limit: one-word values read unsigned while limits are signed,
// so a negative minimum would never look reached.
bool StoreValue(TParametr& p, qint64 value)
{
    // Suppose a one-word minimum is -5 and the stored word reads 65531. val() would never equal
    // -5, but if setVal(-5) writes the same word, tval compares equal and nothing is marked.
    const IntValRec before = p.tval;
    p.setVal(value);
    if (p.tval == before)
        return false;
    p.changed = true;
    return true;
}

void SetText(TDevice& device, TParametr& p, const QString& text)
{
    // A NetBIOS parameter also renames the device.
    p.text = text;
    if (p.typ == ParType::ptNetBIOS)
        device.NetBiosName = text;
}

} // namespace

// Every caption starts without a value and every button disabled, and the kind decides what is
// filled in. Numeric kinds get all three buttons and enable sending. Menus, text kinds and
// addresses get only the factory button, and only when firms() is not empty. Measurement channels
// always get the factory button, showing the default unit on a unit row and the default name
// otherwise. Any other kind keeps the plain, disabled captions.
SelectionButtons SelectionButtonsFor(const TParametr* p, bool unitRow)
{
    SelectionButtons b;
    b.minCaption = Caption("Ustaw minimum");
    b.maxCaption = Caption("Ustaw maksimum");
    b.firmCaption = Caption("Ustaw firmową");
    if (!p)
        return b;
    if (ParKinds::Numeric.contains(p->typ)) {
        b.minCaption = WithValue(b.minCaption, MinimumText(*p));
        b.maxCaption = WithValue(b.maxCaption, p->maxs());
        b.firmCaption = WithValue(b.firmCaption, p->firms());
        b.minEnabled = b.maxEnabled = b.firmEnabled = true;
        b.enableSend = true;
    } else if (ParKinds::Menu.contains(p->typ) || kTextDefaultKinds.contains(p->typ) ||
               p->typ == ParType::ptIP) {
        if (const QString firm = p->firms(); !firm.isEmpty()) {
            b.firmCaption = WithValue(b.firmCaption, firm);
            b.firmEnabled = true;
        }
    } else if (ParKinds::Measurement.contains(p->typ)) {
        b.firmCaption = WithValue(b.firmCaption, unitRow ? p->defaultunit : p->defaulttext);
        b.firmEnabled = true;
    }
    return b;
}

// Each word packs two byte fields. For 2024-03-15 14:30:45 the words are 24*256+3 = 6147,
// 15*256+14 = 3854 and 30*256+45 = 7725. The year range keeps the offset within 0..127.
std::optional<std::array<quint16, 3>> DateTimeWords(const QDateTime& dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    if (!date.isValid() || !time.isValid() || date.year() < 2000 || date.year() > 2127)
        return std::nullopt;
    return std::array<quint16, 3>{
        quint16((date.year() - 2000) * 256 + date.month()),
        quint16(date.day() * 256 + time.hour()),
        quint16(time.minute() * 256 + time.second()),
    };
}

TreeEdit ApplyTreeEdit(TDevice& device, TParametr& p, const QString& key, const QString& newText,
                       const std::optional<QDateTime>& pickerDateTime)
{
    TreeEdit edit;
    // The flag is set before the kind is checked, so a failed edit still leaves p marked changed.
    p.changed = true;
    if (ParKinds::Measurement.contains(p.typ)) {
        // Unit rows are told apart by the key's suffix. A unit is cut to 4 characters and a name
        // to 16.
        if (key.endsWith(ParamMarkup::kUnitSuffix)) {
            p.munit = newText.left(4);
            edit.shownText = p.munit;
        } else {
            p.title = newText.left(16);
            edit.shownText = p.title;
        }
        return edit;
    }
    bool stored = true;
    if (ParKinds::Numeric.contains(p.typ) || p.typ == ParType::ptIP) {
        stored = StoreTyped(p, newText);
    } else if (p.typ == ParType::ptIniString) {
        // The result of StrToVal is not checked here. The shown text is read back from vals()
        // below.
        p.StrToVal(newText);
    } else if (p.typ == ParType::ptNetBIOS) {
        p.StrToVal(newText);
        device.NetBiosName = p.vals();
    } else if (ParKinds::Menu.contains(p.typ)) {
        // The position of the chosen text in vallit becomes the value.
        p.setVal(p.vallit.indexOf(newText));
    } else if (p.typ == ParType::ptMper) {
        const std::optional<QTime> period = EditorTimeTexts::ReadTime(newText);
        stored = period.has_value();
        // Stored as seconds from midnight, for example "1:30:00" gives 5400.
        if (stored)
            p.setVal(QTime(0, 0).secsTo(*period));
    } else if (ParKinds::DateTime.contains(p.typ)) {
        // The typed text is ignored here. Without a picker value, or with a year outside the
        // range, the edit fails.
        const auto words = pickerDateTime ? DateTimeWords(*pickerDateTime) : std::nullopt;
        stored = words.has_value();
        if (stored) {
            for (std::size_t k = 0; k < words->size(); ++k)
                p.tval.wr[k] = (*words)[k];
        }
    }
    if (!stored) {
        edit.failed = true;
        userMessages().ShowMessage(Tr("Błąd zmiany wartości parametru"));
    }
    // The text is read back from the codec, so the tree shows what was actually stored rather than
    // what was typed.
    edit.shownText = p.vals();
    static constexpr ParTypeSet kDecimalSources{ParType::ptAssig, ParType::ptDot, ParType::ptDotMno,
                                                ParType::ptInput};
    edit.refreshDependents = kDecimalSources.contains(p.typ);
    return edit;
}

QVector<TParametr*> DependentsOf(const TDevice& device, const TParametr* source)
{
    QVector<TParametr*> dependents;
    for (const auto& q : device.par) {
        const int mode = q->dotstate;
        const bool followsAll = mode == 8 || mode == 11 || mode == 12 || mode == 14 || mode == 17;
        // Mode 4 is tied to the source through dotptr, and mode 6 through assigptr.
        const bool followsSource =
            (mode == 4 && q->dotptr == source) || (mode == 6 && q->assigptr == source);
        if (mode > 3 && (followsAll || followsSource))
            dependents.append(q.get());
    }
    return dependents;
}

QVector<TParametr*> ParametersToRefresh(const TDevice& device)
{
    QVector<TParametr*> shown;
    for (const auto& q : device.par) {
        if (q->changed || q->dotstate >= 4)
            shown.append(q.get());
    }
    return shown;
}

bool SetToMinimum(TParametr& p)
{
    return StoreValue(p, p.min());
}

bool SetToMaximum(TParametr& p)
{
    return StoreValue(p, p.max());
}

FactoryEdit SetToFactory(TDevice& device, TParametr& p, bool unitRow)
{
    FactoryEdit edit;
    if (ParKinds::Measurement.contains(p.typ)) {
        if (unitRow) {
            p.munit = p.defaultunit;
            edit.channelText = TreeText{p.Name + ParamMarkup::kUnitSuffix, p.munit};
        } else {
            p.title = p.defaulttext;
            edit.channelText = TreeText{p.Name + ParamMarkup::kNameSuffix, p.title};
        }
        p.changed = edit.changed = true;
    } else if (kTextDefaultKinds.contains(p.typ)) {
        if (!p.defaulttext.isEmpty()) {
            SetText(device, p, p.defaulttext);
            p.changed = edit.changed = true;
        }
    } else {
        // Other kinds count as changed only when the factory value alters the register words.
        edit.changed = StoreValue(p, p.firm());
    }
    return edit;
}

FactoryRestore RestoreFactoryValues(TDevice& device)
{
    FactoryRestore restore;
    for (auto& p : device.par) {
        // Read-only parameters and clocks are left as they are.
        if (p->readonly || p->typ == ParType::ptRTC)
            continue;
        if (kTextDefaultKinds.contains(p->typ)) {
            // Unlike SetToFactory, a text that already equals its default is not marked changed.
            if (!p->defaulttext.isEmpty() && p->text != p->defaulttext) {
                SetText(device, *p, p->defaulttext);
                p->changed = true;
                restore.changed.append(p.get());
            }
        } else if (StoreValue(*p, p->firm())) {
            restore.changed.append(p.get());
        }
    }
    for (auto& d : device.data) {
        // A channel without a default name is skipped entirely, its unit included.
        if (!ParKinds::Measurement.contains(d->typ) || d->defaulttext.isEmpty())
            continue;
        const bool renamed = d->title != d->defaulttext;
        if (renamed) {
            d->title = d->defaulttext;
            restore.channelTexts.append({d->Name + ParamMarkup::kNameSuffix, d->title});
        }
        const bool unitChanged = d->munit != d->defaultunit;
        if (unitChanged) {
            d->munit = d->defaultunit;
            restore.channelTexts.append({d->Name + ParamMarkup::kUnitSuffix, d->munit});
        }
        if (renamed || unitChanged) {
            d->changed = true;
            restore.changed.append(d.get());
        }
    }
    return restore;
}

void SaveConfigurationCopy(TDevice& device, const QString& folder, const QString& deviceName)
{
    // Only flags that were set are collected, so after the save exactly these are set again,
    // whatever SaveConfigFolder did to them.
    QVector<TParametr*> waiting;
    for (const auto& p : device.par) {
        if (p->changed)
            waiting.append(p.get());
    }
    SaveConfigFolder(device, folder, deviceName);
    for (TParametr* p : waiting)
        p->changed = true;
}

int ClockParameterIndex(const TDevice& device)
{
    // The scan runs backward, so the first match is the table's last clock.
    for (int i = device.NrOfPar() - 1; i >= 0; --i) {
        if (device.par[std::size_t(i)]->typ == ParType::ptRTC)
            return i;
    }
    return -1;
}

bool NamesNeedWriting(const TDevice& device)
{
    for (const auto& p : device.par) {
        // Among parameters only the ini kinds and NetBIOS count, while any changed channel counts.
        if (p->changed && (ParKinds::Ini.contains(p->typ) || p->typ == ParType::ptNetBIOS))
            return true;
    }
    for (const auto& d : device.data) {
        if (d->changed)
            return true;
    }
    return false;
}

bool HasUnsentChanges(const TDevice& device)
{
    // Unlike NamesNeedWriting, every changed flag counts here.
    for (const auto& p : device.par) {
        if (p->changed)
            return true;
    }
    for (const auto& d : device.data) {
        if (d->changed)
            return true;
    }
    return false;
}

} // namespace ParamEditRules

// What the parameter editor does to the parameters, apart from any widget:
// storing a value edited in the tree, the captions of the three "Ustaw"
// buttons for a selected row, setting the minimum, maximum or factory value,
// restoring every factory value, and which values a change makes the tree
// show anew. The window applies the results to its tree.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

class TDevice;
class TParametr;

namespace ParamEditRules {

// The "Ustaw" buttons for a selected row (Ustawdomyslne). Each caption is a
// blank and the translated caption, with " = " and the value where the
// button would set one.
struct SelectionButtons
{
    QString minCaption;
    QString maxCaption;
    QString firmCaption;
    bool minEnabled = false;
    bool maxEnabled = false;
    bool firmEnabled = false;
    bool enableSend = false; // selecting a numeric row enables sending too
};
// p: the row's parameter (nullptr for none); unitRow: the row is a unit row.
SelectionButtons SelectionButtonsFor(const TParametr* p, bool unitRow);

// The outcome of an edit stored in a parameter.
struct TreeEdit
{
    QString shownText;              // what the tree shows under the key now
    bool refreshDependents = false; // a decimal-point or input-type source changed (ParChange)
    bool failed = false; // the value could not be stored ("Błąd zmiany wartości parametru" shown)
};
// Stores the text typed or chosen under `key` in p and marks p changed
// (ParamTreeParamChanged, step 2). pickerDateTime is the date and time of the
// last date-time editor, which a date-time edit takes instead of the text.
// Numeric, address and text input is checked and limited by the codec,
// which tells the user about text that is no number or address itself; a
// number outside the limits keeps the old value and shows "Błąd zmiany
// wartości parametru".
TreeEdit ApplyTreeEdit(TDevice& device, TParametr& p, const QString& key, const QString& newText,
                       const std::optional<QDateTime>& pickerDateTime);

// The three date-time words an instrument's clock keeps; nullopt for a year
// outside 2000..2127 (the instrument's range).
std::optional<std::array<quint16, 3>> DateTimeWords(const QDateTime& dateTime);

// The parameters whose shown value depends on `source` (ParChange): modes
// 8, 11, 12, 14 and 17, and modes 4 and 6 tied to source.
QVector<TParametr*> DependentsOf(const TDevice& device, const TParametr* source);
// The parameters ParChange2 shows anew: changed ones and every one whose
// decimal places come from another parameter.
QVector<TParametr*> ParametersToRefresh(const TDevice& device);

// "Ustaw minimum" / "Ustaw maksimum": true when the value changed (p is
// then marked changed).
bool SetToMinimum(TParametr& p);
bool SetToMaximum(TParametr& p);

// A text the tree shows anew under a key.
struct TreeText
{
    QString key;
    QString text;
};

// "Ustaw firmową" on a row of p. Channel texts: the name (or on a unit row
// the unit) becomes the default and its tree text is returned; they are
// marked changed in any case. Text kinds (ptIniString, ptIniPass,
// ptNetBIOS) take their default text when they have one (the NetBIOS name
// also becomes the device's), other kinds their factory value. `changed`
// says whether anything changed.
struct FactoryEdit
{
    bool changed = false;
    std::optional<TreeText> channelText;
};
FactoryEdit SetToFactory(TDevice& device, TParametr& p, bool unitRow);

// "Przywróć wartości firmowe": every writable parameter but the clock takes
// its factory value (text kinds their default text), every channel its
// default name and unit; what changed is marked changed.
struct FactoryRestore
{
    QVector<TreeText> channelTexts; // the channel texts the tree shows anew
    QVector<TParametr*> changed;    // parameters and channels this changed
};
FactoryRestore RestoreFactoryValues(TDevice& device);

// "Zapisz do pliku": the configuration folder written (the configuration
// file and the names file). A copy in a folder sends nothing, so whatever
// waited for "Zatwierdź zmiany" still waits after it (writing the names
// file alone would mark the text parameters unchanged). Throws TIniError.
void SaveConfigurationCopy(TDevice& device, const QString& folder, const QString& deviceName);

// Index of the clock (ptRTC) the synchronisation box stands for: the last
// one of the table; -1 without one.
int ClockParameterIndex(const TDevice& device);

// Whether "Zatwierdź zmiany" has names, units or text parameters to write.
bool NamesNeedWriting(const TDevice& device);
// Whether any parameter or channel text is changed and not yet sent.
bool HasUnsentChanges(const TDevice& device);

} // namespace ParamEditRules

// The markup of the parameter editor's tree rows: a small HTML subset that
// the tree renders (images of the tree's image list, coloured and bold text)
// with at most one editable value per row, an anchor
//
//   <a href="KEY" class="EDIT|MENU|CUSTOM" props="...">VALUE</a>
//
// The value key is a parameter's Name, or a channel's Name + "_name" /
// "_unit". The strings built here are the tree's model: rows hold them,
// values are replaced inside them by key, and a changed row is told by its
// colour. Texts from descriptions and values typed by the user are put in
// as text (&, < and > escaped), so a name like "A<B" can neither break the
// row nor be taken for markup.
#pragma once

#include "link/LinkTypes.h"
#include "model/TParametrGroup.h"

#include <QString>
#include <QStringList>

#include <optional>

class TDevice;
class TParametr;

namespace ParamMarkup {

// Colours of a row's value text.
inline const QString kGreyFont = QStringLiteral("<FONT color=\"#dddddd\"");
inline const QString kRedFont = QStringLiteral("<FONT color=\"#FF0000\"");
inline const QString kNoEditorColour = QStringLiteral("#123456");

inline const QString kNameSuffix = QStringLiteral("_name");
inline const QString kUnitSuffix = QStringLiteral("_unit");

// Images of the tree's image list.
enum class RowImage { Node = 0, Group = 1, Input = 2, Alarm = 3 };
inline constexpr int kRowImageCount = 4;
// "idx:0" ... "idx:3": how the markup names them.
QString ImageSource(RowImage image);

// & < > as entities; the inverse of Unescape.
QString Escape(const QString& text);
QString Unescape(const QString& markup);

// P.Name + " - " + P.title when the instrument shows short descriptions,
// otherwise P.title.
QString ParamLabel(const TParametr& p, bool showShortDesc);

// The items of a menu parameter's props: vallit joined by "|", ">" and "<"
// (and the quote that would end the attribute) as entities.
QString MenuProps(const QStringList& vallit);
QStringList MenuItems(const QString& props);

// The row of a parameter (generateParList).
QString ParameterRow(const TParametr& p, bool showShortDesc);
// A group's row.
QString GroupRow(const TParametrGroup& group);
// Row of the k-th channel (k from 0) of a repeated group; channel is the
// group's data entry for it, nullptr when the data table has none.
QString ChannelRow(const TParametrGroup& group, int k, const TParametr* channel);
// Unit row under an input channel.
QString UnitRow(const TParametr& channel);

// The first grey value colour turned red, and back.
QString MarkedChanged(const QString& markup);
QString MarkedSent(const QString& markup);
bool IsMarkedChanged(const QString& markup);

// The editable value of a row.
struct ValueLink
{
    QString key;
    QString cls;   // "EDIT", "MENU" or "CUSTOM"
    QString props; // as written in the markup (entities kept)
    QString value; // the shown text (entities resolved)
};
std::optional<ValueLink> FindValueLink(const QString& markup);

// The row with the value of its link replaced by `value` (escaped); the
// row unchanged when it has no link.
QString WithValue(const QString& markup, const QString& value);

// Whether the row's value can be edited: it has a link and is not of a
// kind drawn in the no-editor colour.
bool IsEditable(const QString& markup);

// Whether the row is a unit row (its key ends in "_unit").
bool IsUnitRow(const QString& markup);

// Visibility by transport and description: a parameter of a group excluded
// on "RS485", and a ptNetBIOS parameter, belongs to network connections and
// shows only when the instrument has a names drive or the link is not
// Modbus RTU.
bool IsVisible(const TParametr& p, const TDevice& device, tEngineType engine);
// Visible and not read-only.
bool IsShown(const TParametr& p, const TDevice& device, tEngineType engine);

} // namespace ParamMarkup

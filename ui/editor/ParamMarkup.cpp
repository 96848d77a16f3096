/*
 * Builds the HTML-like markup of the parameter tree's rows and reads values and state back out of
 * it. A parameter row holds the node image, a font tag whose colour marks its state, the escaped
 * label, and one anchor carrying the key in href, an editor class, optional props and the escaped
 * value. FindAnchor locates that anchor for FindValueLink, WithValue and the row tests.
 * MarkedChanged and MarkedSent swap the grey and red font strings, so a row's changed state is
 * kept in its markup. IsVisible and IsShown decide which parameters get rows.
 */
#include "ui/editor/ParamMarkup.h"

#include "model/TDevice.h"
#include "ui/editor/EditorTimeTexts.h"
#include "util/Translate.h"

namespace ParamMarkup {

namespace {

const QString kValueTail = QStringLiteral("</a></b></FONT>");
const QString kAnchorOpen = QStringLiteral("<a href=\"");

QString Image(RowImage image)
{
    return QStringLiteral("<IMG src=\"") + ImageSource(image) +
           QStringLiteral("\" align=\"middle\">");
}

// H of every editable parameter row: the node image and the grey colour.
QString Head()
{
    return Image(RowImage::Node) + kGreyFont + QStringLiteral("> ");
}

QString Anchor(const QString& key, const QString& attributes)
{
    // Opens the bold value and the anchor. The caller appends the value and kValueTail, which
    // closes the anchor, the bold and the font.
    return QStringLiteral(": <b>") + kAnchorOpen + Escape(key) + u'"' + attributes + u'>';
}

// The text of an attribute (name="...") starting the search at `from`.
QString Attribute(const QString& tag, const QString& name)
{
    // The leading blank keeps, for example, " props=" from matching inside a longer attribute
    // name. A missing attribute or one without a closing quote yields an empty text.
    const QString start = u' ' + name + QStringLiteral("=\"");
    const qsizetype at = tag.indexOf(start);
    if (at < 0)
        return {};
    const qsizetype begin = at + start.size();
    const qsizetype end = tag.indexOf(u'"', begin);
    return end < 0 ? QString() : tag.mid(begin, end - begin);
}

struct AnchorSpan
{
    qsizetype tagBegin = -1; // '<' of <a
    qsizetype valueBegin = -1;
    qsizetype valueEnd = -1; // '<' of </a>
};

std::optional<AnchorSpan> FindAnchor(const QString& markup)
{
    AnchorSpan span;
    // Only the first anchor counts. Each row built here holds at most one.
    span.tagBegin = markup.indexOf(kAnchorOpen);
    if (span.tagBegin < 0)
        return std::nullopt;
    // The key and the attribute values hold no '>' (both are escaped).
    const qsizetype tagEnd = markup.indexOf(u'>', span.tagBegin);
    if (tagEnd < 0)
        return std::nullopt;
    span.valueBegin = tagEnd + 1;
    span.valueEnd = markup.indexOf(QStringLiteral("</a>"), span.valueBegin);
    if (span.valueEnd < 0)
        return std::nullopt;
    return span;
}

} // namespace

QString ImageSource(RowImage image)
{
    // An enumerator with value 2, for example, gives "idx:2".
    return QStringLiteral("idx:") + QString::number(int(image));
}

// Only &, < and > are escaped here. Quotes are left as they are.
QString Escape(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

QString Unescape(const QString& markup)
{
    if (!markup.contains(u'&'))
        return markup;
    QString text = markup;
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // &amp; is replaced last so that "&amp;lt;" becomes "&lt;" and not "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

QString ParamLabel(const TParametr& p, bool showShortDesc)
{
    return showShortDesc ? p.Name + QStringLiteral(" - ") + p.title : p.title;
}

QString MenuProps(const QStringList& vallit)
{
    // Items are joined with '|'. For example {"A<B", "C"} becomes "A&lt;B|C", and MenuItems
    // reverses the three replacements after splitting.
    QString items = vallit.join(u'|');
    items.replace(u'>', QStringLiteral("&gt;"));
    items.replace(u'<', QStringLiteral("&lt;"));
    items.replace(u'"', QStringLiteral("&quot;"));
    return items;
}

QStringList MenuItems(const QString& props)
{
    QStringList items = props.split(u'|');
    for (QString& item : items) {
        item.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        item.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        item.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    }
    return items;
}

QString ParameterRow(const TParametr& p, bool showShortDesc)
{
    const QString label = Escape(ParamLabel(p, showShortDesc));
    // The same head, label and anchor serve every kind that differs only in attributes and value.
    const auto row = [&](const QString& attributes, const QString& value) {
        return Head() + label + Anchor(p.Name, attributes) + Escape(value) + kValueTail;
    };
    if (ParKinds::Numeric.contains(p.typ))
        return row(QStringLiteral(" class=\"EDIT\""), p.vals());
    if (ParKinds::DateTime.contains(p.typ))
        return row(QStringLiteral(" class=\"CUSTOM\" props=\"DATETIME\""),
                   EditorTimeTexts::DateTimeText(p.valdt()));
    if (p.typ == ParType::ptMper)
        return row(QStringLiteral(" class=\"CUSTOM\" props=\"MPER\""), p.vals());
    if (p.typ == ParType::ptIP)
        return row(QStringLiteral(" class=\"CUSTOM\"  props=\"IP\""), p.vals());
    // Text kinds label the row with the title alone, whatever showShortDesc is.
    if (ParKinds::Text.contains(p.typ))
        return Head() + Escape(p.title) +
               Anchor(p.Name, QStringLiteral(" class=\"EDIT\"  props=\"string\"")) +
               Escape(p.vals()) + kValueTail;
    if (ParKinds::Menu.contains(p.typ))
        return row(QStringLiteral(" class=\"MENU\" props=\"") + MenuProps(p.vallit) + u'"',
                   p.vals());
    // Any other kind gets the no-editor colour and an empty value, and IsEditable rejects such
    // rows by that colour.
    return Image(RowImage::Node) + QStringLiteral("<FONT color=\"") + kNoEditorColour +
           QStringLiteral("\"> ") + label + Anchor(p.Name, QStringLiteral(" class=\"EDIT\"")) +
           kValueTail;
}

QString GroupRow(const TParametrGroup& group)
{
    return Image(RowImage::Group) + QStringLiteral(" <b>") + Escape(group.desc) +
           QStringLiteral("</b>");
}

QString ChannelRow(const TParametrGroup& group, int k, const TParametr* channel)
{
    // Only input groups get an editable name anchor and the grey font. Alarm and other groups show
    // just the caption.
    const bool input = group.grType == ParGruopType::grInput;
    QString row;
    if (input)
        row = Image(RowImage::Input) + u' ' + kGreyFont + u'>';
    else if (group.grType == ParGruopType::grAlarm)
        row = Image(RowImage::Alarm) + u' ';
    else
        row = Image(RowImage::Group) + u' ';
    // Channels are numbered from group.first: with first 1 and k 0 the caption ends in "1".
    row += QStringLiteral("<b>") + Escape(group.nodename) + QString::number(group.first + k) +
           QStringLiteral("</b>");
    if (!input)
        return row;
    if (!channel)
        return row + QStringLiteral("</FONT>");
    return row + QStringLiteral("<b>: ") + kAnchorOpen + Escape(channel->Name) + kNameSuffix +
           QStringLiteral("\" class=\"EDIT\" props=\"NAME\">") + Escape(channel->title) +
           kValueTail;
}

QString UnitRow(const TParametr& channel)
{
    return Head() + Escape(Tr("Jednostka")) + QStringLiteral(":<b> ") + kAnchorOpen +
           Escape(channel.Name) + kUnitSuffix +
           QStringLiteral("\" class=\"EDIT\" props=\"UNIT\">") + Escape(channel.munit) + kValueTail;
}

QString MarkedChanged(const QString& markup)
{
    // Only the first grey font is replaced. Rows without one, such as the no-editor fallback and
    // group rows, come back unchanged.
    const qsizetype at = markup.indexOf(kGreyFont);
    if (at < 0)
        return markup;
    return QString(markup).replace(at, kGreyFont.size(), kRedFont);
}

QString MarkedSent(const QString& markup)
{
    const qsizetype at = markup.indexOf(kRedFont);
    if (at < 0)
        return markup;
    return QString(markup).replace(at, kRedFont.size(), kGreyFont);
}

bool IsMarkedChanged(const QString& markup)
{
    return markup.contains(kRedFont);
}

std::optional<ValueLink> FindValueLink(const QString& markup)
{
    const std::optional<AnchorSpan> span = FindAnchor(markup);
    if (!span)
        return std::nullopt;
    // The tag runs from '<' through '>', so the attribute searches stay inside it.
    const QString tag = markup.mid(span->tagBegin, span->valueBegin - span->tagBegin);
    ValueLink link;
    link.key = Unescape(Attribute(tag, QStringLiteral("href")));
    link.cls = Attribute(tag, QStringLiteral("class"));
    link.props = Attribute(tag, QStringLiteral("props"));
    link.value = Unescape(markup.mid(span->valueBegin, span->valueEnd - span->valueBegin));
    return link;
}

QString WithValue(const QString& markup, const QString& value)
{
    const std::optional<AnchorSpan> span = FindAnchor(markup);
    if (!span)
        return markup;
    return QString(markup).replace(span->valueBegin, span->valueEnd - span->valueBegin,
                                   Escape(value));
}

bool IsEditable(const QString& markup)
{
    // An editable row needs an anchor and must not carry the no-editor colour.
    return !markup.contains(kNoEditorColour) && FindValueLink(markup).has_value();
}

bool IsUnitRow(const QString& markup)
{
    const std::optional<ValueLink> link = FindValueLink(markup);
    return link && link->key.endsWith(kUnitSuffix);
}

bool IsVisible(const TParametr& p, const TDevice& device, tEngineType engine)
{
    // Parameters excluded as "RS485", and NetBIOS ones, are hidden only when chNamesDrive is empty
    // and the engine is etCOM. Over etTCP, for example, they are visible.
    const bool networkOnly =
        p.gr.exclusion == QLatin1String("RS485") || p.typ == ParType::ptNetBIOS;
    return !networkOnly || !device.chNamesDrive.isEmpty() || engine != tEngineType::etCOM;
}

bool IsShown(const TParametr& p, const TDevice& device, tEngineType engine)
{
    return !p.readonly && IsVisible(p, device, engine);
}

} // namespace ParamMarkup

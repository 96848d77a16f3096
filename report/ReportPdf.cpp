/*
 * Writes the commissioning report as a PDF in two steps. First the helpers below lay out the
 * report on a ReportLayout in a fixed order: facts, parameter sections, channel list, then the
 * last send's changes. Only after that is each laid-out page painted, so every footer can show the
 * final page count. The page is A4 with equal margins at 300 dots per inch, and a strip at the top
 * and bottom of the painted area is kept for the running header and footer.
 */
#include "report/ReportPdf.h"

#include "model/RegionalSettings.h"
#include "report/CommissioningReport.h"
#include "report/ReportLayout.h"
#include "util/Translate.h"
#include "util/VersionText.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Dots per inch for both the writer and the pixel geometry below; the layout works in these
// pixels, so the two must agree.
constexpr int kResolution = 300;
constexpr qreal kMarginMm = 18;
// Taken from both the top and the bottom of the paint area: 7 mm at 300 dpi is 7 × 300 / 25.4 ≈
// 82.7 pixels each.
constexpr qreal kHeaderRoomMm = 7;
constexpr int kShortTableRows = 12;
// Rows a heading keeps with it at the foot of a page.
constexpr int kRowsWithHeading = 3;

// Blank or whitespace-only text becomes a dash; any other text is returned as given, without
// trimming.
QString OrDash(const QString& text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("—") : text;
}

void Facts(ReportLayout& layout, const CommissioningReport& report)
{
    const ReportHeader& h = report.header;
    layout.KeyValues({
        {Tr("Typ urządzenia"), OrDash(h.type)},
        {Tr("Nazwa urządzenia"), OrDash(h.instrumentName)},
        {Tr("Konfiguracja połączenia"), OrDash(h.profile)},
        {Tr("Połączenie"), OrDash(h.transport)},
        {Tr("Data i godzina"), RegionalSettings::DateTimeText(h.time)},
        {Tr("Technik"), OrDash(h.technician)},
    });
    // The notes heading and paragraph appear only when the note has non-blank text, and the note
    // is printed trimmed.
    if (!h.note.trimmed().isEmpty()) {
        layout.Heading(Tr("Uwagi"), 1);
        layout.Paragraph(h.note.trimmed());
    }
}

void Parameters(ReportLayout& layout, const CommissioningReport& report)
{
    layout.Heading(Tr("Parametry"), 0);
    const QStringList header{Tr("Parametr"), Tr("Wartość"), Tr("Jednostka")};
    const QVector<qreal> widths{55, 33, 12};
    for (const ReportSection& section : report.sections) {
        QVector<ReportTableRow> rows;
        for (const ReportRow& row : section.rows)
            rows.append({{row.label, row.value, row.unit}, false});
        // A short table (a channel's settings) stays on one page with its heading.
        const bool together = rows.size() <= kShortTableRows;
        // The heading reserves the whole table when it is kept together, otherwise only the table
        // header and three rows. A 20-row section asks for the header plus 3 rows; a 12-row one
        // asks for all 12. A section without a title gets no heading, and one without rows gets
        // its heading but no table.
        if (!section.title.isEmpty())
            layout.Heading(section.title, section.level,
                           layout.TableHeight(header, widths, rows,
                                              together ? int(rows.size()) : kRowsWithHeading));
        if (!rows.isEmpty())
            layout.Table(header, widths, rows, together);
    }
}

void Channels(ReportLayout& layout, const CommissioningReport& report)
{
    if (report.channels.isEmpty())
        return;
    layout.Heading(Tr("Kanały pomiarowe"), 0);
    QVector<ReportTableRow> rows;
    for (const ReportChannel& channel : report.channels)
        rows.append({{QString::number(channel.number), OrDash(channel.name), channel.unit}, false});
    layout.Table({Tr("Nr"), Tr("Nazwa"), Tr("Jednostka")}, {10, 70, 20}, rows);
}

void Changes(ReportLayout& layout, const CommissioningReport& report)
{
    layout.Heading(Tr("Zmiany ostatniego wysłania"), 0);
    if (!report.sendTime) {
        layout.Paragraph(Tr("W tej sesji nie wysłano zmian do urządzenia."), true);
        return;
    }
    layout.Paragraph(Tr("Wysłano") + QStringLiteral(": ") +
                     RegionalSettings::DateTimeText(*report.sendTime));
    if (!report.readBackSummary.isEmpty())
        layout.Paragraph(report.readBackSummary);
    if (report.changes.isEmpty()) {
        layout.Paragraph(Tr("Wysłanie nie zmieniło żadnej wartości."), true);
        return;
    }
    QVector<ReportTableRow> rows;
    for (const ReportChange& change : report.changes) {
        // The location, when present, is joined to the parameter name with a line break inside the
        // same cell.
        const QString parameter =
            change.where.isEmpty() ? change.parameter : change.where + u'\n' + change.parameter;
        // A change flagged as a problem becomes a highlighted row.
        rows.append({{parameter, change.before, change.sent, change.readBack, change.result},
                     change.problem});
    }
    layout.Table({Tr("Parametr"), Tr("Było"), Tr("Wysłano"), Tr("Odczytano"), Tr("Wynik")},
                 {34, 15, 15, 15, 21}, rows);
}

} // namespace

bool WriteReportPdf(const CommissioningReport& report, const QString& pdfFile, QString& error)
{
    QFile file(pdfFile);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QPdfWriter writer(&file);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    const QString title = Tr("Raport z uruchomienia urządzenia");
    writer.setTitle(title + QStringLiteral(" ") + report.header.type);
    writer.setCreator(QStringLiteral("Delvo-CFG KT7 ") + VersionText(3));

    // The area inside the margins in device pixels: 174 × 261 mm of A4, about 2055 × 3083 pixels.
    const QRectF paint = writer.pageLayout().paintRectPixels(kResolution);
    const qreal room = kHeaderRoomMm * kResolution / 25.4;
    // Painter coordinates start at the paint rectangle's corner.
    const QRectF body(0, room, paint.width(), paint.height() - 2 * room);
    // The whole layout is finished before the painter starts, because Paint needs PageCount for
    // the footer.
    ReportLayout layout(writer, body);
    layout.Title(title);
    Facts(layout, report);
    Parameters(layout, report);
    Channels(layout, report);
    Changes(layout, report);

    QPainter painter;
    if (!painter.begin(&writer)) {
        error = Tr("Nie można utworzyć pliku PDF");
        return false;
    }
    const QString& name = report.header.instrumentName;
    // The instrument name follows the type only when it is non-empty and differs from the type.
    const QString header = title + QStringLiteral(" — ") + report.header.type +
                           (name.isEmpty() || name == report.header.type ? QString() : u' ' + name);
    const QString footer = Tr("Strona %1 z %2");
    for (int page = 0; page < layout.PageCount(); ++page) {
        // The writer already has its first page, so a new page is opened only before the second
        // and later ones.
        if (page > 0)
            writer.newPage();
        layout.Paint(painter, page, header, footer);
    }
    painter.end();
    file.close();
    // Checked after closing, so failures while the data is written out are reported as well.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    return true;
}

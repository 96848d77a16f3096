// The manual's text as a styled document: the Markdown source read by
// QTextDocument, then given the manual's typography (fonts, heading sizes
// and spacing, tables with rules and a shaded header row, code in a
// monospace face on a light ground), and a page break before each chapter.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextFormat>

#include <memory>

class QTextDocument;

// Set on the table format of a boxed code block, which is kept on one page.
inline constexpr int kCodeBoxProperty = QTextFormat::UserProperty + 1;

struct ManualHeading
{
    int level = 0; // 1 chapter, 2 section
    QString text;
    int blockNumber = 0;
};

// Reads the Markdown; nullptr and the reason in `error` when the file cannot be read.
std::unique_ptr<QTextDocument> ReadManual(const QString& markdownFile, QString& error);

// Applies the typography. Font sizes are in points; spacing is converted
// to the pixels of the device the document is laid out and printed on.
void StyleManual(QTextDocument& document, qreal devicePixelsPerPoint);

// Chapters and sections in order, for the contents and the running header.
QList<ManualHeading> Headings(const QTextDocument& document);

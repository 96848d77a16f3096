// The manual as an A4 PDF: a title page with the program's icon, name and
// version, a contents page with the page of every chapter and section, then
// the text, each page with a running header (the manual and the current
// chapter) and its number in the footer. Headings never end a page: one
// that would is moved to the next.
#pragma once

#include <QString>

class QTextDocument;

struct ManualTexts
{
    QString programName; // "Delvo-CFG KT7"
    QString subtitle;    // "User manual"
    QString version;     // "Version 1.0.0"
    QString contents;    // heading of the contents page
    QString pageFooter;  // "Page %1 of %2": the page's number and the number of pages
    QString iconFile;    // SVG for the title page; may be empty
};

// Lays the document out on the PDF's pages (it is styled here) and writes
// the file. False with the reason in `error` when it cannot be written.
bool WriteManualPdf(QTextDocument& document, const ManualTexts& texts, const QString& pdfFile,
                    QString& error);

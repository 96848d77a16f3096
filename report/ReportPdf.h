// The commissioning report as an A4 PDF (QPdfWriter): a title, the
// instrument and connection facts, the parameters group by group, the
// measuring channels and the last send's changes with their read-back
// verdicts (differences highlighted), every page with a running header and
// its number. Needs a QGuiApplication (fonts).
#pragma once

#include <QString>

struct CommissioningReport;

// False, with the reason in `error`, when the file cannot be written.
bool WriteReportPdf(const CommissioningReport& report, const QString& pdfFile, QString& error);

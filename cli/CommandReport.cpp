// report: the commissioning report of a connected instrument as a PDF, the
// same report the parameter editor writes: the parameters are read first
// (as "Parametry" reads them), the instrument's type and name, the profile
// and transport, the date, the technician and note from the command line.
#include "cli/CliMessages.h"
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "report/CommissioningReport.h"
#include "report/ReportPdf.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

ExitCode RunReport(const CliContext& context)
{
    // The command's second argument is the PDF file.
    const QString& pdfFile = context.options.folder;
    const auto profile = FindProfile(context);
    if (!profile)
        return ExitCode::BadInput;
    const auto session = OpenSession(context, *profile);
    if (const ExitCode code = session->Connect(); code != ExitCode::Ok)
        return code;
    if (const ExitCode code = ReadParameters(*session, context); code != ExitCode::Ok)
        return code;
    ReportHeader header = ReportHeaderFor(session->Link(), false);
    header.technician = context.options.technician;
    header.note = context.options.note;
    const CommissioningReport report = BuildCommissioningReport(
        session->Channel(), session->Link().EngineType1(), header, nullptr);
    QString error;
    if (!WriteReportPdf(report, pdfFile, error)) {
        userMessages().ShowMessage(Tr("Nie można zapisać raportu") + QStringLiteral(": ") +
                                   pdfFile + QStringLiteral(" - ") + error);
        return ExitCode::Failure;
    }
    PrintOut(pdfFile);
    return ExitCode::Ok;
}

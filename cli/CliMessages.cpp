/*
 * Sends the core's user messages to stderr, one "delvo-cli: " line each, and answers every
 * question "no". After each shown message it calls the listener, if one is set.
 */
#include "cli/CliMessages.h"

#include <QRegularExpression>

#include <cstdio>

namespace {

void PrintTo(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

CliMessages::CliMessages()
{
    setUserMessages(this);
}

CliMessages::~CliMessages()
{
    // Uninstalls only while it is still the installed sink, so a sink installed later is left in
    // place.
    if (&userMessages() == this)
        setUserMessages(nullptr);
}

QString CliMessages::OneLine(const QString& text)
{
    // Any run of CR/LF with the whitespace around it becomes one blank; for example "a \r\n  b"
    // becomes "a b".
    static const QRegularExpression lineBreaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return QString(text).replace(lineBreaks, QStringLiteral(" ")).trimmed();
}

void CliMessages::ShowMessage(const QString& text)
{
    PrintError(QStringLiteral("delvo-cli: ") + OneLine(text));
    if (listener_)
        listener_();
}

bool CliMessages::AskYesNo(const QString& title, const QString& text)
{
    PrintError(QStringLiteral("delvo-cli: ") + OneLine(title + QStringLiteral(": ") + text));
    return false;
}

void PrintOut(const QString& line)
{
    PrintTo(stdout, line);
}

void PrintError(const QString& line)
{
    PrintTo(stderr, line);
}

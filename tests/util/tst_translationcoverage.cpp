// Every Polish text the code passes to Tr()/TrNoop() has an English
// translation in translations/en/*.ts, and the built catalogue carries it.
#include "util/Translate.h"

#include "DelvoVersion.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// One translatable text, already unescaped, with the place it came from, so that a missing
// translation can be reported as file:line.
struct Literal
{
    QString text;
    QString where; // file:line
};

// Turns the body of a C++ string literal into its text. \n, \t and \r become control characters,
// and any other escaped character stands for itself, so a \"b\" c becomes a "b" c. A backslash
// that ends the body is kept as it is.
QString unescape(const QString& body)
{
    QString text;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] != u'\\' || i + 1 == body.size()) {
            text += body[i];
            continue;
        }
        // The pre-increment steps onto the escaped character, so the loop's own ++i then moves
        // past it and it is never read again as the start of an escape.
        const QChar next = body[++i];
        switch (next.unicode()) {
        case 'n':
            text += u'\n';
            break;
        case 't':
            text += u'\t';
            break;
        case 'r':
            text += u'\r';
            break;
        default:
            text += next; // \" \\ \'
        }
    }
    return text;
}

// Tr("...") and TrNoop("..."), also split over lines; not SomeTr("...").
QList<Literal> findLiterals(const QString& source, const QString& fileName)
{
    // The lookbehind rejects a letter, digit or underscore just before Tr, so MyTr and qsTr are
    // not matched. \s* allows line breaks before the parenthesis and the literal. The body takes
    // any character but a quote, backslash or newline, or any backslash pair, so it ends at the
    // first unescaped quote. Only a literal first argument matches, so Tr(text) gives nothing. The
    // expression is static, so it is compiled once for all files.
    static const QRegularExpression call(
        QStringLiteral(R"re((?<![A-Za-z0-9_])(?:Tr|TrNoop)\s*\(\s*(?:u8)?"((?:[^"\\\n]|\\.)*)")re"));
    QList<Literal> found;
    for (auto it = call.globalMatch(source); it.hasNext();) {
        const auto match = it.next();
        const int line = int(source.left(match.capturedStart()).count(u'\n')) + 1;
        found.append({unescape(match.captured(1)), fileName + u':' + QString::number(line)});
    }
    return found;
}

// Translations merged from every .ts file, plus the faults found while reading them, which
// catalogueFilesAgree reports.
struct Catalogue
{
    // Keyed by the source text. A text that appears in several messages keeps the translation read
    // last.
    QMap<QString, QString> translations; // Polish -> English, context Delvo
    QStringList problems;
};

// Streams a Linguist .ts file. A message counts only if it is in the kTranslationContext context,
// its translation is not obsolete or vanished, and it has text. Unfinished messages with text
// still count.
void readTsFile(const QString& path, Catalogue& catalogue)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        catalogue.problems.append(path + QStringLiteral(": cannot be read"));
        return;
    }
    QXmlStreamReader xml(&file);
    // context is not reset after a message, because a context's name comes before all of its
    // messages. The other three values are cleared after each message.
    QString context, source, translation, type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"name")
                context = xml.readElementText();
            else if (xml.name() == u"source")
                source = xml.readElementText();
            else if (xml.name() == u"translation") {
                // The attribute is read before readElementText, which moves the reader on to the
                // end element.
                type = xml.attributes().value(QStringLiteral("type")).toString();
                translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == u"message") {
            const bool live = type != u"obsolete" && type != u"vanished";
            if (context == kTranslationContext && live && !translation.isEmpty()) {
                const auto known = catalogue.translations.constFind(source);
                // The same text with two different translations is recorded as a problem. An
                // identical duplicate passes without notice.
                if (known != catalogue.translations.cend() && *known != translation)
                    catalogue.problems.append(QStringLiteral("\"%1\" translated both \"%2\" and \"%3\"")
                                                  .arg(source, *known, translation));
                catalogue.translations.insert(source, translation);
            }
            // Clearing here keeps a message without its own translation element from inheriting
            // the previous message's values.
            source.clear();
            translation.clear();
            type.clear();
        }
    }
    // A parse error ends the loop and is recorded with the path. Messages read before the error
    // stay in the catalogue.
    if (xml.hasError())
        catalogue.problems.append(path + QStringLiteral(": ") + xml.errorString());
}

// Only *.ts files directly in translations/en are read, because no Subdirectories flag is given. A
// missing folder gives an empty catalogue and no problem.
Catalogue readCatalogue()
{
    Catalogue catalogue;
    QDirIterator it(QStringLiteral(DELVO_SOURCE_DIR "/translations/en"), {QStringLiteral("*.ts")},
                    QDir::Files);
    while (it.hasNext())
        readTsFile(it.next(), catalogue);
    return catalogue;
}

} // namespace

class TestTranslationCoverage : public QObject
{
    Q_OBJECT
private slots:
    void findsLiterals_data();
    void findsLiterals();
    void everyTextInTheCodeIsTranslated();
    void catalogueFilesAgree();
    void builtCatalogueCarriesEveryTranslation();
};

// The rows cover extra spacing, a line break inside the call, escaped quotes, names that merely
// end in Tr, a non-literal argument, and two calls on one line, which must be found in order.
void TestTranslationCoverage::findsLiterals_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("Tr") << R"(x = Tr("Brak pliku");)" << QStringList{"Brak pliku"};
    QTest::newRow("TrNoop with spaces") << R"({TrNoop( "Pomiar" ), 1})" << QStringList{"Pomiar"};
    QTest::newRow("over two lines") << "Tr(\n    \"Błąd\")" << QStringList{"Błąd"};
    QTest::newRow("escaped quote") << R"(Tr("a \"b\" c"))" << QStringList{"a \"b\" c"};
    QTest::newRow("other function") << R"(MyTr("x") + qsTr("y"))" << QStringList{};
    QTest::newRow("not a literal") << R"(Tr(text))" << QStringList{};
    QTest::newRow("two on a line") << R"(Tr("a") + " " + Tr("b"))" << QStringList{"a", "b"};
}

void TestTranslationCoverage::findsLiterals()
{
    QFETCH(QString, code);
    QFETCH(QStringList, texts);
    QStringList found;
    for (const Literal& literal : findLiterals(code, QStringLiteral("f")))
        found.append(literal.text);
    QCOMPARE(found, texts);
}

// Scans every .cpp and .h file, recursively, under the listed folders. Each literal with no
// catalogue entry is listed by its path relative to the source root.
void TestTranslationCoverage::everyTextInTheCodeIsTranslated()
{
    const Catalogue catalogue = readCatalogue();
    const QString root = QStringLiteral(DELVO_SOURCE_DIR "/");
    QStringList missing;
    QSet<QString> seen;
    for (const char* folder : {"util", "app", "model", "comm", "link", "ui", "cli", "sim"}) {
        QDirIterator it(root + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QString source = QString::fromUtf8(file.readAll());
            for (const Literal& literal : findLiterals(source, path.mid(root.size()))) {
                // seen collects every text found, translated or not, for the check below.
                seen.insert(literal.text);
                if (!catalogue.translations.contains(literal.text))
                    missing.append(literal.where + QStringLiteral(": \"") + literal.text + u'"');
            }
        }
    }
    // the scan itself works: texts known to be in the code were found
    QVERIFY(seen.contains(QStringLiteral("Brak pliku")));
    // If the scan stopped matching, missing would stay empty and the test would pass with nothing
    // checked. These known texts make it fail instead.
    QVERIFY(seen.contains(QStringLiteral("Odpowiedź urzadzenia")));
    // one line each: the failure message itself is cut short by QtTest
    for (const QString& item : std::as_const(missing))
        qWarning("no English translation in translations/en/*.ts: %s", qUtf8Printable(item));
    QVERIFY2(missing.isEmpty(),
             qPrintable(QString::number(missing.size()) +
                        QStringLiteral(" texts without an English translation, listed above")));
}

// Fails with every unreadable file, malformed file and conflicting translation, each on its own
// line.
void TestTranslationCoverage::catalogueFilesAgree()
{
    const Catalogue catalogue = readCatalogue();
    QVERIFY2(catalogue.problems.isEmpty(), qPrintable(catalogue.problems.join(u'\n')));
}

// Loads the compiled delvo_en catalogue from the build tree. Each .ts translation must come back
// unchanged. A text the built file lacks gives an empty result, reported as "".
void TestTranslationCoverage::builtCatalogueCarriesEveryTranslation()
{
    QTranslator built;
    QVERIFY(built.load(QStringLiteral("delvo_en"), QStringLiteral(DELVO_BIN_DIR "/translations")));
    const Catalogue catalogue = readCatalogue();
    QStringList wrong;
    for (auto it = catalogue.translations.cbegin(); it != catalogue.translations.cend(); ++it) {
        // The key is passed as UTF-8 bytes because translate takes char pointers.
        const QString shipped = built.translate(kTranslationContext, it.key().toUtf8().constData());
        if (shipped != it.value())
            wrong.append(it.key() + QStringLiteral(" -> \"") + shipped + u'"');
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestTranslationCoverage)
#include "tst_translationcoverage.moc"

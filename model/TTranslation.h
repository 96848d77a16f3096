// The translation table of description texts, "translation.txt": one line
// per text, the Polish source, ";" and its translation into the one other
// language. Only ";" separates (blanks belong to the texts); lines that do
// not split into exactly two fields are skipped; the first entry for a
// source text wins. A byte-order mark selects UTF-8 or UTF-16 (LE or BE);
// without one the file is Windows-1250.
#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <utility>

class TTranslation
{
public:
    // idLang: 0 for "pl", 1 for "en", -1 for any other code. A missing file
    // leaves the table empty without a word (callers test existence and
    // report it themselves); a file that cannot be read is reported and
    // makes idLang -1, so that callers translate nothing.
    TTranslation(const QString& filename, const QString& lang);

    // The translation of s, or s itself; compared whole and case-sensitively.
    QString Translate(const QString& s) const;

    int size() const { return static_cast<int>(tab.size()); }

    int idLang = -1;
    // Accepted entries in file order: source text, translation.
    QVector<std::pair<QString, QString>> tab;

private:
    void load(const QString& filename);

    QHash<QString, QString> firstTranslation_;
};

// INI file through which every settings, profiles, names and configuration
// file is read and written. Section and key names match without regard to
// case; values are trimmed and cut to 2047 characters; integers are decimal
// (or hexadecimal after "$" or "0x"); booleans are "1"/"0"; anything missing
// or malformed reads as the caller's default. Files are Windows-1250 with
// CR LF. Every write is stored at once, and stored by replacing the file
// whole, so the file on disk is always either the old or the new one.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <stdexcept>

// Raised when a write cannot be stored; the file is left as it was.
class TIniError : public std::runtime_error
{
public:
    TIniError(const QString& fileName, const QString& reason);
    QString fileName;
    QString reason;
};

class TinifilePlus
{
public:
    explicit TinifilePlus(const QString& fileName);

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // Section names in file order (a repeated section is listed once).
    QStringList ReadSections() const;
    // Key names of a section in file order.
    QStringList ReadSection(const QString& section) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // Writes between BeginUpdate and EndUpdate are kept in memory and stored
    // as one file replacement by EndUpdate; for writers of thousands of keys.
    void BeginUpdate();
    void EndUpdate();

    // Parses an INI integer: decimal with optional sign, or hexadecimal
    // after "$" or "0x" (up to 32 bits, two's complement). nullopt otherwise.
    static std::optional<int> ParseInteger(const QString& text);

    static constexpr int kMaxValueLength = 2047;

private:
    struct Section
    {
        QString name;
        QStringList lines; // raw lines after the header: keys, comments, blanks
    };

    void load() const;
    void store();
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    static qsizetype findKeyLine(const Section& section, const QString& key);
    static bool isKeyLine(const QString& line, QString* key, QString* value);

    QString fileName_;
    mutable QStringList preamble_; // lines before the first section
    mutable QVector<Section> sections_;
    mutable bool loaded_ = false;
    mutable QDateTime loadedModified_;
    mutable qint64 loadedSize_ = -1;
    int updateDepth_ = 0;
    bool dirty_ = false;
};

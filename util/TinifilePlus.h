// INI file through which every settings, profiles, names and configuration
// file is read and written. Section and key names match without regard to
// case; values are trimmed and cut to 2047 characters; integers are decimal
// (or hexadecimal after "$" or "0x"); booleans are "1"/"0"; anything missing
// or malformed reads as the caller's default. Files are Windows-1250 with
// CR LF. Every write is stored at once, and stored by replacing the file
// whole, so the file on disk is always either the old or the new one. Of a
// repeated section or key the first counts; lines that are neither headers
// nor keys (comments, garbage) are kept as they are.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <stdexcept>
#include <utility>

// Raised when a write cannot be stored; the file is left as it was.
class TIniError : public std::runtime_error
{
public:
    TIniError(const QString& fileName, const QString& reason);
    QString fileName;
    QString reason;
};

class PlacedWindow;

class TinifilePlus
{
public:
    explicit TinifilePlus(const QString& fileName);

    const QString& FileName() const { return fileName_; }

    // Why the file could not be read (it is a folder, or it exists but cannot
    // be opened); empty when it was read or does not exist. While this is set
    // reads give defaults and every write is refused with TIniError, so a file
    // the program cannot read is never replaced by one holding only the new key.
    QString ReadError() const;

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
    // Key names and values of a section in file order, each value as
    // ReadString reads it (a repeated key is listed each time). One pass
    // over the section, for readers of thousands of keys.
    QList<std::pair<QString, QString>> ReadSectionValues(const QString& section) const;
    // Replaces the whole file, in one file replacement, by one section
    // holding these keys and values in this order; for files that are
    // written whole (configuration files). Names are checked as by
    // WriteString; a TIniError leaves the file as it was.
    void ReplaceWithSection(const QString& section,
                            const QList<std::pair<QString, QString>>& values);
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);
    // Forgets every section and line, stored as any write is. Between
    // BeginUpdate and EndUpdate it lets a writer replace a file whole in one
    // replacement: the file on disk never passes through an empty state.
    void Clear();

    // Window placement in the section named after the window (WindowPlacement.cpp).
    // SavePosition writes State "Max" alone for a maximized window; otherwise
    // State "Normal", Top, Left and, for a resizable window, Height and Width.
    void SavePosition(const PlacedWindow& window);
    // For the main window: State other than "Normal" maximizes; "Normal"
    // restores the size of a resizable window (defaults: the given size).
    void ReadPositionFix(PlacedWindow& window, int defaultWidth, int defaultHeight) const;
    // For dialogs: restores Height and Width of a resizable window when the
    // keys exist (a malformed value gives the screen height minus 50 and the
    // screen width), then the maximized state when State exists.
    void ReadPosition(PlacedWindow& window) const;

    // Writes between BeginUpdate and EndUpdate are kept in memory and stored
    // as one file replacement by EndUpdate; for writers of thousands of keys.
    void BeginUpdate();
    void EndUpdate();
    // Ends a batch like EndUpdate, but the outermost batch's changes are
    // dropped instead of stored: the file stays as it was and is read again
    // at the next access. For writers whose batch failed part way.
    void CancelUpdate();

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

    // Identity of the file on disk: a replaced file has a new inode, so a
    // change by another writer is seen even within one clock tick.
    struct FileStamp
    {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const QString& path);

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
    mutable FileStamp loadedStamp_;
    mutable QString readError_;
    int updateDepth_ = 0;
    bool dirty_ = false;
};

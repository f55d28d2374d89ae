// INI document of the configuration accessor: keeps every line of a file so
// that a write changes only the value part of the lines it touches.
//
// Format rules (KConfig style):
// - "[name]" starts a section; "key = value" or "key=value" is an entry; lines
//   starting with '#' or ';' and blank lines are kept as they are.
// - Key and value are trimmed of spaces and tabs. Values are escaped on write:
//   "\\" backslash, "\n", "\r", "\t", "\s" for a leading or trailing space and
//   "\xHH" for control bytes and bytes that are not well-formed UTF-8. A plain
//   value is written as it is. On read the escapes are restored; an unknown
//   escape is kept literally.
// - Duplicates: the first occurrence of a key in a section wins, for reads and
//   writes alike; sections that appear twice are merged in file order. The
//   later duplicate lines of a key are dropped by the next write.
// - Damage: lines longer than kMaxLineBytes, lines with NUL bytes, entries
//   without '=', keys or headers that are not clean UTF-8, and the entries of a
//   section whose header is damaged are ignored and dropped by the next write.
//   Values with control bytes or invalid UTF-8 are read as bytes and written
//   back escaped.
// - Lines end in LF, CR LF or a lone CR; a write uses LF line ends. A UTF-8
//   byte order mark at the start is skipped (a write leaves it out).
// - A document larger than kMaxDocumentBytes (counting 64 bytes per line) is
//   not read whole: a bounded parse stops there and tells it by truncated(),
//   and load() answers such a file as unreadable.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

class QIODevice;

namespace hmiini {

constexpr int kMaxLineBytes = 64 * 1024;
constexpr int kMaxDocumentBytes = 4 * 1024 * 1024;

QByteArray escapeValue(const QByteArray& value);
QByteArray unescapeValue(const QByteArray& raw);

// Well-formed UTF-8 without control bytes (a tab is allowed).
bool isCleanText(const QByteArray& text);

// Names the accessor accepts from its callers.
bool isValidSectionName(const QByteArray& name);
bool isValidKeyName(const QByteArray& name);

struct Line
{
    enum Kind
    {
        Other,      // blank line or comment, kept verbatim
        Section,    // a section header
        Key,        // an entry
        Dropped,    // damaged, ignored and not written again
        BadSection, // a damaged header: its entries are dropped too
    };
    Kind kind = Other;
    QByteArray raw;     // the line as read (no line end)
    QByteArray section; // Section: its name; Key: the section it belongs to
    QByteArray key;
    QByteArray head;       // Key: everything before the value ("  key = ")
    QByteArray rawValue;   // Key: the value as written in the file (escaped)
    QByteArray tail;       // Key: whitespace after the value
    QByteArray value;      // Key: the value, unescaped
    bool rebuild = false;  // write head + rawValue + tail (or "[section]") instead of raw
    bool shadowed = false; // Key: a later duplicate, neither read nor written
};

class Document
{
public:
    enum class LoadResult
    {
        Loaded,
        Missing,
        Unreadable,
    };

    // `bounded`: read at most what load() reads of a file (the same bytes then
    // give the same document as load() of a file holding them).
    static Document fromBytes(const QByteArray& content, bool bounded = false);
    // A file not read whole (see truncated()) is Unreadable and empty.
    LoadResult load(const QString& path);
    // The same from an open device, read from where it stands.
    LoadResult load(QIODevice& device);

    // The first entry `key` of `section`, or null.
    const Line* find(const QByteArray& section, const QByteArray& key) const;

    // Sets the value, adding the entry (and the section) when missing. A new
    // entry copies the layout of the same entry in `layout` when it has one,
    // otherwise the spacing of the section's entries in `layout`, then in this
    // document ("key=value" when neither has any). Returns whether
    // anything changed.
    bool setValue(const QByteArray& section, const QByteArray& key, const QByteArray& value,
                  const Document* layout);

    QByteArray serialize() const;

    // Makes the document what parsing its serialize() would give, without
    // parsing it all again: what is not written goes, and the lines that a
    // write rebuilds are read back as they will stand in the file.
    void compact();

    int droppedLines() const { return m_dropped; }
    bool truncated() const { return m_truncated; }

private:
    void parse(QIODevice& device, bool bounded);
    void addLine(QByteArray raw, bool overlong);
    void rebuildIndex();
    const Line* firstKeyOfSection(const QByteArray& section) const;
    static QByteArray indexKey(const QByteArray& section, const QByteArray& key);

    std::vector<Line> m_lines;
    QHash<QByteArray, int> m_index; // section '\0' key -> first entry line
    QByteArray m_currentSection;
    bool m_currentValid = true;
    int m_dropped = 0;
    bool m_truncated = false;
};

} // namespace hmiini

/*
 * Turns INI text into an ordered vector of lines and writes it back, copying clean, unedited lines
 * from their stored bytes. Loading runs parse(), which cuts the stream into lines; addLine() sorts
 * each one by kind, and rebuildIndex() maps section and key to the first matching entry.
 * setValue() edits that entry or inserts a new one, and serialize() picks the stored bytes or the
 * rebuilt parts by the line's rebuild flag. The index holds positions in m_lines, so adding or
 * removing lines calls for rebuildIndex() afterwards. After a write, compact() brings the lines in
 * memory in step with the written text.
 */
#include "IniDocument.h"

#include "Utf8.h"

#include <QBuffer>
#include <QFile>
#include <cstring>

namespace hmiini {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Text made of blanks alone gives an empty array: begin reaches end, and the second loop stops
// there.
QByteArray trimmedBlanks(const QByteArray& text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && isBlank(text.at(begin))) {
        ++begin;
    }
    while (end > begin && isBlank(text.at(end - 1))) {
        --end;
    }
    return text.mid(begin, end - begin);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Writes exactly two digits, so that unescapeValue() knows where the escape ends: byte 0x1F
// becomes \x1f, and a digit that follows in the text is not taken into it.
void appendHex(QByteArray& out, unsigned char c)
{
    static const char digits[] = "0123456789abcdef";
    out.append("\\x");
    out.append(digits[c >> 4]);
    out.append(digits[c & 0x0F]);
}

} // namespace

QByteArray escapeValue(const QByteArray& value)
{
    const int n = value.size();
    // Blanks at the ends would be lost to the trimming in addLine(), so their extent is measured
    // first. For " a b " lead is 1 and trail is 4: the spaces at 0 and 4 become \s, the one at 2
    // stays. In an all-blank value lead reaches n, so each space is escaped.
    int lead = 0;
    while (lead < n && isBlank(value.at(lead))) {
        ++lead;
    }
    int trail = n;
    while (trail > lead && isBlank(value.at(trail - 1))) {
        --trail;
    }
    QByteArray out;
    out.reserve(n + 8);
    const auto* p = reinterpret_cast<const unsigned char*>(value.constData());
    int i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c == ' ') {
            out.append(i < lead || i >= trail ? "\\s" : " ");
        } else if (c == '\\') {
            // Doubled so that text such as C:\new does not come back with a line feed in place of
            // \n.
            out.append("\\\\");
        } else if (c == '\n') {
            out.append("\\n");
        } else if (c == '\r') {
            out.append("\\r");
        } else if (c == '\t') {
            out.append("\\t");
        } else if (c < 0x20 || c == 0x7F) {
            appendHex(out, c);
        } else if (c >= 0x80) {
            // A well-formed sequence is copied whole. Otherwise one byte is escaped and the scan
            // resumes at the next: 0xC3 followed by 'A' becomes \xc3A, which reads back as the
            // same two bytes.
            const int len = hmiutf8::sequenceLength(p + i, static_cast<size_t>(n - i));
            if (len == 0) {
                appendHex(out, c);
            } else {
                out.append(reinterpret_cast<const char*>(p + i), len);
                i += len;
                continue;
            }
        } else {
            out.append(static_cast<char>(c));
        }
        ++i;
    }
    return out;
}

// Reverses escapeValue() in one pass. Decoded characters go to the output and are not scanned
// again, so \\n gives a backslash and an 'n', not a line feed.
QByteArray unescapeValue(const QByteArray& raw)
{
    if (!raw.contains('\\')) {
        return raw;
    }
    QByteArray out;
    out.reserve(raw.size());
    const int n = raw.size();
    for (int i = 0; i < n; ++i) {
        const char c = raw.at(i);
        // A backslash as the last byte has nothing to escape and is kept.
        if (c != '\\' || i + 1 >= n) {
            out.append(c);
            continue;
        }
        const char e = raw.at(i + 1);
        switch (e) {
        case '\\':
            out.append('\\');
            ++i;
            break;
        case 'n':
            out.append('\n');
            ++i;
            break;
        case 'r':
            out.append('\r');
            ++i;
            break;
        case 't':
            out.append('\t');
            ++i;
            break;
        case 's':
            out.append(' ');
            ++i;
            break;
        case 'x': {
            // Both digits must lie inside the text. For \x4 at the very end lo is -1, so the text
            // is kept literally.
            const int hi = i + 2 < n ? hexDigit(raw.at(i + 2)) : -1;
            const int lo = i + 3 < n ? hexDigit(raw.at(i + 3)) : -1;
            if (hi >= 0 && lo >= 0) {
                out.append(static_cast<char>((hi << 4) | lo));
                i += 3;
            } else {
                // The index does not move past the 'x' here, so the following characters are
                // copied by the next rounds.
                out.append(c); // not an escape: kept as it stands
            }
            break;
        }
        default:
            out.append(c); // unknown escape: kept as it stands
            break;
        }
    }
    return out;
}

bool isCleanText(const QByteArray& text)
{
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Line feeds, carriage returns and NUL bytes fail here, so a clean text fits on one line
        // of the file.
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            return false;
        }
    }
    return hmiutf8::isValid(text.constData(), static_cast<size_t>(text.size()));
}

// Accepts the names that addLine() would read back unchanged: it ends a header at the first ']'
// and trims the name. An empty name is accepted and stands for the entries above the first header.
bool isValidSectionName(const QByteArray& name)
{
    return isCleanText(name) && !name.contains('[') && !name.contains(']') && trimmedBlanks(name) == name;
}

// Rules out names that would read back as something else: '=' would split the key early, outer
// blanks would be trimmed, and a leading '[', '#' or ';' would turn the entry into a header or a
// comment.
bool isValidKeyName(const QByteArray& name)
{
    if (name.isEmpty() || !isCleanText(name) || name.contains('=') || trimmedBlanks(name) != name) {
        return false;
    }
    const char first = name.at(0);
    return first != '[' && first != '#' && first != ';';
}

namespace {

// A rebuilt entry longer than a reader accepts would be dropped by the next
// open: such an entry loses its spacing and becomes "key=value".
void fitLine(Line& line)
{
    // The sum is the length of the line that serialize() writes, measured against the same limit
    // that addLine() applies.
    if (line.head.size() + line.rawValue.size() + line.tail.size() > kMaxLineBytes) {
        line.head = line.key + '=';
        line.tail.clear();
    }
}

} // namespace

Document Document::fromBytes(const QByteArray& content, bool bounded)
{
    Document doc;
    // QBuffer needs a pointer to a non-const array; implicit sharing keeps this copy cheap.
    QByteArray copy = content;
    QBuffer buffer(&copy);
    if (buffer.open(QIODevice::ReadOnly)) {
        doc.parse(buffer, bounded);
    }
    return doc;
}

// Starts from an empty document, so Missing and Unreadable leave no entries of an earlier load
// behind.
Document::LoadResult Document::load(const QString& path)
{
    *this = Document();
    QFile file(path);
    if (!file.exists()) {
        return LoadResult::Missing;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return LoadResult::Unreadable;
    }
    return load(file);
}

Document::LoadResult Document::load(QIODevice& device)
{
    *this = Document();
    parse(device, true);
    // parse() ends its loop in the same way at the end of the data and on a read error; for file
    // devices error() tells the two apart.
    const QFileDevice* file = qobject_cast<const QFileDevice*>(&device);
    if ((file && file->error() != QFileDevice::NoError) || m_truncated) {
        // The reset clears the flag too, so it is carried over: truncated() can then tell a file
        // that was too large from a failed read.
        const bool truncated = m_truncated;
        *this = Document();
        m_truncated = truncated;
        return LoadResult::Unreadable;
    }
    return LoadResult::Loaded;
}

void Document::parse(QIODevice& device, bool bounded)
{
    // Collects one line across chunk borders. This and the flags below live outside the read loop
    // because a line, or a CR LF pair, may be split between two reads.
    QByteArray line;
    bool overlong = false;
    bool afterCr = false; // the last line ended in CR: an LF right after it belongs to it
    bool first = true;
    qint64 total = 0;
    static constexpr qint64 kChunk = 64 * 1024;
    QByteArray chunk(static_cast<int>(kChunk), Qt::Uninitialized);
    for (;;) {
        const qint64 got = device.read(chunk.data(), kChunk);
        if (got <= 0) {
            break;
        }
        const char* p = chunk.constData();
        const char* end = p + got;
        if (first) {
            first = false;
            // A UTF-8 byte order mark is not part of the first line.
            if (got >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
                p += 3;
            }
        }
        while (p < end) {
            if (afterCr) {
                afterCr = false;
                if (*p == '\n') {
                    ++p;
                    continue;
                }
            }
            // A line ends in LF, CR LF or a lone CR.
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            // Searches just the bytes before the LF, so the earlier line end wins: "a\rb\n" gives
            // the lines "a" and "b".
            const char* cr =
                static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>((eol ? eol : end) - p)));
            if (cr) {
                eol = cr;
            }
            const qint64 seg = (eol ? eol : end) - p;
            if (!overlong) {
                // Checked before appending, so the buffer does not grow past kMaxLineBytes. Once
                // over the limit, the rest of the line is skipped up to its end and the memory is
                // released.
                if (line.size() + seg > kMaxLineBytes) {
                    overlong = true;
                    line.clear();
                    line.squeeze();
                } else {
                    line.append(p, static_cast<int>(seg));
                }
            }
            if (!eol) {
                break;
            }
            afterCr = *eol == '\r';
            // With empty lines, 65536 of them add up to exactly 4194304, which is still within the
            // limit; one more stops a bounded parse.
            total += line.size() + 64; // the per-line cost bounds the number of lines too
            addLine(line, overlong);
            line.clear();
            overlong = false;
            p = eol + 1;
            if (bounded && total > kMaxDocumentBytes) {
                m_truncated = true;
                // What was read up to here stays searchable for callers of fromBytes(); load()
                // throws it away.
                rebuildIndex();
                return;
            }
        }
    }
    // Takes a last line without a line end. Text that ends in a line end adds no extra empty line.
    if (!line.isEmpty() || overlong) {
        addLine(line, overlong);
    }
    rebuildIndex();
}

// Sorts one line by its first non-blank character. It reads and updates m_currentSection and
// m_currentValid, so lines must be passed in file order.
void Document::addLine(QByteArray raw, bool overlong)
{
    Line line;
    // Just the kind is kept for such a line; its bytes are not stored.
    if (overlong || raw.contains('\0') || raw.size() > kMaxLineBytes) {
        line.kind = Line::Dropped;
        ++m_dropped;
        m_lines.push_back(std::move(line));
        return;
    }
    line.raw = raw;
    int start = 0;
    while (start < raw.size() && isBlank(raw.at(start))) {
        ++start;
    }
    if (start == raw.size() || raw.at(start) == '#' || raw.at(start) == ';') {
        line.kind = isCleanText(raw) ? Line::Other : Line::Dropped;
    } else if (raw.at(start) == '[') {
        // The first ']' ends the name. Text after it stays in raw and is written back as long as
        // the whole line is clean.
        const int close = raw.indexOf(']', start + 1);
        const QByteArray name =
            close > 0 ? trimmedBlanks(raw.mid(start + 1, close - start - 1)) : QByteArray();
        if (close > 0 && isCleanText(name)) {
            line.kind = Line::Section;
            line.section = name;
            // The name is usable but other bytes of the line are not, so the header is written
            // back as the bare "[name]".
            line.rebuild = !isCleanText(raw);
            m_currentSection = name;
            m_currentValid = true;
        } else {
            line.kind = Line::BadSection;
            // Entries below are dropped until a good header follows, so that they do not end up in
            // the section before.
            m_currentValid = false;
        }
    } else {
        // The first '=' splits the line, so a value may contain further ones. A line that starts
        // with '=' has an empty key and is dropped.
        const int eq = raw.indexOf('=', start);
        const QByteArray key = eq > 0 ? trimmedBlanks(raw.mid(start, eq - start)) : QByteArray();
        if (eq < 0 || !m_currentValid || key.isEmpty() || !isCleanText(key)) {
            line.kind = Line::Dropped;
        } else {
            // Splits the line so that head, rawValue and tail join up to raw again. For "  a = 1 "
            // eq is 4, valueStart 6 and valueEnd 7: head is "  a = ", rawValue "1" and tail " ".
            // When the value is blank, head takes all the spacing and tail stays empty.
            int valueStart = eq + 1;
            while (valueStart < raw.size() && isBlank(raw.at(valueStart))) {
                ++valueStart;
            }
            int valueEnd = raw.size();
            while (valueEnd > valueStart && isBlank(raw.at(valueEnd - 1))) {
                --valueEnd;
            }
            line.kind = Line::Key;
            line.section = m_currentSection;
            line.key = key;
            line.head = raw.left(valueStart);
            line.rawValue = raw.mid(valueStart, valueEnd - valueStart);
            line.tail = raw.mid(valueEnd);
            // Unescaped after the trimming, so a space written as \s at either end survives.
            line.value = unescapeValue(line.rawValue);
            line.rebuild = !isCleanText(line.rawValue);
            if (line.rebuild) {
                // Escaped, a value of many control bytes can grow past what a
                // reader accepts: such a line is written back as it was read.
                const QByteArray escaped = escapeValue(line.value);
                if (line.head.size() + escaped.size() + line.tail.size() <= kMaxLineBytes) {
                    line.rawValue = escaped;
                } else {
                    line.rebuild = false;
                }
            }
        }
    }
    // Lines that returned early above were counted there.
    if (line.kind == Line::Dropped || line.kind == Line::BadSection) {
        ++m_dropped;
    }
    m_lines.push_back(std::move(line));
}

// The NUL keeps pairs such as "ab" + "c" and "a" + "bc" apart. Parsed names cannot contain one,
// because addLine() drops lines with NUL bytes.
QByteArray Document::indexKey(const QByteArray& section, const QByteArray& key)
{
    QByteArray k;
    k.reserve(section.size() + key.size() + 1);
    k.append(section);
    k.append('\0');
    k.append(key);
    return k;
}

// Recomputes both the index and the shadowed flags. Sections are compared by name, so a key
// repeated in a second block of the same section is shadowed as well.
void Document::rebuildIndex()
{
    m_index.clear();
    m_index.reserve(static_cast<int>(m_lines.size()));
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        Line& line = m_lines[static_cast<size_t>(i)];
        if (line.kind == Line::Key) {
            const QByteArray k = indexKey(line.section, line.key);
            line.shadowed = m_index.contains(k);
            if (!line.shadowed) {
                m_index.insert(k, i);
            }
        }
    }
}

// The result points into m_lines: do not keep it across a load, a setValue() or a compact().
const Line* Document::find(const QByteArray& section, const QByteArray& key) const
{
    const auto it = m_index.constFind(indexKey(section, key));
    return it == m_index.constEnd() ? nullptr : &m_lines[static_cast<size_t>(it.value())];
}

const Line* Document::firstKeyOfSection(const QByteArray& section) const
{
    for (const Line& line : m_lines) {
        if (line.kind == Line::Key && line.section == section) {
            return &line;
        }
    }
    return nullptr;
}

// Does not check the names, so section and key should have passed isValidSectionName() and
// isValidKeyName().
bool Document::setValue(const QByteArray& section, const QByteArray& key, const QByteArray& value,
                        const Document* layout)
{
    const auto it = m_index.constFind(indexKey(section, key));
    if (it != m_index.constEnd()) {
        Line& line = m_lines[static_cast<size_t>(it.value())];
        // Compares unescaped values: if the file has \x41 and the new value is "A", nothing
        // changes and the line keeps its spelling.
        if (line.value == value) {
            return false;
        }
        line.value = value;
        line.rawValue = escapeValue(value);
        // raw still holds the old text; this flag makes serialize() use the parts instead.
        line.rebuild = true;
        fitLine(line);
        return true;
    }

    Line entry;
    entry.kind = Line::Key;
    entry.section = section;
    entry.key = key;
    entry.value = value;
    entry.rawValue = escapeValue(value);
    entry.rebuild = true;
    const Line* model = layout ? layout->find(section, key) : nullptr;
    if (model) {
        entry.head = model->head;
        entry.tail = model->tail;
    } else {
        // The default content's convention first, then the file's own.
        const Line* sibling = layout ? layout->firstKeyOfSection(section) : nullptr;
        if (!sibling) {
            sibling = firstKeyOfSection(section);
        }
        QByteArray separator = "=";
        if (sibling) {
            // Takes the spacing around '=' from the sibling, without its indent. With the head "
            // a = " the trimmed text is "a =", the separator becomes " =" and then " = ", so a new
            // key b gets "b = ". Of several blanks after '=' just the last is copied.
            const QByteArray head = trimmedBlanks(sibling->head);
            if (head.startsWith(sibling->key)) {
                separator = head.mid(sibling->key.size());
                if (sibling->head.endsWith(' ') || sibling->head.endsWith('\t')) {
                    separator.append(sibling->head.right(1));
                }
            }
        }
        entry.head = key + separator;
    }
    fitLine(entry);

    // After the last entry of the section's first block, or a new section at
    // the end (entries outside any section go to the top).
    int insertAt = -1;
    bool inBlock = section.isEmpty();
    bool seenBlock = false;
    if (section.isEmpty()) {
        insertAt = 0;
    }
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        const Line& line = m_lines[static_cast<size_t>(i)];
        // A damaged header ends the block too, as entries placed below it would not belong to the
        // section.
        if (line.kind == Line::Section || line.kind == Line::BadSection) {
            if (inBlock) {
                break;
            }
            if (!seenBlock && line.kind == Line::Section && line.section == section) {
                inBlock = true;
                seenBlock = true;
                insertAt = i + 1;
            }
            continue;
        }
        if (inBlock && line.kind == Line::Key) {
            insertAt = i + 1;
        }
    }
    // Reached when a named section has no good header yet. The new header has raw filled in, so it
    // needs no rebuild flag.
    if (insertAt < 0) {
        Line header;
        header.kind = Line::Section;
        header.section = section;
        header.raw = "[" + section + "]";
        m_lines.push_back(std::move(header));
        insertAt = static_cast<int>(m_lines.size());
    }
    m_lines.insert(m_lines.begin() + insertAt, std::move(entry));
    // The insertion shifted the lines behind it, so their indexed positions are out of date.
    rebuildIndex();
    return true;
}

// Meant to follow a write of serialize(): from then on the lines match that text, and the dropped
// count and the truncated flag no longer describe the old content.
void Document::compact()
{
    std::vector<Line> kept;
    kept.reserve(m_lines.size());
    bool moved = false;
    int dropped = 0;
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        Line& line = m_lines[static_cast<size_t>(i)];
        if (line.kind == Line::Dropped || line.kind == Line::BadSection ||
            (line.kind == Line::Key && line.shadowed)) {
            moved = true; // not written: a parse of the file will not see it
            continue;
        }
        if (line.rebuild) {
            // Read back in its section, as a parse of the written line would.
            Document scratch;
            // addLine() assigns an entry to the current section, and a lone scratch line has no
            // header above it to set that.
            scratch.m_currentSection = line.section;
            QByteArray text;
            if (line.kind == Line::Key) {
                text = line.head + line.rawValue + line.tail;
            } else {
                text = "[" + line.section + "]";
            }
            scratch.addLine(text, false);
            Line& reread = scratch.m_lines.back();
            // A line that changes its kind must leave or enter the index, so this forces a rebuild
            // as well.
            moved |= reread.kind != line.kind;
            dropped += scratch.m_dropped;
            line = std::move(reread);
        }
        kept.push_back(std::move(line));
    }
    m_lines = std::move(kept);
    m_dropped = dropped;
    m_truncated = false;
    // If no line was removed or changed kind, positions and keys are the same and the index still
    // holds.
    if (moved) {
        rebuildIndex();
    }
}

// Ends each written line with LF, including the last one, even if the source text had none there.
QByteArray Document::serialize() const
{
    int size = 0;
    for (const Line& line : m_lines) {
        // An estimate for the reservation; the array grows if the text turns out longer.
        size += line.raw.size() + line.head.size() + line.rawValue.size() + line.tail.size() + 3;
    }
    QByteArray out;
    out.reserve(size);
    for (const Line& line : m_lines) {
        switch (line.kind) {
        case Line::Dropped:
        case Line::BadSection:
            // Continues the outer loop, which also skips the line feed below, so a dropped line
            // leaves no blank line behind.
            continue;
        case Line::Key:
            if (line.shadowed) {
                continue; // a later duplicate
            }
            if (line.rebuild) {
                out.append(line.head);
                out.append(line.rawValue);
                out.append(line.tail);
            } else {
                out.append(line.raw);
            }
            break;
        case Line::Section:
            if (line.rebuild) {
                out.append("[" + line.section + "]");
            } else {
                out.append(line.raw);
            }
            break;
        case Line::Other:
            out.append(line.raw);
            break;
        }
        out.append('\n');
    }
    // A reader takes a byte order mark at the start for the file's own: a
    // first line that opens with one (the lines before it were damage, not
    // written back) gets one more, so it is read back whole.
    if (out.startsWith("\xEF\xBB\xBF")) {
        out.prepend("\xEF\xBB\xBF");
    }
    return out;
}

} // namespace hmiini

// libFuzzer target of the host's configuration accessor (CHmiBackUp).
//
// The input is any bytes as one of the plug-in's three configuration files,
// then a list of writes. Each run:
//   1. opens the file with the plug-in's default content and reads every key
//      the default content or the file names, with a large buffer and with
//      small ones;
//   2. writes fuzzer-chosen values (integers and texts, known and chosen key
//      names), reads each back on the same handle, releases;
//   3. reopens: every written value reads back exactly, every other key reads
//      as before, a rewritten file parses without damaged lines, and every
//      key reads as a fresh parse of the file gives it (the accessor keeps
//      the document it wrote instead of parsing the file again); the same
//      writes on a document, compacted, must equal the parse of its bytes;
//   4. writes the same values again: the file must not change.
// Any broken promise aborts, so the fuzzer reports it like a crash.
//
// Input layout: byte 0 selects the file (bits 0-1, modulo 3) and whether it is
// missing (bit 2); bytes 1-2 (little endian) are the length of the file
// content that follows; the rest are write operations (see applyWrites).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "FuzzInput.h"
#include "IniDocument.h"
#include "SettingStore.h"
#include "Utf8.h"
#include "hmi/HmiBackUp.h"
#include "hmi/HostLog.h"

namespace {

const char* const kFiles[3] = {"hmi_setting.conf", "hmi_mini_get_data.conf", "carlink.cfg"};

// Keys the plug-in reads or writes that its default content does not hold.
const char* const kExtraSetupKeys[] = {"m_aPSsid", "m_BTAutoSwitchState", "m_assistance", "iCurrFCWStatus"};

constexpr size_t kBigBuffer = 2 * hmiini::kMaxLineBytes;
constexpr size_t kSmallBuffers[] = {1, 2, 5, 100};
constexpr int kMaxWrites = 24;
constexpr size_t kMaxCandidates = 256;

[[noreturn]] void fail(const char* what, const QByteArray& section, const QByteArray& key)
{
    std::fprintf(stderr, "fuzz_ini: %s [%s] %s\n", what, section.toHex().constData(),
                 key.toHex().constData());
    std::abort();
}

#define CHECK(cond, what, section, key)                                                                      \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            fail(what, section, key);                                                                        \
        }                                                                                                    \
    } while (0)

using fuzzinput::Reader;

using Name = std::pair<QByteArray, QByteArray>; // section, key

struct Reading
{
    int rc = -1;
    QByteArray value; // up to the first zero byte
    int intRc = -1;
    int intValue = 0;
    bool operator==(const Reading& o) const
    {
        return rc == o.rc && value == o.value && intRc == o.intRc && (intRc != 0 || intValue == o.intValue);
    }
};

// Errors the accessor logs, captured instead of written to standard error.
std::mutex g_logMutex;
std::vector<QString> g_errors;

std::vector<QString> takeErrors()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::vector<QString> out;
    out.swap(g_errors);
    return out;
}

QString g_dir;

QByteArray trimmed(const QByteArray& s)
{
    int b = 0;
    int e = s.size();
    while (b < e && (s.at(b) == ' ' || s.at(b) == '\t')) {
        ++b;
    }
    while (e > b && (s.at(e - 1) == ' ' || s.at(e - 1) == '\t')) {
        --e;
    }
    return s.mid(b, e - b);
}

// Every section/key pair a text names, found with a loose line scan (a
// superset of what the accessor accepts is fine: missing keys read alike).
void collectNames(const QByteArray& text, std::set<Name>* names)
{
    QByteArray section;
    for (const QByteArray& rawLine : text.split('\n')) {
        if (names->size() >= kMaxCandidates) {
            return;
        }
        QByteArray line = rawLine;
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        line = trimmed(line);
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';')) {
            continue;
        }
        if (line.startsWith('[')) {
            const int close = line.indexOf(']');
            section = close > 0 ? trimmed(line.mid(1, close - 1)) : QByteArray();
            continue;
        }
        const int eq = line.indexOf('=');
        if (eq > 0) {
            const QByteArray key = trimmed(line.left(eq));
            if (!key.contains('\0') && !section.contains('\0')) {
                names->insert({section, key});
            }
        }
    }
}

Reading readKey(_io_conf_inst_t* inst, const Name& name, bool smallBuffers = false)
{
    const QByteArray& s = name.first;
    const QByteArray& k = name.second;
    Reading r;
    static std::vector<char> big(kBigBuffer);
    big[0] = '\x5a';
    big[1] = '\x5a';
    r.rc = CHmiBackUp::getStringValue(inst, s.constData(), k.constData(), big.data(), big.size());
    if (r.rc == 0) {
        CHECK(std::memchr(big.data(), 0, big.size()) != nullptr, "unterminated text", s, k);
        r.value = QByteArray(big.data());
    } else {
        CHECK(big[0] == '\x5a' && big[1] == '\x5a', "failed read changed the output", s, k);
    }

    // Small buffers (fixed sizes, and just too small and just large enough
    // for the value): exact size, so an overrun is an ASan report.
    std::vector<size_t> sizes;
    if (smallBuffers) {
        sizes.assign(std::begin(kSmallBuffers), std::end(kSmallBuffers));
        sizes.push_back(size_t(r.value.size()));
        sizes.push_back(size_t(r.value.size()) + 1);
    }
    for (const size_t size : sizes) {
        if (size == 0) {
            continue;
        }
        std::vector<char> out(size, '\x5a');
        const int rc = CHmiBackUp::getStringValue(inst, s.constData(), k.constData(), out.data(), size);
        CHECK(rc == r.rc, "result depends on the buffer size", s, k);
        if (rc != 0) {
            for (const char c : out) {
                CHECK(c == '\x5a', "failed read changed the output", s, k);
            }
            continue;
        }
        const void* zero = std::memchr(out.data(), 0, size);
        CHECK(zero != nullptr, "small buffer not terminated", s, k);
        const size_t len = size_t(static_cast<const char*>(zero) - out.data());
        CHECK(len <= size_t(r.value.size()) && std::memcmp(out.data(), r.value.constData(), len) == 0,
              "small read is not a prefix", s, k);
        if (size_t(r.value.size()) <= size - 1) {
            CHECK(len == size_t(r.value.size()), "short value cut", s, k);
        } else {
            // At most one character (up to 4 bytes) that did not fit is left out.
            CHECK(len + 4 > size - 1, "long value cut too early", s, k);
        }
    }

    int value = INT_MIN + 17;
    r.intRc = CHmiBackUp::getIntegerValue(inst, s.constData(), k.constData(), &value);
    if (r.intRc == 0) {
        CHECK(r.rc == 0, "integer without a text", s, k);
        r.intValue = value;
    } else {
        CHECK(value == INT_MIN + 17, "failed integer read changed the output", s, k);
    }
    return r;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return f.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Written
{
    QByteArray value;
    bool isInt = false;
    int number = 0;
};

// Write operations, until the input ends or kMaxWrites:
//   op byte: bit 0 = integer (else text); bit 1 = chosen names (else a known
//   key); bit 2 = long text (repeated); bits 3-7 unused.
//   known key: one byte, index into the candidates.
//   chosen names: section length byte (0..15 bytes, or bit 7 set: the
//   section of a candidate), the section, key length byte (0..31), the key.
//   integer: 4 bytes little endian. text: length byte, the bytes (cut at a
//   zero byte as a C caller would), with bit 2 a repeat byte.
void applyWrites(Reader& in, _io_conf_inst_t* inst, const std::vector<Name>& candidates,
                 std::map<Name, Written>* written)
{
    for (int n = 0; n < kMaxWrites && !in.atEnd(); ++n) {
        const uint8_t op = in.byte();
        Name name;
        if (op & 2) {
            const uint8_t sl = in.byte();
            if ((sl & 0x80) && !candidates.empty()) {
                name.first = candidates[sl % candidates.size()].first;
            } else {
                name.first = in.bytes(sl & 0x0F);
            }
            name.second = in.bytes(in.byte() & 0x1F);
        } else if (!candidates.empty()) {
            name = candidates[in.byte() % candidates.size()];
        } else {
            continue;
        }
        const int zs = name.first.indexOf('\0');
        if (zs >= 0) {
            name.first.truncate(zs);
        }
        const int zk = name.second.indexOf('\0');
        if (zk >= 0) {
            name.second.truncate(zk);
        }

        Written w;
        int rc;
        if (op & 1) {
            w.isInt = true;
            w.number = int(in.u32());
            w.value = QByteArray::number(w.number);
            rc = CHmiBackUp::setIntegerValue(inst, name.first.constData(), name.second.constData(), w.number);
        } else {
            w.value = in.bytes(in.byte());
            const int z = w.value.indexOf('\0');
            if (z >= 0) {
                w.value.truncate(z);
            }
            if ((op & 4) && !w.value.isEmpty()) {
                const int times = 1 + (int(in.byte()) * 320) / w.value.size();
                w.value = w.value.repeated(times);
            }
            rc = CHmiBackUp::setStringValue(inst, name.first.constData(), name.second.constData(),
                                            w.value.constData());
        }

        const bool validNames = hmiini::isValidSectionName(name.first) && hmiini::isValidKeyName(name.second);
        const bool fits =
            hmiini::escapeValue(w.value).size() + name.second.size() + 16 <= hmiini::kMaxLineBytes;
        if (!validNames) {
            CHECK(rc != 0, "write with an invalid name accepted", name.first, name.second);
            continue;
        }
        CHECK(rc == 0 || !fits, "valid write refused", name.first, name.second);
        if (rc != 0) {
            continue;
        }
        (*written)[name] = w;
        // The handle answers its own writes at once.
        const Reading back = readKey(inst, name);
        CHECK(back.rc == 0 && back.value == w.value, "write not visible on the handle", name.first,
              name.second);
        CHECK(!w.isInt || (back.intRc == 0 && back.intValue == w.number), "integer write not visible",
              name.first, name.second);
    }
}

bool sameLine(const hmiini::Line* a, const hmiini::Line* b)
{
    if (!a || !b) {
        return a == b;
    }
    return a->kind == b->kind && a->raw == b->raw && a->section == b->section && a->key == b->key &&
           a->head == b->head && a->rawValue == b->rawValue && a->tail == b->tail && a->value == b->value &&
           a->rebuild == b->rebuild;
}

// A write keeps the document it wrote as the parse of the written bytes: a
// compacted document must be what parsing its serialization gives, and stay
// so under further writes.
void checkCompact(const QByteArray& content, bool missing, const hmiini::Document& defaults,
                  const std::map<Name, Written>& written, const std::vector<Name>& candidates)
{
    hmiini::Document doc = missing ? defaults : hmiini::Document::fromBytes(content, true);
    for (const auto& w : written) {
        doc.setValue(w.first.first, w.first.second, w.second.value, &defaults);
    }
    const QByteArray bytes = doc.serialize();
    if (bytes.size() > 256 * 1024) {
        return; // larger files are not kept
    }
    hmiini::Document parsed = hmiini::Document::fromBytes(bytes, true);
    doc.compact();
    CHECK(doc.serialize() == parsed.serialize(), "compacted document writes other bytes", QByteArray(),
          QByteArray());
    CHECK(doc.droppedLines() == parsed.droppedLines(), "compacted document counts other damage", QByteArray(),
          QByteArray());
    for (const Name& name : candidates) {
        CHECK(sameLine(doc.find(name.first, name.second), parsed.find(name.first, name.second)),
              "compacted line differs from its parse", name.first, name.second);
    }
    for (const auto& w : written) {
        CHECK(sameLine(doc.find(w.first.first, w.first.second), parsed.find(w.first.first, w.first.second)),
              "compacted line differs from its parse", w.first.first, w.first.second);
        doc.setValue(w.first.first, w.first.second, w.second.value + "+", &defaults);
        parsed.setValue(w.first.first, w.first.second, w.second.value + "+", &defaults);
    }
    CHECK(doc.serialize() == parsed.serialize(), "compacted document lays out later writes otherwise",
          QByteArray(), QByteArray());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/fuzz_ini-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_ini-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "fuzz_ini: no temporary directory\n");
        std::abort();
    }
    g_dir = dir.path();
    CHmiBackUp::setConfigDirectory(g_dir);
    hmilog::setStderrEnabled(false);
    hmilog::setCaptureHook([](const hmilog::Line& line) {
        if (line.kind == hmilog::Line::Error) {
            std::lock_guard<std::mutex> lock(g_logMutex);
            if (g_errors.size() < 1024) {
                g_errors.push_back(line.text);
            }
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    const uint8_t head = in.byte();
    const char* fileName = kFiles[(head & 3) % 3];
    const bool missing = head & 4;
    const size_t contentSize = size_t(in.byte()) | (size_t(in.byte()) << 8);
    const QByteArray content = in.bytes(contentSize);
    const char* defaults = settingstore::defaultContent(fileName);
    if (!defaults) {
        std::abort();
    }

    const QString path = g_dir + QLatin1Char('/') + QString::fromLatin1(fileName);
    if (missing) {
        QFile::remove(path);
    } else if (!writeFile(path, content)) {
        std::abort();
    }

    std::set<Name> nameSet;
    collectNames(QByteArray(defaults), &nameSet);
    if (std::strcmp(fileName, settingstore::kSettingFile) == 0) {
        for (const char* key : kExtraSetupKeys) {
            nameSet.insert({settingstore::kSetup, key});
        }
    }
    if (!missing) {
        collectNames(content, &nameSet);
    }
    const std::vector<Name> candidates(nameSet.begin(), nameSet.end());

    // 1. Reads.
    takeErrors();
    _io_conf_inst_t* inst = nullptr;
    if (CHmiBackUp::openConfigFile(&inst, fileName, defaults) != 0 || !inst) {
        std::abort();
    }
    std::map<Name, Reading> before;
    for (const Name& name : candidates) {
        before[name] = readKey(inst, name, true);
    }

    // 2. Writes, release.
    std::map<Name, Written> written;
    applyWrites(in, inst, candidates, &written);
    if (CHmiBackUp::ConfigFileRelease(inst) != 0) {
        fail("release failed", QByteArray(), QByteArray());
    }
    inst = nullptr;
    const QByteArray afterWrite = readFile(path);
    const bool rewritten = missing ? QFile::exists(path) : afterWrite != content;
    const hmiini::Document defaultsDoc = hmiini::Document::fromBytes(QByteArray(defaults));
    checkCompact(content, missing, defaultsDoc, written, candidates);
    // The reopened handle reads what a fresh parse of the file gives.
    const hmiini::Document fresh = rewritten ? hmiini::Document::fromBytes(afterWrite, true)
                                             : hmiini::Document::fromBytes(content, true);
    if (rewritten) {
        CHECK(fresh.droppedLines() == 0, "rewritten file is damaged", QByteArray(), QByteArray());
    }

    // 3. Reopen: written values exactly, everything else as before.
    takeErrors();
    if (CHmiBackUp::openConfigFile(&inst, fileName, defaults) != 0) {
        std::abort();
    }
    if (rewritten) {
        for (const QString& e : takeErrors()) {
            std::fprintf(stderr, "fuzz_ini: rewritten file reports: %s\n", qPrintable(e));
            fail("rewritten file is damaged", QByteArray(), QByteArray());
        }
    }
    for (const auto& w : written) {
        const Reading r = readKey(inst, w.first);
        CHECK(r.rc == 0 && r.value == w.second.value, "written value lost", w.first.first, w.first.second);
        CHECK(!w.second.isInt || (r.intRc == 0 && r.intValue == w.second.number), "written integer lost",
              w.first.first, w.first.second);
    }
    for (const auto& b : before) {
        if (written.count(b.first)) {
            continue;
        }
        CHECK(readKey(inst, b.first) == b.second, "unwritten key changed", b.first.first, b.first.second);
    }
    if (rewritten || !missing) {
        std::set<Name> probes(candidates.begin(), candidates.end());
        for (const auto& w : written) {
            probes.insert(w.first);
        }
        for (const Name& name : probes) {
            const hmiini::Line* line = fresh.find(name.first, name.second);
            if (!line) {
                line = defaultsDoc.find(name.first, name.second);
            }
            const Reading r = readKey(inst, name);
            CHECK((r.rc == 0) == (line != nullptr), "reopened handle and a fresh parse disagree", name.first,
                  name.second);
            CHECK(!line || r.value == QByteArray(line->value.constData()),
                  "reopened handle and a fresh parse read other values", name.first, name.second);
        }
    }
    CHmiBackUp::ConfigFileRelease(inst);
    inst = nullptr;

    // 4. The same values again: nothing to write.
    if (CHmiBackUp::openConfigFile(&inst, fileName, defaults) != 0) {
        std::abort();
    }
    for (const auto& w : written) {
        if (CHmiBackUp::setStringValue(inst, w.first.first.constData(), w.first.second.constData(),
                                       w.second.value.constData()) != 0) {
            fail("rewrite refused", w.first.first, w.first.second);
        }
    }
    CHmiBackUp::ConfigFileRelease(inst);
    if (readFile(path) != afterWrite || QFile::exists(path) != (rewritten || !missing)) {
        fail("writing unchanged values changed the file", QByteArray(), QByteArray());
    }
    return 0;
}

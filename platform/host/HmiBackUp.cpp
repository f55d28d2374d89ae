// Configuration accessor of the HMI host.
//
// A handle holds the parsed file and the parsed default content; reads look in
// the file first, then in the default content. Sets update the handle and are
// remembered; ConfigFileRelease() re-reads the file under the write lock,
// applies the remembered values to it and writes it only when that changes
// something, so releases of several handles on the same file never lose each
// other's values. A write goes to a temporary file in the same directory,
// which is synced and renamed over the file; the directory is synced after
// the rename. Leftovers of writes cut short are removed by the next write.
//
// Every open and every release still reads the file. What is kept is only the
// parse: the same bytes always give the same document, so a file whose bytes
// are those of its last parse, and a default content after its first use,
// are copied from the parse kept instead of parsed again. A write keeps the
// document it wrote as the parse of the bytes it wrote.
#include "hmi/HmiBackUp.h"

#include "IniDocument.h"
#include "Utf8.h"
#include "hmi/HmiLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

struct _io_conf_inst_t
{
    QString fileName;
    QString path;
    std::shared_ptr<const hmiini::Document> defaults; // shared by the handles of one content
    hmiini::Document file;
    bool readOnly = false; // the file exists but could not be read: never overwrite it
    struct Change
    {
        QByteArray section;
        QByteArray key;
        QByteArray value;
    };
    std::vector<Change> changes;
};

namespace {

std::mutex& stateMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Guards the re-read, apply and write of a release.
std::mutex& writeMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString& configuredDirectory()
{
    static QString dir;
    return dir;
}

std::unordered_set<const _io_conf_inst_t*>& liveHandles()
{
    static std::unordered_set<const _io_conf_inst_t*> handles;
    return handles;
}

// A handle that was released (or never opened) is refused instead of used.
bool isLive(const _io_conf_inst_t* inst)
{
    if (!inst) {
        return false;
    }
    std::lock_guard<std::mutex> lock(stateMutex());
    return liveHandles().count(inst) != 0;
}

const char* orNull(const char* text)
{
    return text ? text : "(null)";
}

bool isPlainFileName(const char* name)
{
    if (!name || !*name) {
        return false;
    }
    const QByteArray n(name);
    return !n.contains('/') && !n.contains('\\') && !n.contains("..") && n != "." && hmiini::isCleanText(n);
}

bool checkNames(const char* function, const char* section, const char* key)
{
    if (!section || !key) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, section = %s, key = %s\n", function, orNull(section),
                            orNull(key));
        return false;
    }
    if (!hmiini::isValidSectionName(section) || !hmiini::isValidKeyName(key)) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, invalid section or key name\n", function);
        return false;
    }
    return true;
}

const hmiini::Line* lookup(const _io_conf_inst_t* inst, const char* section, const char* key)
{
    const QByteArray s(section);
    const QByteArray k(key);
    const hmiini::Line* line = inst->file.find(s, k);
    return line ? line : inst->defaults->find(s, k);
}

bool ensureDirectory(const QString& dir)
{
    if (dir.isEmpty()) {
        return false;
    }
    // Almost always there already: one stat, and the slow way only when not.
    struct stat st;
    if (::stat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return true;
    }
    return QDir().mkpath(dir);
}

bool syncDirectory(const QString& dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The temporary files of a write are named ".<file>.part-XXXXXX": hidden, and
// of the accessor's own making, so the leftovers of a write cut short by a
// power loss can be told apart from anything else in the directory. Every
// write of a file first removes the leftovers of earlier writes of it (the
// host writes its files from one process, one write at a time).
QString partPrefix(const QString& path)
{
    const QFileInfo info(path);
    return QStringLiteral(".") + info.fileName() + QStringLiteral(".part-");
}

void removeLeftovers(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray dirName = QFile::encodeName(info.absolutePath());
    const QByteArray prefix = QFile::encodeName(partPrefix(path));
    DIR* dir = ::opendir(dirName.constData());
    if (!dir) {
        return;
    }
    std::vector<QByteArray> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        const size_t length = std::strlen(entry->d_name);
        // The six characters of the template follow the prefix.
        if (length == size_t(prefix.size()) + 6 &&
            std::memcmp(entry->d_name, prefix.constData(), size_t(prefix.size())) == 0) {
            leftovers.emplace_back(entry->d_name);
        }
    }
    const int fd = ::dirfd(dir);
    for (const QByteArray& name : leftovers) {
        struct stat st;
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            ::unlinkat(fd, name.constData(), 0);
        }
    }
    ::closedir(dir);
}

bool writeAtomically(const QString& path, const QByteArray& content)
{
    removeLeftovers(path);
    const QFileInfo info(path);
    QTemporaryFile out(info.absolutePath() + QLatin1Char('/') + partPrefix(path) + QStringLiteral("XXXXXX"));
    if (!out.open()) {
        return false;
    }
    if (out.write(content) != content.size() || !out.flush() || ::fsync(out.handle()) != 0) {
        return false; // the temporary file is removed with `out`
    }
    const QByteArray from = QFile::encodeName(out.fileName());
    const QByteArray to = QFile::encodeName(info.absoluteFilePath());
    if (::rename(from.constData(), to.constData()) != 0) {
        return false;
    }
    out.setAutoRemove(false); // it is the file now
    // The rename is durable only once the directory entry is on storage.
    return syncDirectory(info.absolutePath());
}

// ---- Parses kept by content ----------------------------------------------------

// Larger files are read and parsed the plain way, every time.
constexpr qint64 kKeptFileBytes = 256 * 1024;
constexpr size_t kKeptDefaults = 16;
constexpr int kKeptFiles = 64;

struct KeptParse
{
    QByteArray bytes;
    std::shared_ptr<const hmiini::Document> document;
};

struct ParseStore
{
    std::mutex mutex;
    QHash<QString, KeptParse> files; // by path
    std::vector<KeptParse> defaults; // by content
};

ParseStore& parseStore()
{
    static ParseStore* store = new ParseStore; // used until the process ends
    return *store;
}

std::shared_ptr<const hmiini::Document> parsedDefaults(const char* content)
{
    const QByteArray bytes(content ? content : "");
    ParseStore& store = parseStore();
    {
        std::lock_guard<std::mutex> lock(store.mutex);
        for (const KeptParse& kept : store.defaults) {
            if (kept.bytes == bytes) {
                return kept.document;
            }
        }
    }
    auto document = std::make_shared<const hmiini::Document>(hmiini::Document::fromBytes(bytes));
    std::lock_guard<std::mutex> lock(store.mutex);
    if (store.defaults.size() < kKeptDefaults) {
        store.defaults.push_back({bytes, document});
    }
    return document;
}

void keepParse(const QString& path, const QByteArray& bytes, std::shared_ptr<const hmiini::Document> document)
{
    ParseStore& store = parseStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    if (store.files.size() >= kKeptFiles && !store.files.contains(path)) {
        store.files.clear();
    }
    store.files.insert(path, {bytes, std::move(document)});
}

// What Document::load() gives for `path`, from the kept parse when the file
// holds the same bytes as at its last parse.
hmiini::Document::LoadResult loadFile(const QString& path, hmiini::Document* out)
{
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        // Not blocking: a FIFO or a device in the file's place must not hang
        // the caller (it is refused below).
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        *out = hmiini::Document();
        return missing ? hmiini::Document::LoadResult::Missing : hmiini::Document::LoadResult::Unreadable;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *out = hmiini::Document();
        return hmiini::Document::LoadResult::Unreadable;
    }
    // Sized for the file as it stands, one byte more telling that it grew; at
    // most one byte more than is kept, which tells a larger file.
    const qint64 size = st.st_size > 0 ? qint64(st.st_size) : 0;
    QByteArray bytes(int(std::min(size, kKeptFileBytes) + 1), Qt::Uninitialized);
    qint64 got = 0;
    bool failed = false;
    for (;;) {
        if (got == bytes.size()) {
            if (got > kKeptFileBytes) {
                break;
            }
            bytes.resize(int(kKeptFileBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            failed = true;
        }
        if (n <= 0) {
            break;
        }
        got += n;
    }
    ::close(fd);
    if (failed) {
        *out = hmiini::Document();
        return hmiini::Document::LoadResult::Unreadable;
    }
    if (got > kKeptFileBytes) {
        return out->load(path);
    }
    bytes.truncate(int(got));
    if (bytes.capacity() > 2 * bytes.size() + 64) {
        bytes.squeeze(); // its size changed while it was read: keep no slack
    }
    ParseStore& store = parseStore();
    {
        std::lock_guard<std::mutex> lock(store.mutex);
        const auto it = store.files.constFind(path);
        if (it != store.files.constEnd() && it->bytes == bytes) {
            *out = *it->document;
            return hmiini::Document::LoadResult::Loaded;
        }
    }
    auto document = std::make_shared<const hmiini::Document>(hmiini::Document::fromBytes(bytes, true));
    *out = *document;
    keepParse(path, bytes, std::move(document));
    return hmiini::Document::LoadResult::Loaded;
}

void reportDamage(const _io_conf_inst_t* inst)
{
    if (inst->file.droppedLines() > 0) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, %s: %d damaged lines ignored\n",
                            "CHmiBackUp::openConfigFile()", inst->fileName.toUtf8().constData(),
                            inst->file.droppedLines());
    }
    if (inst->file.truncated()) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, %s: file too large, only its start was read\n",
                            "CHmiBackUp::openConfigFile()", inst->fileName.toUtf8().constData());
    }
}

} // namespace

void CHmiBackUp::setConfigDirectory(const QString& dir)
{
    QString clean;
    if (!dir.isEmpty()) {
        clean = QDir::cleanPath(QDir(dir).absolutePath());
    }
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        configuredDirectory() = clean;
    }
    if (!ensureDirectory(configDirectory())) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, cannot create %s\n", "CHmiBackUp::setConfigDirectory()",
                            configDirectory().toUtf8().constData());
    }
}

QString CHmiBackUp::configDirectory()
{
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        if (!configuredDirectory().isEmpty()) {
            return configuredDirectory();
        }
    }
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString base = home.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : home;
    return base + QStringLiteral("/settingCtrl");
}

int CHmiBackUp::openConfigFile(_io_conf_inst_t** inst, const char* fileName, const char* defaultContent)
{
    if (!inst) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, inst = %p\n", "CHmiBackUp::openConfigFile()",
                            static_cast<void*>(inst));
        return -1;
    }
    // The old value of *inst is not looked at: callers keep the released
    // handle in the same variable.
    *inst = nullptr;
    if (!isPlainFileName(fileName)) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, invalid file name\n", "CHmiBackUp::openConfigFile()");
        return -1;
    }
    const QString dir = configDirectory();
    if (!ensureDirectory(dir)) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, cannot create %s\n", "CHmiBackUp::openConfigFile()",
                            dir.toUtf8().constData());
    }

    auto* handle = new _io_conf_inst_t;
    handle->fileName = QString::fromUtf8(fileName);
    handle->path = dir + QLatin1Char('/') + handle->fileName;
    handle->defaults = parsedDefaults(defaultContent);
    switch (loadFile(handle->path, &handle->file)) {
    case hmiini::Document::LoadResult::Loaded:
        reportDamage(handle);
        break;
    case hmiini::Document::LoadResult::Missing:
        // A first write produces the default content with the changed values.
        handle->file = *handle->defaults;
        break;
    case hmiini::Document::LoadResult::Unreadable:
        app_errorlog_output("HMI", "LOG_ERR", "%s, cannot read %s\n", "CHmiBackUp::openConfigFile()",
                            fileName);
        handle->readOnly = true;
        break;
    }
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        liveHandles().insert(handle);
    }
    *inst = handle;
    return 0;
}

int CHmiBackUp::getIntegerValue(_io_conf_inst_t* inst, const char* section, const char* key, int* value)
{
    if (!isLive(inst) || !section || !key || !value) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, inst = %p, section = %s, key = %s, value = %p\n",
                            "CHmiBackUp::getIntegerValue()", static_cast<void*>(inst), orNull(section),
                            orNull(key), static_cast<void*>(value));
        return -1;
    }
    const hmiini::Line* line = lookup(inst, section, key);
    if (!line) {
        return -1;
    }
    bool ok = false;
    const qlonglong number = line->value.toLongLong(&ok, 10);
    if (!ok || number < INT_MIN || number > INT_MAX) {
        return -1;
    }
    *value = static_cast<int>(number);
    return 0;
}

int CHmiBackUp::getStringValue(_io_conf_inst_t* inst, const char* section, const char* key, char* out,
                               size_t outSize)
{
    if (!isLive(inst) || !section || !key || !out || outSize == 0) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, inst = %p, section = %s, key = %s, out = %p, size = %zu\n",
                            "CHmiBackUp::getStringValue()", static_cast<void*>(inst), orNull(section),
                            orNull(key), static_cast<void*>(out), outSize);
        return -1;
    }
    const hmiini::Line* line = lookup(inst, section, key);
    if (!line) {
        return -1;
    }
    // Whole characters only; a byte that is not well-formed UTF-8 counts as one.
    const auto* p = reinterpret_cast<const unsigned char*>(line->value.constData());
    const size_t size = static_cast<size_t>(line->value.size());
    const size_t limit = outSize - 1;
    size_t kept = 0;
    while (kept < size) {
        const int n = hmiutf8::sequenceLength(p + kept, size - kept);
        const size_t step = n > 0 ? static_cast<size_t>(n) : 1;
        if (kept + step > limit) {
            break;
        }
        kept += step;
    }
    std::memcpy(out, p, kept);
    out[kept] = 0;
    return 0;
}

int CHmiBackUp::setIntegerValue(_io_conf_inst_t* inst, const char* section, const char* key, int value)
{
    return setStringValue(inst, section, key, QByteArray::number(value).constData());
}

int CHmiBackUp::setStringValue(_io_conf_inst_t* inst, const char* section, const char* key, const char* value)
{
    if (!isLive(inst) || !value) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, inst = %p, value = %p\n", "CHmiBackUp::setStringValue()",
                            static_cast<void*>(inst), static_cast<const void*>(value));
        return -1;
    }
    if (!checkNames("CHmiBackUp::setStringValue()", section, key)) {
        return -1;
    }
    const QByteArray s(section);
    const QByteArray k(key);
    const QByteArray v(value);
    // A line longer than the reader accepts would be lost on the next open.
    if (hmiini::escapeValue(v).size() + k.size() + 16 > hmiini::kMaxLineBytes) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, %s: value too long (%d bytes)\n",
                            "CHmiBackUp::setStringValue()", key, v.size());
        return -1;
    }
    const hmiini::Line* current = lookup(inst, section, key);
    if (current && current->value == v) {
        return 0;
    }
    inst->file.setValue(s, k, v, inst->defaults.get());
    for (auto& change : inst->changes) {
        if (change.section == s && change.key == k) {
            change.value = v;
            return 0;
        }
    }
    inst->changes.push_back({s, k, v});
    return 0;
}

int CHmiBackUp::ConfigFileRelease(_io_conf_inst_t* inst)
{
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        if (!inst || liveHandles().erase(inst) == 0) {
            app_errorlog_output("HMI", "LOG_ERR", "%s, inst = %p\n", "CHmiBackUp::ConfigFileRelease()",
                                static_cast<void*>(inst));
            return -1;
        }
    }
    int result = 0;
    if (!inst->changes.empty()) {
        std::lock_guard<std::mutex> lock(writeMutex());
        hmiini::Document current;
        const auto loaded = loadFile(inst->path, &current);
        if (inst->readOnly || loaded == hmiini::Document::LoadResult::Unreadable) {
            app_errorlog_output("HMI", "LOG_ERR", "%s, cannot read %s, not written\n",
                                "CHmiBackUp::ConfigFileRelease()", inst->fileName.toUtf8().constData());
            result = -1;
        } else {
            if (loaded == hmiini::Document::LoadResult::Missing) {
                current = *inst->defaults;
            }
            bool changed = false;
            for (const auto& change : inst->changes) {
                const hmiini::Line* line = current.find(change.section, change.key);
                if (!line) {
                    line = inst->defaults->find(change.section, change.key);
                }
                if (line && line->value == change.value) {
                    continue;
                }
                changed |= current.setValue(change.section, change.key, change.value, inst->defaults.get());
            }
            if (changed) {
                const QString dir = QFileInfo(inst->path).absolutePath();
                const QByteArray content = current.serialize();
                if (!ensureDirectory(dir) || !writeAtomically(inst->path, content)) {
                    app_errorlog_output("HMI", "LOG_ERR", "%s, writing %s failed\n",
                                        "CHmiBackUp::ConfigFileRelease()",
                                        inst->fileName.toUtf8().constData());
                    result = -1;
                } else if (content.size() <= kKeptFileBytes) {
                    // The next open reads these bytes: what they parse to is
                    // the document just written, once compacted.
                    current.compact();
                    keepParse(inst->path, content,
                              std::make_shared<const hmiini::Document>(std::move(current)));
                }
            }
        }
    }
    delete inst;
    return result;
}

// Configuration accessor of the HMI host.
//
// A handle holds the parsed file and the parsed default content; reads look in
// the file first, then in the default content. Sets update the handle and are
// remembered; ConfigFileRelease() takes the file's write lock (shared by every
// thread and process that writes the file), re-reads the file, applies the
// remembered values to it and writes it only when that changes something, so
// releases of several handles on the same file, in one process or in several,
// never lose each other's values. A write goes to a temporary file in the
// same directory, which is synced and renamed over the file; the directory is
// synced after the rename. A file that cannot be read, or not read whole, is
// never written over. A symbolic link in the file's place is followed for
// reads and writes alike. Leftovers of writes cut short are removed by the
// next write once their writer is gone.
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
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

// The directory scan and every stat of the accessor must see 64-bit inode
// numbers, offsets and sizes, on 32-bit targets too.
static_assert(sizeof(off_t) == 8 && sizeof(ino_t) == 8, "build with _FILE_OFFSET_BITS=64");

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

int openRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool syncDirectory(const QByteArray& dir)
{
    const int fd = openRetrying(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QByteArray parentOf(const QByteArray& path)
{
    const int slash = path.lastIndexOf('/');
    return slash > 0 ? path.left(slash) : QByteArray("/");
}

// Creates the directory and its missing parents. A new directory's entry is
// durable only once the directory holding it is synced: each is, so a power
// loss after the first write cannot take the directory and its files away.
bool ensureDirectory(const QString& dir)
{
    if (dir.isEmpty()) {
        return false;
    }
    const QByteArray path = QFile::encodeName(QDir::cleanPath(dir));
    // Almost always there already: one stat, and the slow way only when not.
    struct stat st;
    if (::stat(path.constData(), &st) == 0) {
        return S_ISDIR(st.st_mode);
    }
    std::vector<QByteArray> missing;
    for (QByteArray level = path; level.size() > 1;) {
        if (::stat(level.constData(), &st) == 0) {
            break;
        }
        if (errno != ENOENT) {
            return false;
        }
        missing.push_back(level);
        level = parentOf(level);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->constData(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
        // Also after EEXIST: whoever made it may not have synced it yet.
        syncDirectory(parentOf(*it));
    }
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The temporary files of a write are named ".<file>.part-XXXXXX": hidden, and
// of the accessor's own making, so the leftovers of a write cut short can be
// told apart from anything else in the directory. Its writer holds a lock on
// a temporary file until the file is renamed; one that nobody holds a lock on
// is a leftover whose writer is gone, and the next write removes it.
QByteArray partPrefix(const QByteArray& fileName)
{
    return "." + fileName + ".part-";
}

constexpr int kPartSuffix = 6;

// Beside each file, ".<file>.lock": writers of the file, in every process,
// hold it while they re-read, merge and replace the file. The lock is the
// kernel's (flock), so it ends with its holder, and the file is never removed.
class WriteLock
{
public:
    WriteLock() = default;
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    ~WriteLock()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    bool acquire(const QByteArray& lockPath)
    {
        for (int attempt = 0; attempt < 16; ++attempt) {
            m_fd = openRetrying(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (m_fd < 0 && errno == EACCES) {
                m_fd = openRetrying(lockPath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            }
            if (m_fd < 0) {
                return false;
            }
            int rc;
            do {
                rc = ::flock(m_fd, LOCK_EX);
            } while (rc != 0 && errno == EINTR);
            if (rc != 0 && (errno == ENOLCK || errno == EOPNOTSUPP)) {
                return true; // a file system without locks: written as within one process
            }
            // Held, and still the file of that name (nobody removed it while
            // this process waited)?
            struct stat held;
            struct stat named;
            if (rc == 0 && ::fstat(m_fd, &held) == 0 && ::stat(lockPath.constData(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                return true;
            }
            ::close(m_fd);
            m_fd = -1;
            if (rc != 0) {
                return false;
            }
        }
        return false;
    }

private:
    int m_fd = -1;
};

void removeLeftovers(const QByteArray& dirName, const QByteArray& fileName)
{
    const QByteArray prefix = partPrefix(fileName);
    DIR* dir = ::opendir(dirName.constData());
    if (!dir) {
        return;
    }
    std::vector<QByteArray> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        const size_t length = std::strlen(entry->d_name);
        if (length == size_t(prefix.size()) + kPartSuffix &&
            std::memcmp(entry->d_name, prefix.constData(), size_t(prefix.size())) == 0) {
            leftovers.emplace_back(entry->d_name);
        }
    }
    const int dirFd = ::dirfd(dir);
    for (const QByteArray& name : leftovers) {
        const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(dirFd, name.constData(), 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

// The file that a write of `path` replaces: the file itself, or the file that
// a symbolic link in its place leads to (reads follow the link, so writes
// replace its target, beside the target). Empty when the link leads nowhere.
QByteArray writeTarget(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return native;
    }
    char* real = ::realpath(native.constData(), nullptr);
    if (!real) {
        return QByteArray();
    }
    const QByteArray target(real);
    std::free(real);
    return target;
}

bool writeAll(int fd, const QByteArray& content)
{
    const char* p = content.constData();
    size_t left = size_t(content.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Creates a temporary file beside `target`, locked by this process; `mode`
// is handed to the kernel, which applies the umask.
int createPart(const QByteArray& dir, const QByteArray& fileName, mode_t mode, QByteArray* partPath)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QByteArray base = dir + '/' + partPrefix(fileName);
    for (int attempt = 0; attempt < 64; ++attempt) {
        QByteArray name = base;
        for (int i = 0; i < kPartSuffix; ++i) {
            name.append(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
        }
        const int fd =
            openRetrying(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB); // new, so nobody else holds it
            *partPath = name;
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

// Replaces `target` by a file holding `content`: a temporary file beside it,
// synced and renamed over it, then the directory synced. A file that stands
// keeps its mode and, where this process may give it, its owner and group; a
// new file gets the mode the umask leaves of 0666.
bool writeAtomically(const QByteArray& target, const QByteArray& content)
{
    const QByteArray dir = parentOf(target);
    const QByteArray fileName = target.mid(target.lastIndexOf('/') + 1);
    removeLeftovers(dir, fileName);
    struct stat old;
    const bool replacing = ::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);
    QByteArray part;
    const int fd = createPart(dir, fileName, replacing ? 0600 : 0666, &part);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, content);
    if (ok && replacing) {
        struct stat now;
        ok = ::fstat(fd, &now) == 0;
        if (ok && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
            if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
                // Not permitted to give the file away: keep at least its group.
                (void)::fchown(fd, uid_t(-1), old.st_gid);
            }
            now.st_mode = 0; // fchown may have cleared set-id bits
        }
        if (ok && (now.st_mode & 07777) != (old.st_mode & 07777)) {
            ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        }
    }
    ok = ok && ::fsync(fd) == 0;
    if (ok && ::rename(part.constData(), target.constData()) != 0) {
        ok = false;
    }
    if (!ok) {
        ::unlink(part.constData());
        ::close(fd);
        return false;
    }
    // The rename is durable only once the directory entry is on storage.
    ok = syncDirectory(dir);
    ::close(fd);
    return ok;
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
// holds the same bytes as at its last parse. A file that is not read whole
// (too large) is unreadable, and `tooLarge` tells so.
hmiini::Document::LoadResult loadFile(const QString& path, hmiini::Document* out, bool* tooLarge = nullptr)
{
    if (tooLarge) {
        *tooLarge = false;
    }
    const QByteArray native = QFile::encodeName(path);
    // Not blocking: a FIFO or a device in the file's place must not hang the
    // caller (it is refused below).
    const int fd = openRetrying(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        bool missing = errno == ENOENT || errno == ENOTDIR;
        struct stat st;
        if (missing && ::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
            missing = false; // a link that leads nowhere: neither read nor written through
        }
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
    if (failed) {
        ::close(fd);
        *out = hmiini::Document();
        return hmiini::Document::LoadResult::Unreadable;
    }
    if (got > kKeptFileBytes) {
        // Parsed as it streams in, from the start again.
        QFile file;
        hmiini::Document::LoadResult result = hmiini::Document::LoadResult::Unreadable;
        if (::lseek(fd, 0, SEEK_SET) == 0 &&
            file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            result = out->load(file);
        } else {
            *out = hmiini::Document();
        }
        file.close();
        ::close(fd);
        if (tooLarge) {
            *tooLarge = out->truncated();
        }
        return result;
    }
    ::close(fd);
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
}

// Re-reads the file under the write lock, applies the handle's changes to it
// and writes it when that changes something.
bool writeChanges(_io_conf_inst_t* inst)
{
    const char* const function = "CHmiBackUp::ConfigFileRelease()";
    const QByteArray name = inst->fileName.toUtf8();
    if (inst->readOnly) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, cannot read %s, not written\n", function,
                            name.constData());
        return false;
    }
    const QString dir = QFileInfo(inst->path).absolutePath();
    const QByteArray target = ensureDirectory(dir) ? writeTarget(inst->path) : QByteArray();
    if (target.isEmpty()) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, writing %s failed\n", function, name.constData());
        return false;
    }
    std::lock_guard<std::mutex> threads(writeMutex());
    WriteLock processes;
    if (!processes.acquire(parentOf(target) + "/." + target.mid(target.lastIndexOf('/') + 1) + ".lock")) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, cannot lock %s, not written\n", function,
                            name.constData());
        return false;
    }
    hmiini::Document current;
    const auto loaded = loadFile(inst->path, &current);
    if (loaded == hmiini::Document::LoadResult::Unreadable) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, cannot read %s, not written\n", function,
                            name.constData());
        return false;
    }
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
    if (!changed) {
        return true;
    }
    const QByteArray content = current.serialize();
    if (!writeAtomically(target, content)) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, writing %s failed\n", function, name.constData());
        return false;
    }
    if (content.size() <= kKeptFileBytes) {
        // The next open reads these bytes: what they parse to is the
        // document just written, once compacted.
        current.compact();
        keepParse(inst->path, content, std::make_shared<const hmiini::Document>(std::move(current)));
    }
    return true;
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
    bool tooLarge = false;
    switch (loadFile(handle->path, &handle->file, &tooLarge)) {
    case hmiini::Document::LoadResult::Loaded:
        reportDamage(handle);
        break;
    case hmiini::Document::LoadResult::Missing:
        // A first write produces the default content with the changed values.
        handle->file = *handle->defaults;
        break;
    case hmiini::Document::LoadResult::Unreadable:
        if (tooLarge) {
            app_errorlog_output("HMI", "LOG_ERR", "%s, %s: file too large, not read\n",
                                "CHmiBackUp::openConfigFile()", fileName);
        } else {
            app_errorlog_output("HMI", "LOG_ERR", "%s, cannot read %s\n", "CHmiBackUp::openConfigFile()",
                                fileName);
        }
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
        result = writeChanges(inst) ? 0 : -1;
    }
    delete inst;
    return result;
}

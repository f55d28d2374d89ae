// Driver of the crash-state check (crashstates.py).
//
//   crash_driver write CONF_DIR [WRITER]
//       Prints the plan (one JSON line: files, their defaults, the steps), then
//       runs it: each step opens one file, sets its keys and releases it. A
//       marker "crashmark begin N" / "crashmark end N" is written to /dev/null
//       around each step, so that a system call trace shows where each step
//       starts and where its release has returned. The first step starts with
//       the configuration directory missing (the first start).
//       WRITER is "accessor" (the host's accessor, the default) or one of the
//       faulty writers that the check must catch: "truncate" (rewrites the
//       file in place), "nosync" (renames a temporary file it did not sync),
//       "nodirsync" (does not sync the directory after the rename),
//       "noparentsync" (creates the directory without syncing its parent).
//   crash_driver read
//       For each directory named on standard input (one a line), one JSON
//       line: what the accessor reads there for every key of the plan, the
//       number of error lines it wrote, and whether a next write of each
//       file then succeeds, keeps what was read and leaves no temporary
//       file behind ("recovery": empty, or what went wrong).
#include "hmi/HmiBackUp.h"
#include "hmi/HostLog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct FileSpec
{
    const char* name;
    const char* defaults;
};

const FileSpec kFiles[] = {
    {"hmi_setting.conf", "[setup]\nm_background = 0\nm_hourMode = 1\nm_naviPOI1 = \n"},
    {"carlink.cfg", "[InternetUsage]\ncurrentflow=-1\ntotalflow=-1\n[AutoDisconnect]\nstatus=1\n"},
};

struct Set
{
    const char* section;
    const char* key;
    QByteArray value;
};

struct Step
{
    const char* file;
    std::vector<Set> sets;
};

std::vector<Step> plan()
{
    const QByteArray longName = QByteArray(3000, 'N') + "\xe5\x8c\x97";
    return {
        {"hmi_setting.conf", {{"setup", "m_background", "1"}}},
        {"carlink.cfg", {{"InternetUsage", "currentflow", "512MB"}, {"AutoDisconnect", "status", "0"}}},
        {"hmi_setting.conf", {{"setup", "m_naviPOI1", longName}, {"setup", "m_hourMode", "0"}}},
        {"hmi_setting.conf", {{"setup", "m_background", "2"}}},
        {"hmi_setting.conf", {{"setup", "m_naviPOI1", "Home"}}},
        {"carlink.cfg", {{"InternetUsage", "totalflow", "2GB"}}},
        {"hmi_setting.conf", {{"setup", "m_extra", "7"}}},
        {"hmi_setting.conf", {{"setup", "m_background", "3"}, {"setup", "m_hourMode", "1"}}},
    };
}

const char* defaultsOf(const char* file)
{
    for (const FileSpec& f : kFiles) {
        if (std::strcmp(f.name, file) == 0) {
            return f.defaults;
        }
    }
    return "";
}

// Every section/key of the defaults and of the plan, per file.
std::map<QByteArray, std::vector<std::pair<QByteArray, QByteArray>>> keysOfPlan()
{
    std::map<QByteArray, std::vector<std::pair<QByteArray, QByteArray>>> out;
    auto add = [&out](const QByteArray& file, const QByteArray& section, const QByteArray& key) {
        auto& keys = out[file];
        for (const auto& k : keys) {
            if (k.first == section && k.second == key) {
                return;
            }
        }
        keys.emplace_back(section, key);
    };
    for (const FileSpec& f : kFiles) {
        QByteArray section;
        for (const QByteArray& line : QByteArray(f.defaults).split('\n')) {
            if (line.startsWith('[')) {
                section = line.mid(1, line.indexOf(']') - 1);
            } else if (line.contains('=')) {
                add(f.name, section, line.left(line.indexOf('=')).trimmed());
            }
        }
    }
    for (const Step& step : plan()) {
        for (const Set& set : step.sets) {
            add(step.file, set.section, set.key);
        }
    }
    return out;
}

void printJson(const QJsonObject& object)
{
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

QString text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

int g_marks = -1;

void mark(const char* what, int step)
{
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "crashmark %s %d", what, step);
    if (::write(g_marks, buffer, size_t(n)) != n) {
        std::perror("crash_driver: marker");
    }
}

// ---- Faulty writers, the check's own test ----------------------------------------

std::map<QByteArray, std::map<std::pair<QByteArray, QByteArray>, QByteArray>> g_values;

QByteArray contentOf(const char* file)
{
    // The defaults' layout, the values set so far, new keys after their section.
    QByteArray out;
    QByteArray section;
    const auto& values = g_values[file];
    std::map<std::pair<QByteArray, QByteArray>, bool> written;
    auto flushNew = [&]() {
        for (const auto& v : values) {
            if (v.first.first == section && !written[v.first]) {
                out += v.first.second + " = " + v.second + "\n";
                written[v.first] = true;
            }
        }
    };
    for (const QByteArray& line : QByteArray(defaultsOf(file)).split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        if (line.startsWith('[')) {
            flushNew();
            section = line.mid(1, line.indexOf(']') - 1);
            out += line + "\n";
            continue;
        }
        const QByteArray key = line.left(line.indexOf('=')).trimmed();
        const auto it = values.find({section, key});
        if (it != values.end()) {
            out += key + " = " + it->second + "\n";
            written[it->first] = true;
        } else {
            out += line + "\n";
        }
    }
    flushNew();
    return out;
}

bool syncPath(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QByteArray parentOf(const QByteArray& path)
{
    return path.left(path.lastIndexOf('/'));
}

bool faultyWrite(const QByteArray& mode, const QByteArray& dir, const Step& step)
{
    for (const Set& set : step.sets) {
        g_values[step.file][{set.section, set.key}] = set.value;
    }
    // The directory, as QDir::mkpath makes it, synced unless told not to.
    for (const QByteArray& level : {parentOf(dir), dir}) {
        struct stat st;
        if (::stat(level.constData(), &st) != 0) {
            if (::mkdir(level.constData(), 0777) != 0) {
                return false;
            }
            if (mode != "noparentsync") {
                syncPath(parentOf(level));
            }
        }
    }
    const QByteArray path = dir + "/" + step.file;
    const QByteArray content = contentOf(step.file);
    if (mode == "truncate") {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool ok = fd >= 0 && ::write(fd, content.constData(), size_t(content.size())) == content.size();
        if (fd >= 0) {
            ::close(fd);
        }
        return ok;
    }
    const QByteArray part = dir + "/." + step.file + ".part-faulty";
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && ::write(fd, content.constData(), size_t(content.size())) == content.size();
    if (ok && mode != "nosync") {
        ok = ::fsync(fd) == 0;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    ok = ok && ::rename(part.constData(), path.constData()) == 0;
    if (ok && mode != "nodirsync") {
        ok = syncPath(dir);
    }
    return ok;
}

int write(const QString& dir, const QByteArray& mode)
{
    const std::vector<Step> steps = plan();
    QJsonObject files;
    for (const FileSpec& f : kFiles) {
        files.insert(QString::fromLatin1(f.name), QString::fromLatin1(f.defaults));
    }
    QJsonArray stepList;
    for (const Step& step : steps) {
        QJsonArray sets;
        for (const Set& set : step.sets) {
            sets.append(
                QJsonArray{QString::fromLatin1(set.section), QString::fromLatin1(set.key), text(set.value)});
        }
        stepList.append(QJsonObject{{"file", QString::fromLatin1(step.file)}, {"sets", sets}});
    }
    printJson({{"files", files}, {"steps", stepList}, {"writer", QString::fromLatin1(mode)}});

    g_marks = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (g_marks < 0) {
        std::perror("crash_driver: /dev/null");
        return 2;
    }
    int failures = 0;
    for (size_t n = 0; n < steps.size(); ++n) {
        const Step& step = steps[n];
        if (n == 3 && mode == "accessor") {
            // What a writer that died mid-write leaves: the next write removes it.
            const QByteArray stale = QFile::encodeName(dir) + "/.hmi_setting.conf.part-Stale0";
            const int fd = ::open(stale.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0 || ::write(fd, "[setup]\nm_backgr", 16) != 16) {
                std::perror("crash_driver: stale part");
                return 2;
            }
            ::close(fd);
        }
        mark("begin", int(n));
        if (mode == "accessor") {
            if (n == 0) {
                CHmiBackUp::setConfigDirectory(dir);
            }
            _io_conf_inst_t* inst = nullptr;
            CHmiBackUp::openConfigFile(&inst, step.file, defaultsOf(step.file));
            for (const Set& set : step.sets) {
                CHmiBackUp::setStringValue(inst, set.section, set.key, set.value.constData());
            }
            failures += CHmiBackUp::ConfigFileRelease(inst) != 0;
        } else {
            failures += !faultyWrite(mode, QFile::encodeName(dir), step);
        }
        mark("end", int(n));
    }
    if (failures) {
        std::fprintf(stderr, "crash_driver: %d releases failed\n", failures);
        return 1;
    }
    return 0;
}

int read()
{
    int errors = 0;
    hmilog::setCaptureHook([&errors](const hmilog::Line& line) {
        if (line.kind == hmilog::Line::Error) {
            ++errors;
        }
    });
    const auto keys = keysOfPlan();
    std::vector<char> buffer(1 << 16);
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        QByteArray name(line);
        if (name.endsWith('\n')) {
            name.chop(1);
        }
        if (name.isEmpty()) {
            continue;
        }
        const QString dir = QFile::decodeName(name);
        CHmiBackUp::setConfigDirectory(dir);
        auto readAll = [&]() {
            QJsonObject files;
            for (const auto& file : keys) {
                _io_conf_inst_t* inst = nullptr;
                CHmiBackUp::openConfigFile(&inst, file.first.constData(), defaultsOf(file.first.constData()));
                QJsonObject values;
                for (const auto& key : file.second) {
                    buffer[0] = 0;
                    const int rc = CHmiBackUp::getStringValue(
                        inst, key.first.constData(), key.second.constData(), buffer.data(), buffer.size());
                    values.insert(text(key.first + "/" + key.second),
                                  rc == 0 ? QJsonValue(text(QByteArray(buffer.data()))) : QJsonValue());
                }
                CHmiBackUp::ConfigFileRelease(inst);
                files.insert(text(file.first), values);
            }
            return files;
        };
        errors = 0;
        const QJsonObject files = readAll();
        const int loadErrors = errors;
        // The next start after the power loss: one write to each file must
        // succeed, keep everything read, and leave no temporary file behind.
        QString recovery;
        for (const auto& file : keys) {
            _io_conf_inst_t* inst = nullptr;
            CHmiBackUp::openConfigFile(&inst, file.first.constData(), defaultsOf(file.first.constData()));
            CHmiBackUp::setStringValue(inst, "check", "recovered", "1");
            if (CHmiBackUp::ConfigFileRelease(inst) != 0) {
                recovery = QStringLiteral("the next write of %1 failed").arg(text(file.first));
            }
            inst = nullptr;
            CHmiBackUp::openConfigFile(&inst, file.first.constData(), defaultsOf(file.first.constData()));
            buffer[0] = 0;
            if (CHmiBackUp::getStringValue(inst, "check", "recovered", buffer.data(), buffer.size()) != 0 ||
                std::strcmp(buffer.data(), "1") != 0) {
                recovery = QStringLiteral("the next write of %1 is not read back").arg(text(file.first));
            }
            CHmiBackUp::ConfigFileRelease(inst);
        }
        if (recovery.isEmpty() && readAll() != files) {
            recovery = QStringLiteral("the next write changed stored values");
        }
        const QStringList parts =
            QDir(dir).entryList({QStringLiteral(".*.part-*")}, QDir::Files | QDir::Hidden | QDir::System);
        if (recovery.isEmpty() && !parts.isEmpty()) {
            recovery = QStringLiteral("temporary files left after the next write: %1").arg(parts.join(", "));
        }
        printJson({{"dir", dir}, {"files", files}, {"errors", loadErrors}, {"recovery", recovery}});
    }
    hmilog::setCaptureHook({});
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    hmilog::setStderrEnabled(false);
    if (argc >= 3 && std::strcmp(argv[1], "write") == 0) {
        return write(QString::fromLocal8Bit(argv[2]),
                     argc >= 4 ? QByteArray(argv[3]) : QByteArray("accessor"));
    }
    if (argc == 2 && std::strcmp(argv[1], "read") == 0) {
        return read();
    }
    std::fprintf(stderr, "usage: crash_driver write CONF_DIR [WRITER] | crash_driver read < DIRS\n");
    return 2;
}

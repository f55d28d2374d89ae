// Settings store: the three configuration files of the plug-in, their default
// contents, and the write-through helpers that every setter uses.
//
// Every access opens the file through the host's accessor with its default
// content, reads or writes, and releases it again; nothing is cached.
#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>

struct _io_conf_inst_t;

namespace settingstore {

extern const char* const kSettingFile; // "hmi_setting.conf", section "setup"
extern const char* const kMiniFile;    // "hmi_mini_get_data.conf"
extern const char* const kNetFile;     // "carlink.cfg"
extern const char* const kSetup;       // "setup"

// Default content of a configuration file, by its name (null for others).
const char* defaultContent(const char* fileName);

// One key to write: an integer or a UTF-8 text.
struct Value
{
    Value(const char* s, const char* k, int v) : section(s), key(k), isText(false), number(v) {}
    Value(const char* s, const char* k, const QString& v) : section(s), key(k), isText(true), text(v) {}
    const char* section;
    const char* key;
    bool isText;
    int number = 0;
    QString text;
};

// Open, write every value, release: one write of the file. False when the
// accessor refused a value (the later ones are not given to it) or could not
// write the file.
bool write(_io_conf_inst_t*& handle, const char* fileName, std::initializer_list<Value> values);
void writeInt(_io_conf_inst_t*& handle, const char* fileName, const char* section, const char* key,
              int value);
void writeText(_io_conf_inst_t*& handle, const char* fileName, const char* section, const char* key,
               const QString& value);

// Open, read one key, release. `preset` is kept when the key is missing.
int readInt(_io_conf_inst_t*& handle, const char* fileName, const char* section, const char* key, int preset);
QString readText(_io_conf_inst_t*& handle, const char* fileName, const char* section, const char* key,
                 int bufferSize = 200);

// UTF-8 text cut to what a stored text keeps: up to the first zero character,
// and at most `maxBytes` bytes without splitting a character.
QByteArray cutUtf8(QByteArray utf8, int maxBytes);

} // namespace settingstore

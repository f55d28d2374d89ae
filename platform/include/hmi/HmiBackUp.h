// Configuration accessor of the HMI host: INI-style files in the host's
// configuration directory.
//
// Every access is open, reads or writes, release. openConfigFile() takes the
// full default content of the file; a key that the file lacks answers from it.
// ConfigFileRelease() writes the file only when a value changed, atomically
// and durably, and keeps every key and section it does not know.
#pragma once

#include <QString>
#include <cstddef>

struct _io_conf_inst_t;

class CHmiBackUp
{
public:
    // Results: 0 on success, -1 on failure (a null handle, a missing key, ...).
    static int openConfigFile(_io_conf_inst_t** inst, const char* fileName, const char* defaultContent);
    static int getIntegerValue(_io_conf_inst_t* inst, const char* section, const char* key, int* value);
    // Copies at most outSize - 1 bytes, cut at a UTF-8 character boundary, and
    // always zero-terminates `out` (when outSize > 0).
    // A key that neither the file nor the default content holds returns -1 and
    // leaves the output untouched (getIntegerValue also for a text that is not
    // a decimal int). Of duplicate keys in a section, the first one counts.
    static int getStringValue(_io_conf_inst_t* inst, const char* section, const char* key, char* out,
                              size_t outSize);
    static int setIntegerValue(_io_conf_inst_t* inst, const char* section, const char* key, int value);
    static int setStringValue(_io_conf_inst_t* inst, const char* section, const char* key, const char* value);
    static int ConfigFileRelease(_io_conf_inst_t* inst);

    // Host side: the directory that holds the configuration files. Defaults to
    // a per-user directory under the user's configuration home; created when
    // missing.
    static void setConfigDirectory(const QString& dir);
    static QString configDirectory();
};

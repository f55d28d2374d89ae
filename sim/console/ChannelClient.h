// The client end of the simulated services' control channel: one command
// line out, one answer line back (docs/services.md).
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace console {

class ChannelClient
{
public:
    ChannelClient() = default;
    ~ChannelClient();
    ChannelClient(const ChannelClient&) = delete;
    ChannelClient& operator=(const ChannelClient&) = delete;

    // False with an error text when nothing listens at `path`.
    bool connect(const QString& path, QString* error);
    bool connected() const { return m_fd >= 0; }
    void close();

    // Sends `line` (without its line feed) and waits for the answer line
    // (returned without its line feed); `timeoutMs` < 0 waits as long as it
    // takes. False with an error text when the channel broke or the answer
    // did not come in time; the connection is closed then.
    bool request(const QByteArray& line, QByteArray* answer, QString* error, int timeoutMs = -1);
    // The same for a JSON command; a broken channel gives an error answer.
    QJsonObject request(const QJsonObject& command, int timeoutMs = -1);

private:
    int m_fd = -1;
    QByteArray m_in;
};

} // namespace console

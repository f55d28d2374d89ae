#include "console/LogBuffer.h"

#include <QByteArray>
#include <QMutexLocker>
#include <QString>
#include <cstdio>

#include "hmi/HostLog.h"

namespace console {

namespace {

QtMessageHandler g_previousHandler = nullptr;

void messageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const char* level = "debug";
    switch (type) {
    case QtDebugMsg:
        level = "debug";
        break;
    case QtInfoMsg:
        level = "info";
        break;
    case QtWarningMsg:
        level = "warning";
        break;
    case QtCriticalMsg:
        level = "critical";
        break;
    case QtFatalMsg:
        level = "fatal";
        break;
    }
    const QByteArray text = message.toLocal8Bit();
    std::fprintf(stderr, "qt %s: %s\n", level, text.constData());
    std::fflush(stderr);
    LogBuffer::instance().append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("qt")},
                                             {QStringLiteral("level"), QLatin1String(level)},
                                             {QStringLiteral("text"), message}});
}

} // namespace

LogBuffer& LogBuffer::instance()
{
    // Never destroyed: service threads may still log while the process ends.
    static LogBuffer* buffer = new LogBuffer;
    return *buffer;
}

void LogBuffer::install()
{
    hmilog::setStderrEnabled(true);
    hmilog::setCaptureHook([](const hmilog::Line& line) {
        QJsonObject out;
        if (line.kind == hmilog::Line::Debug) {
            out.insert(QStringLiteral("kind"), QStringLiteral("debug"));
            out.insert(QStringLiteral("module"), line.module);
            out.insert(QStringLiteral("level"), line.level);
        } else {
            out.insert(QStringLiteral("kind"), QStringLiteral("error"));
            out.insert(QStringLiteral("tag"), line.tag);
            out.insert(QStringLiteral("severity"), line.severity);
        }
        out.insert(QStringLiteral("text"), line.text);
        LogBuffer::instance().append(std::move(out));
    });
    g_previousHandler = qInstallMessageHandler(messageHandler);
}

void LogBuffer::uninstall()
{
    hmilog::setCaptureHook({});
    qInstallMessageHandler(g_previousHandler);
}

void LogBuffer::append(QJsonObject line)
{
    QMutexLocker lock(&m_mutex);
    m_lines.push_back(std::move(line));
    while (m_lines.size() > kMaxLines) {
        m_lines.pop_front();
        ++m_dropped;
    }
}

QJsonArray LogBuffer::take(qint64* dropped)
{
    std::deque<QJsonObject> lines;
    {
        QMutexLocker lock(&m_mutex);
        lines.swap(m_lines);
        *dropped = m_dropped;
        m_dropped = 0;
    }
    QJsonArray out;
    for (QJsonObject& l : lines)
        out.append(l);
    return out;
}

} // namespace console

// Captures what reaches Qt's message stream (qDebug, qWarning, ...), for the
// checks of what the plug-in writes there. One capture runs at a time.
#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace pluginharness {

class QtMessageCapture
{
public:
    // Forward: the messages also go on to the handler that was installed
    // before; Swallow: they stop here.
    enum class Pass
    {
        Swallow,
        Forward,
    };

    explicit QtMessageCapture(Pass pass = Pass::Swallow) : m_pass(pass) {}
    ~QtMessageCapture() { stop(); }
    QtMessageCapture(const QtMessageCapture&) = delete;
    QtMessageCapture& operator=(const QtMessageCapture&) = delete;

    // Installs the capture (after QtTest has installed its own handler, that
    // is from initTestCase or init on) and removes it again.
    void start();
    void stop();

    QStringList messages() const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text);

    Pass m_pass;
    bool m_running = false;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_messages;
};

} // namespace pluginharness

/*
 * Collects Qt's messages in one object: Qt calls a plain function, which finds the running capture
 * through a global atomic pointer, and a mutex guards the list.
 */
#include "QtMessageCapture.h"

#include <atomic>

namespace pluginharness {

namespace {

std::atomic<QtMessageCapture*> g_current{nullptr};

} // namespace

void QtMessageCapture::start()
{
    if (m_running) {
        return;
    }
    m_running = true;
    // Stored before the handler goes in, so its first message already finds the capture.
    g_current.store(this);
    m_previous = qInstallMessageHandler(&QtMessageCapture::handler);
}

void QtMessageCapture::stop()
{
    if (!m_running) {
        return;
    }
    qInstallMessageHandler(m_previous);
    g_current.store(nullptr);
    m_running = false;
}

QStringList QtMessageCapture::messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

void QtMessageCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_messages.clear();
}

void QtMessageCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QtMessageCapture* capture = g_current.load();
    if (!capture) {
        return;
    }
    {
        // Held only for the append, so the earlier handler may call messages() without a deadlock.
        QMutexLocker lock(&capture->m_mutex);
        capture->m_messages << text;
    }
    if (capture->m_pass == Pass::Forward && capture->m_previous) {
        capture->m_previous(type, context, text);
    }
}

} // namespace pluginharness

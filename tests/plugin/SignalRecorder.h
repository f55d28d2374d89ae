// Records the names of every signal a QObject emits, in the order they arrive
// (the NOTIFY and event signals that QML would see).
#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QStringList>
#include <memory>

namespace testhost {

class SignalProbe : public QObject
{
    Q_OBJECT
public:
    SignalProbe(QString name, QStringList* log) : m_name(std::move(name)), m_log(log) {}
public slots:
    void fire() { m_log->append(m_name); }

private:
    QString m_name;
    QStringList* m_log;
};

class SignalRecorder
{
public:
    // Every signal declared by `object`'s own class (not its bases).
    explicit SignalRecorder(QObject* object)
    {
        const QMetaObject* meta = object->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal) {
                continue;
            }
            auto probe = std::make_unique<SignalProbe>(QString::fromLatin1(method.name()), &m_log);
            const QByteArray signal = "2" + method.methodSignature();
            QObject::connect(object, signal.constData(), probe.get(), SLOT(fire()));
            m_probes.push_back(std::move(probe));
        }
    }

    QStringList take()
    {
        QStringList out;
        out.swap(m_log);
        return out;
    }
    const QStringList& names() const { return m_log; }

private:
    QStringList m_log;
    std::vector<std::unique_ptr<SignalProbe>> m_probes;
};

} // namespace testhost

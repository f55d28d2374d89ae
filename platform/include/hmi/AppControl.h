// Base class of every HMI application plug-in, as the HMI host sees it.
#pragma once

#include <QObject>
#include <QQmlContext>
#include <QString>

class CAppControl : public QObject
{
    Q_OBJECT
public:
    explicit CAppControl(QObject* parent = nullptr);
    ~CAppControl() override;

    virtual void doAction(int action);
    virtual void startApp(void (*callback)(void*, int));

    // Starts the application, then publishes it to QML under `name`.
    void createAppControl(void* context, QString name, void (*callback)(void*, int))
    {
        startApp(callback);
        registerAppControl(context, name);
    }

    void registerAppControl(void* context, const QString& name)
    {
        m_context = context;
        if (context) {
            static_cast<QQmlContext*>(context)->setContextProperty(name, this);
        }
    }

protected:
    void* m_context = nullptr; // the QML context the application was published to
};

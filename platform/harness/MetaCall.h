// A call of an invokable by its meta types, as QML makes it: each argument
// converted to its parameter's type, a result made and dropped. For the
// programs that call the controller with generated values (the storm, the
// answers fuzz target).
#pragma once

#include <QGenericArgument>
#include <QMetaMethod>
#include <QMetaType>
#include <QObject>
#include <QVariant>

namespace pluginharness {

// One argument: its storage, of its meta type.
class MetaArg
{
public:
    MetaArg() = default;
    MetaArg(const MetaArg&) = delete;
    MetaArg& operator=(const MetaArg&) = delete;
    ~MetaArg() { clear(); }

    // `value` converted to `type` (a QVariant parameter takes it as it is);
    // false when it does not convert.
    bool set(int type, QVariant value)
    {
        clear();
        if (type != QMetaType::QVariant && !value.convert(type)) {
            return false;
        }
        m_data = QMetaType::create(type, type == QMetaType::QVariant ? static_cast<const void*>(&value)
                                                                     : value.constData());
        m_type = m_data ? type : int(QMetaType::UnknownType);
        return m_data != nullptr;
    }
    QGenericArgument generic() const { return QGenericArgument(QMetaType::typeName(m_type), m_data); }
    QVariant variant() const { return QVariant(m_type, m_data); }

private:
    void clear()
    {
        if (m_data) {
            QMetaType::destroy(m_type, m_data);
        }
        m_data = nullptr;
        m_type = QMetaType::UnknownType;
    }

    int m_type = QMetaType::UnknownType;
    void* m_data = nullptr;
};

// As many arguments as QMetaMethod::invoke takes.
constexpr int kMaxMetaArgs = 10;

// Calls `method` of `object` directly with the first parameterCount() of
// `args`; false when it takes more than kMaxMetaArgs or the call failed.
inline bool invoke(QObject* object, const QMetaMethod& method, const MetaArg (&args)[kMaxMetaArgs])
{
    if (method.parameterCount() > kMaxMetaArgs) {
        return false;
    }
    QGenericArgument g[kMaxMetaArgs];
    for (int i = 0; i < method.parameterCount(); ++i) {
        g[i] = args[i].generic();
    }
    const int rt = method.returnType();
    if (rt == QMetaType::Void || rt == QMetaType::UnknownType) {
        return method.invoke(object, Qt::DirectConnection, g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7],
                             g[8], g[9]);
    }
    void* result = QMetaType::create(rt);
    const bool ok =
        method.invoke(object, Qt::DirectConnection, QGenericReturnArgument(method.typeName(), result), g[0],
                      g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8], g[9]);
    QMetaType::destroy(rt, result);
    return ok;
}

} // namespace pluginharness

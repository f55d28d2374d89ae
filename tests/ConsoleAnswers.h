// Requests of the console protocol and readers of its answers, for the tests
// that speak it to settings-sim or over the control channel.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QtGlobal>

namespace consoleanswers {

inline QJsonObject op(const char* name, QJsonObject fields = {})
{
    fields.insert(QStringLiteral("op"), QLatin1String(name));
    return fields;
}

// True for an answer with "ok": true; any other is shown.
inline bool isOk(const QJsonObject& answer)
{
    if (!answer.value(QStringLiteral("ok")).toBool()) {
        qWarning("answer not ok: %s", QJsonDocument(answer).toJson(QJsonDocument::Compact).constData());
        return false;
    }
    return true;
}

// The function names of a "calls" answer, in journal order.
inline QStringList fnNames(const QJsonObject& callsAnswer)
{
    QStringList out;
    for (const QJsonValue& c : callsAnswer.value(QStringLiteral("calls")).toArray())
        out << c.toObject().value(QStringLiteral("fn")).toString();
    return out;
}

} // namespace consoleanswers

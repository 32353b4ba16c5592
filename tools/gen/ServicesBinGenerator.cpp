#include "ServicesBinGenerator.h"

#include "BinaryWriter.h"

#include <QJsonArray>
#include <stdexcept>

namespace {

[[noreturn]] void fail(qsizetype index, const char* key, const char* expected)
{
    throw std::runtime_error(
        QStringLiteral("services[%1]: \"%2\" must be %3").arg(index).arg(key, expected).toStdString());
}

QString textOf(const QJsonObject& o, qsizetype index, const char* key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return QString();
    if (!v.isString())
        fail(index, key, "a text");
    return v.toString();
}

qint32 intOf(const QJsonObject& o, qsizetype index, const char* key, bool required)
{
    const QJsonValue v = o.value(key);
    if ((v.isUndefined() || v.isNull()) && !required)
        return 0;
    if (!v.isDouble())
        fail(index, key, "a number");
    return static_cast<qint32>(v.toInteger());
}

} // namespace

QByteArray buildServicesBin(const QJsonObject& source)
{
    const QJsonValue list = source.value("services");
    if (!list.isArray())
        throw std::runtime_error("services: \"services\" must be a list");
    const QJsonArray services = list.toArray();
    BinaryWriter w;
    w.writeInt(static_cast<qint32>(services.size()));
    for (qsizetype i = 0; i < services.size(); ++i) {
        if (!services.at(i).isObject())
            throw std::runtime_error(QStringLiteral("services[%1] must be an object").arg(i).toStdString());
        const QJsonObject s = services.at(i).toObject();
        w.writeInt(intOf(s, i, "id", true));
        w.writeInt(intOf(s, i, "group", true));
        w.writeInt(intOf(s, i, "contentType", true));
        w.writeIOString(textOf(s, i, "title"));
        w.writeInt(intOf(s, i, "type", false));
        w.writeIOString(textOf(s, i, "info"));
        w.writeIOString(textOf(s, i, "dataPath"));
        w.writeIOString(textOf(s, i, "pages"));
        w.writeIOString(textOf(s, i, "workflow"));
        w.writeIOString(textOf(s, i, "version"));
        w.writeBool(s.value("hasIcon").toBool());
    }
    return w.bytes();
}

void generateServicesBin(const QJsonObject& source, const QString& outPath)
{
    writeFileBytes(outPath, buildServicesBin(source));
}

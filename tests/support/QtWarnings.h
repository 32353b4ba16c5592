// Qt's warnings and worse while the collector lives, each written
// "category: message": a web page's console messages come as the category "js".
#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

class QtWarnings {
public:
    QtWarnings()
    {
        s_messages.clear();
        s_previous = qInstallMessageHandler(&QtWarnings::handle);
    }
    ~QtWarnings() { qInstallMessageHandler(s_previous); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    QStringList of(const char* category) const
    {
        return s_messages.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(category) + QStringLiteral(": ")));
    }
    QStringList all() const { return s_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_messages.append(QLatin1String(context.category ? context.category : "") + QStringLiteral(": ") + message);
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QStringList s_messages;
    static inline QtMessageHandler s_previous = nullptr;
};

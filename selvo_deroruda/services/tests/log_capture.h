#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace selvo::ui::testing {

// Collects every log line while alive: "category|level|text".
class LogCapture final {
public:
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const QStringList& lines() const { return m_lines; }
    [[nodiscard]] QStringList warnings(const char* category = "selvo.storage") const
    {
        return m_lines.filter(QString::fromLatin1(category) + QStringLiteral("|warning|"));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (!s_current)
            return;
        const char* level = type == QtWarningMsg ? "warning" : type == QtInfoMsg ? "info" : "other";
        s_current->m_lines.append(QStringLiteral("%1|%2|%3").arg(QString::fromLatin1(context.category ? context.category : ""),
                                                              QString::fromLatin1(level), text));
    }

    static inline LogCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

}  // namespace selvo::ui::testing

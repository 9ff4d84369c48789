#pragma once

#include <QtGlobal>
#include <QString>

#include <string>
#include <vector>

namespace selvo::testing {

// Collects the Qt log lines written while it lives (category name, then text).
class LogCapture final {
public:
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handle)) { current() = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        std::string category;
        std::string text;
    };
    [[nodiscard]] const std::vector<Line>& lines() const { return m_lines; }
    // Lines whose text starts with the prefix.
    [[nodiscard]] std::vector<std::string> startingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const Line& line : m_lines)
            if (line.text.rfind(prefix, 0) == 0)
                out.push_back(line.text);
        return out;
    }

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (LogCapture* capture = current())
            capture->m_lines.push_back({context.category ? context.category : "", message.toStdString()});
    }

    QtMessageHandler m_previous;
    std::vector<Line> m_lines;
};

}  // namespace selvo::testing

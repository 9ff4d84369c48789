#pragma once

#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLabel>
#include <QStringList>

namespace selvo::ui::testing {

// Every snack bar text the running app shows from now on; the bars already
// shown are sent off first so the next ones show.
class SnackTexts {
public:
    SnackTexts()
    {
        auto* queue = AppFixture::application->scope()->snackBars();
        m_connection = QObject::connect(queue, &SnackBarQueue::currentChanged, [this, queue] {
            if (QWidget* bar = queue->current()) {
                QStringList parts;
                for (auto* label : bar->findChildren<QLabel*>())
                    if (!label->text().isEmpty())
                        parts << label->text();
                texts << parts.join(QStringLiteral(" | "));
            }
        });
        skip();
    }
    ~SnackTexts() { QObject::disconnect(m_connection); }
    SnackTexts(const SnackTexts&) = delete;
    SnackTexts& operator=(const SnackTexts&) = delete;

    // Sends off the bars on show, one after the other.
    static void skip()
    {
        auto* queue = AppFixture::application->scope()->snackBars();
        for (int i = 0; i < 10 && queue->current(); ++i) {
            queue->current()->startExit();
            selvo::testing::spinEventLoop(350);
        }
    }
    bool waitFor(const QString& part, int ms = 5000)
    {
        return selvo::testing::waitUntil([&] {
            for (const QString& text : texts)
                if (text.contains(part))
                    return true;
            return false;
        }, ms);
    }
    QStringList texts;

private:
    QMetaObject::Connection m_connection;
};

}  // namespace selvo::ui::testing

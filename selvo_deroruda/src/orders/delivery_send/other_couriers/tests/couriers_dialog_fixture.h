#pragma once

// A root view against the stand-in server with the couriers connected; records
// every snack bar shown and every log line written.

#include "selvo_deroruda/src/orders/delivery_send/other_couriers/tests/couriers_test_env.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLabel>

namespace selvo::ui::testing {

class CouriersDialogFixture : public KitFixture {
public:
    void SetUp() override
    {
        CouriersTestEnv::reset();
        openIn(Language::en);
        logLines().clear();
        m_previousHandler = qInstallMessageHandler(&CouriersDialogFixture::record);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        KitFixture::TearDown();
    }

    void openIn(Language language, int width = 1280, int height = 860)
    {
        open(width, height, language);
        m_snacks.clear();
        QObject::connect(scope->snackBars(), &SnackBarQueue::currentChanged, window.get(), [this] {
            if (auto* bar = scope->snackBars()->current()) {
                QStringList texts;
                for (QLabel* label : bar->findChildren<QLabel*>())
                    if (!label->text().isEmpty())
                        texts << label->text();
                m_snacks << texts.join(QLatin1Char('\n'));
            }
        });
    }

    // Runs the event loop until `done` holds, at most 5 s of wall time.
    static bool pumpUntil(const std::function<bool()>& done) { return selvo::testing::waitUntil(done, 5000); }

    // Every snack bar shown so far (the queue is run to its end).
    QStringList snacks()
    {
        for (int i = 0; i < 8; ++i)
            advance(11000);
        return m_snacks;
    }
    [[nodiscard]] bool snackShown(const QString& text) { return snacks().contains(text); }

    static QStringList& logLines()
    {
        static QStringList lines;
        return lines;
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) { logLines() << message; }

    QStringList m_snacks;
    QtMessageHandler m_previousHandler = nullptr;
};

}  // namespace selvo::ui::testing

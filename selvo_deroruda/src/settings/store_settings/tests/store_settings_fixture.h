#pragma once

#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "testing/run_task.h"
#include "testing/screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace selvo::ui::testing {

// A store's writes as a test scripts them, round by round: the first write of
// a round waits until released (8 s at most), the later ones answer `status`
// (200: the stand-in's own answer). Routed once per test.
struct HeldStoreWrites {
    std::atomic<int> puts = 0;
    std::atomic<bool> released = false;
    std::atomic<int> status = 200;

    void route(const std::string& storeId)
    {
        StoresTestEnv::server().route("PUT", "/stores/" + storeId,
                                      [this](const selvo::testing::LoggedRequest&) -> std::optional<selvo::testing::Answer> {
                                          if (++puts == 1) {
                                              for (int i = 0; i < 800 && !released; ++i)
                                                  QThread::msleep(10);
                                              return std::nullopt;
                                          }
                                          if (status != 200)
                                              return selvo::testing::Answer::json(status, {{"message", "Internal failure"}});
                                          return std::nullopt;
                                      });
    }
    void nextRound(int answer)
    {
        puts = 0;
        released = false;
        status = answer;
    }
};

// The stores fixture with a current store and the bodies of the store writes.
class StoreSettingsFixture : public StoresFixture {
public:
    // The demo data of these screens, laid over the seed in case it is older:
    // s1's custom statuses (two share a name) and two of its categories, one
    // with a picture and one with an empty address.
    void SetUp() override
    {
        StoresFixture::SetUp();
        auto& server = StoresTestEnv::server();
        nlohmann::ordered_json s1 = *server.find("stores", "s1");
        s1["configs"]["customStatusMappings"] = nlohmann::ordered_json::parse(R"([
            {"name": "Confirmée", "code": "confirmed", "color": 4278238420, "enabled": true, "status": "accepted",
             "deliveryStatus": "pending", "paymentStatus": "unpaid", "next": ["no_answer"]},
            {"name": "Pas de réponse", "code": "no_answer", "color": 4282339765, "enabled": true, "status": "review", "next": []},
            {"name": "Pas de réponse", "code": "no_answer_2", "color": 4284955319, "enabled": false, "status": "review",
             "next": ["confirmed"]},
            {"name": "Livrée", "code": null, "color": null, "enabled": true, "next": []}])");
        server.put("stores", s1);
        for (const auto& [id, photo] : {std::pair{"c2", "http://127.0.0.1:3333/api/v1/__pictures/u/products/product-2.png"},
                                        std::pair{"c3", ""}}) {
            nlohmann::ordered_json category = *server.find("categories", id);
            category["photoUrl"] = photo;
            server.put("categories", category);
        }
        server.clearLog();
    }

    void openStore(const QString& storeId)
    {
        selvo::testing::runTask(stores->run(reraviri_stores_event::Load{}));
        selvo::testing::runTask(stores->run(reraviri_stores_event::Find{storeId}));
        ASSERT_TRUE(stores->state().store);
        StoresTestEnv::server().clearLog();
    }

    // Another screen writes `update` to the current store while the one under
    // test is open; once the holder has it, the log starts again.
    void writeElsewhere(const StoreUpdate& update)
    {
        auto writing = StoreWriteQueue::of(window.get()).send(stores->state().store->id, update);
        selvo::testing::runTask(std::move(writing));
        ASSERT_TRUE(waitFor([&] { return store_settings::holdsUpdate(*stores->state().store, update); }));
        StoresTestEnv::server().clearLog();
    }
    // Whether the form dialog open comes to show a refusal.
    bool dialogRefuses()
    {
        return waitFor([&] {
            auto* dialog = window->findChild<FormDialog*>();
            return dialog && dialog->error().has_value();
        });
    }
    // The same with the current store's configs changed by `change`.
    void writeConfigsElsewhere(const std::function<void(StoreConfigs&)>& change)
    {
        StoreConfigs configs = stores->state().store->configs.value_or(StoreConfigs{});
        change(configs);
        StoreUpdate update;
        update.configs = std::move(configs);
        writeElsewhere(update);
    }

    // The "code" of each entry of a written list, in its order.
    [[nodiscard]] static std::vector<std::string> codesOf(const nlohmann::ordered_json& list)
    {
        std::vector<std::string> codes;
        for (const auto& entry : list)
            codes.push_back(entry["code"]);
        return codes;
    }

    [[nodiscard]] static std::vector<nlohmann::ordered_json> bodies(const std::string& method, const std::string& path)
    {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& request : StoresTestEnv::server().requests(method, path))
            out.push_back(request.json());
        return out;
    }
    [[nodiscard]] static std::vector<nlohmann::ordered_json> storeWrites(const std::string& storeId = "s1")
    {
        return bodies("PUT", "/stores/" + storeId);
    }
    // The rows of a list whose object names start with `prefix`, in their order on screen.
    [[nodiscard]] std::vector<QWidget*> rows(const QString& prefix) const
    {
        auto found = window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^") + prefix));
        std::vector<QWidget*> out;
        for (QWidget* w : found)
            if (w->isVisible())
                out.push_back(w);
        std::sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) {
            return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
        });
        return out;
    }
    // `opener` pressed from the keys (reached by Tab, then Space), then the
    // confirmation button named `confirm` once its dialog shows it.
    [[nodiscard]] bool deleteFromTheKeys(QAbstractButton* opener, const QString& confirm)
    {
        if (!opener)
            return false;
        window->activateWindow();
        if (!waitFor([&] { return window->isActiveWindow(); }))
            return false;
        opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opener, Qt::Key_Space);
        QAbstractButton* yes = nullptr;
        if (!waitFor([&] { return (yes = find<QAbstractButton>(confirm)) != nullptr; }))
            return false;
        yes->setFocus(Qt::TabFocusReason);
        QTest::keyClick(yes, Qt::Key_Space);
        return true;
    }
    // Whether the focus is on `row` or a control inside it.
    [[nodiscard]] static bool focusIn(const QWidget* row)
    {
        const QWidget* focused = QApplication::focusWidget();
        return focused && (focused == row || row->isAncestorOf(focused));
    }
    // Whether a control shown in the window has the focus (after a delete,
    // the next key acts somewhere the merchant sees).
    [[nodiscard]] bool focusShown() const
    {
        const QWidget* focused = QApplication::focusWidget();
        return focused && focused != window.get() && focused->isVisible() && focused->window() == window.get();
    }
    // The texts of the snack bars shown from now on.
    std::shared_ptr<std::vector<QString>> recordSnacks()
    {
        auto shown = std::make_shared<std::vector<QString>>();
        QObject::connect(scope->snackBars(), &SnackBarQueue::currentChanged, window.get(), [this, shown] {
            if (const QString text = snackText(); !text.isEmpty())
                shown->push_back(text);
        });
        return shown;
    }
    void shot(const QString& name)
    {
        advance(400);
        selvo::testing::saveScreenshot(window.get(), name);
    }
    static QString suffixOf(Language language) { return codeOf(language); }

    // The seed record of a store.
    [[nodiscard]] static nlohmann::ordered_json seedStore(const std::string& id)
    {
        return *StoresTestEnv::server().find("stores", id);
    }
};

}  // namespace selvo::ui::testing

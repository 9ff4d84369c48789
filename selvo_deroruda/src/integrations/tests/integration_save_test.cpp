// The save path over a stores holder whose calls announce nothing: what the
// holder holds after a save comes from the save itself, whether its panel
// still stands or was closed while the answer was on its way.

#include "selvo_deroruda/src/integrations/save/integration_save.h"

#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "testing/run_task.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <string>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

// An answer held until the test lets it go, on a later turn of the loop.
class HeldAnswer final {
public:
    struct Wait {
        HeldAnswer* held;
        [[nodiscard]] bool await_ready() const noexcept { return held->m_let; }
        void await_suspend(std::coroutine_handle<> handle) const noexcept { held->m_waiting = handle; }
        void await_resume() const noexcept {}
    };
    [[nodiscard]] Wait wait() { return {this}; }

    void letGo(QObject* context)
    {
        m_let = true;
        if (const std::coroutine_handle<> handle = std::exchange(m_waiting, {}))
            QMetaObject::invokeMethod(context, [handle] { handle.resume(); }, Qt::QueuedConnection);
    }

private:
    std::coroutine_handle<> m_waiting;
    bool m_let = false;
};

class IntegrationSaveTest : public KitFixture {
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        // The answer waits for the test; no notice of it reaches the holder.
        auto calls = std::make_shared<StoresCalls>();
        calls->signedInUserId = [] { return std::optional<std::string>("u1"); };
        calls->findStore = [this](QString id, Json) -> QCoro::Task<Store> {
            Store read = served;
            read.id = id.toStdString();
            co_return read;
        };
        calls->updateStore = [this](StoreUpdate update, QString id) -> QCoro::Task<Store> {
            ++sent;
            co_await m_answer.wait();
            Store stored = opened();
            stored.id = id.toStdString();
            if (update.integrations)
                stored.integrations = *update.integrations;
            co_return stored;
        };
        const auto nothing = [](auto) { return StreamSubscription(); };
        calls->followCreated = nothing;
        calls->followFound = nothing;
        calls->followDeleted = nothing;
        stores = scope->addHolder(new ReraviriStoresBloc(calls));
        selvo::testing::runTask(stores->run(reraviri_stores_event::Set{opened()}));
    }

    static Store opened()
    {
        Store store;
        store.id = "s1";
        store.userId = "u1";
        store.name = "Nour";
        return store;
    }

    [[nodiscard]] std::optional<std::string> heldMeasurementId() const
    {
        const auto& store = stores->state().store;
        if (!store || !store->integrations.googleAnalytics)
            return std::nullopt;
        return store->integrations.googleAnalytics->id;
    }

    void answer() { m_answer.letGo(window.get()); }
    void holdNextAnswer() { m_answer = HeldAnswer(); }

    ReraviriStoresBloc* stores = nullptr;
    Store served = opened();  // what a read before a write answers
    int sent = 0;

private:
    HeldAnswer m_answer;
};

TEST_F(IntegrationSaveTest, TheHolderTakesTheAnswerAlsoWhenThePanelWentMeanwhile)
{
    struct Case {
        const char* name;
        bool publishAndClose;
        bool closedMeanwhile;  // Escape while the answer is on its way
        bool panelStays;
    };
    const Case cases[] = {
        {"panel standing", true, false, false},
        {"panel closed meanwhile", true, true, false},
        {"screen that closes by itself", false, false, true},
        {"screen that closes by itself, closed meanwhile", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selvo::testing::runTask(stores->run(reraviri_stores_event::Set{opened()}));
        holdNextAnswer();
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("savingPanel"));
        Route* route = openPanel(window.get(), content);
        advance(400);
        QPointer<QWidget> panel(content);
        auto edit = integrations::replaceMember(
            &StoreIntegrations::googleAnalytics, std::optional<GoogleAnalyticsIntegration>(GoogleAnalyticsIntegration{.id = "G-1"}));
        auto saving = integrations::saveIntegration(content, opened(), std::move(edit), {.publishAndClose = c.publishAndClose});
        if (c.closedMeanwhile) {
            route->dismiss();
            ASSERT_TRUE(waitUntil([&] {
                advance(100);
                return !panel;
            }));
        }
        answer();
        const Store stored = selvo::testing::runTask(std::move(saving));
        EXPECT_EQ(stored.integrations.googleAnalytics->id, "G-1");
        EXPECT_TRUE(waitUntil([&] { return heldMeasurementId() == "G-1"; }));
        advance(400);
        EXPECT_EQ(bool(panel), c.panelStays);
        if (panel)
            Route::of(panel)->dismiss();
        advance(400);
    }
}

// A form's change to a list entry (a custom field here) that a teammate
// deleted meanwhile fails the save with a word and sends nothing; a change to
// an entry still there goes as before.
TEST_F(IntegrationSaveTest, AChangeToAnEntryDeletedMeanwhileIsRefusedWithAWord)
{
    const auto field = [](const char* id, const char* label) { return CustomField{.id = id, .label = label}; };
    const auto record = [](std::vector<CustomField> fields) {
        return CustomFieldsIntegration{.definitions = List<CustomField>(std::move(fields))};
    };
    const CustomFieldsIntegration shown = record({field("f1", "Size"), field("f2", "Colour")});
    Store opener = opened();
    opener.integrations.customFields = shown;
    const auto save = [&](CustomFieldsIntegration mine) {
        return integrations::saveIntegration(
            window.get(), opener, integrations::changedMember(&StoreIntegrations::customFields, opener.integrations.customFields, std::move(mine)),
            {.publishAndClose = false, .reportFailure = false});
    };
    served.integrations.customFields = record({field("f2", "Colour")});  // f1 deleted elsewhere
    answer();

    QString told;
    try {
        (void)selvo::testing::runTask(save(record({field("f1", "Taille"), field("f2", "Colour")})));
    } catch (const integrations::RefusedUnsent& refusal) {
        EXPECT_EQ(refusal.why(), integrations::RefusedUnsent::Why::entryGone);
        told = refusal.wording().in(RootScope::translationsOf(window.get()));
    }
    EXPECT_EQ(told, QStringLiteral("An entry you changed was deleted elsewhere meanwhile, so nothing was saved. "
                                   "Open it again to see what is saved."));
    EXPECT_EQ(sent, 0);

    holdNextAnswer();
    answer();
    const Store stored = selvo::testing::runTask(save(record({field("f1", "Size"), field("f2", "Couleur")})));
    EXPECT_EQ(sent, 1);
    ASSERT_EQ(stored.integrations.customFields->definitions.size(), 1u);
    EXPECT_EQ(stored.integrations.customFields->definitions[0].label, "Couleur");
}

// Fields changed here that a teammate changed to other values meanwhile: one
// refusal names them all by their labels, with the teammate's value except for
// a secret, in the language it is read in; nothing is sent.
TEST_F(IntegrationSaveTest, AChangedMeanwhileRefusalNamesEveryFieldItIsAbout)
{
    const auto member = [](const char* apiKey, const char* tenantId) {
        return ZrexpressDeliveryIntegration{.id = "zr-1", .apiKey = apiKey, .tenantId = tenantId};
    };
    Store opener = opened();
    opener.integrations.zrexpress = member("key-0", "tenant-0");
    served.integrations.zrexpress = member("key-theirs", "tenant-theirs");
    const integrations::FieldNames names{
        .member = "zrexpress",
        .fields = {{.key = "tenantId", .label = QStringLiteral("Tenant ID")},
                   {.key = "apiKey", .label = QStringLiteral("API key"), .secret = true}}};
    const auto edit = [](StoreIntegrations& record) {
        ZrexpressDeliveryIntegration& zr = *record.zrexpress;
        const ZrexpressDeliveryIntegration from{.id = "zr-1", .apiKey = "key-0", .tenantId = "tenant-0"};
        integrations::takeChanged(zr, from, &ZrexpressDeliveryIntegration::apiKey, std::string("key-mine"));
        integrations::takeChanged(zr, from, &ZrexpressDeliveryIntegration::tenantId, std::string("tenant-mine"));
    };
    std::exception_ptr failure;
    try {
        (void)selvo::testing::runTask(
            integrations::saveIntegration(window.get(), opener, edit, {.reportFailure = false, .names = names}));
    } catch (...) {
        failure = std::current_exception();
    }
    EXPECT_EQ(sent, 0);
    ASSERT_TRUE(integrations::refusedUnsent(failure));
    const Wording told = failureWording(failure);
    EXPECT_EQ(told.in(RootScope::translationsOf(window.get())),
              QStringLiteral("Changed elsewhere while you were editing: Tenant ID (tenant-theirs), API key. Nothing was "
                             "saved; the form keeps your values, and saving again puts them in place of those."));
    open(800, 600, Language::ar);
    EXPECT_TRUE(told.in(RootScope::translationsOf(window.get())).startsWith(QStringLiteral("تغيّر في مكان آخر أثناء تعديلك: Tenant ID (tenant-theirs)، API key.")));
}

}  // namespace
}  // namespace selvo::ui::testing

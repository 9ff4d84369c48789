#pragma once

#include "selvo/core/http_types.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/counter/partner/send_money_dialog.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/counter/wallet/tests/wallet_fixture.h"

#include <fstream>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace selvo::ui::testing {

// Records where screens go.
class PartnerNavigation final : public Navigation {
public:
    using Navigation::Navigation;
    void go(const QString& location, std::any = {}) override { gone.push_back(location); }
    void push(const QString& location, std::any = {}) override { gone.push_back(location); }
    void pop() override {}
    [[nodiscard]] bool canPop() const override { return false; }
    void refresh() override {}
    [[nodiscard]] QString location() const override { return {}; }
    [[nodiscard]] QWidget* currentPage() const override { return page; }
    std::vector<QString> gone;
    QPointer<QWidget> page;  // the page a test says is shown
};

// The wallet fixture with the app-wide holders the partner screens read: the
// auth state, the remote configuration (the seed's unless published anew)
// and a recording navigation. u1 (demo@selvo.dz) is signed in.
class PartnerFixture : public WalletFixture {
public:
    void SetUp() override
    {
        WalletFixture::SetUp();
        selvo::testing::runTask(sv.configs.fetch());
        addHolders();
        server().clearLog();
    }

    void addHolders()
    {
        scope->addHolder(new AuthBloc(nullptr));
        provider = scope->addHolder(new ConfigProvider);
        provider->publish(sv.configs.cached());
        navigation = new PartnerNavigation;
        scope->addHolder<Navigation>(navigation);
        settle();
    }

    // The seed's remote configuration, to change a part of it.
    static nlohmann::ordered_json seedConfig()
    {
        std::ifstream in(std::string(SELVO_SEED_DIR) + "/configs.json");
        return nlohmann::ordered_json::parse(in);
    }

    // Sets u1's balance on the stand-in and reads the session again.
    static void setBalance(double balance)
    {
        for (auto user : server().items("users"))
            if (user["id"] == "u1") {
                user["wallet"]["balance"] = balance;
                server().put("users", user);
            }
        selvo::testing::runTask(sv.users->me());
    }

    // A user that the stand-in can find and pay.
    static void addUser(const char* id, const char* name, const char* email)
    {
        server().put("users", {{"id", id}, {"name", name}, {"email", email}, {"createdAt", "2024-01-01T00:00:00.000Z"},
                               {"updatedAt", "2024-01-01T00:00:00.000Z"}, {"wallet", {{"currency", "DZD"}, {"balance", 0.0}}}});
    }

    // Opens the dialog as the wallet actions do (from `context`, else the
    // window); the task runs until it closes.
    partner::SendMoneyDialog* openDialog(partner::SendMoneyOptions options = {}, QWidget* context = nullptr)
    {
        if (!options.calls)
            options.calls = countedCalls();
        dialogTask.emplace(partner::showSendMoneyDialog(context ? context : window.get(), std::move(options)));
        advance(300);
        return find<partner::SendMoneyDialog>(QStringLiteral("sendMoneyDialog"));
    }

    // The SDK's calls, the screens' reads of the session counted in
    // `sessionReads`, the next `refusedReads` of them answered 500. The SDK
    // reads the session on its own too (once the hub holds the user's channel
    // again after the server's reset, however late a loaded machine makes
    // that), so the server's log of those reads is not the screens'.
    partner::PartnerCallsRef countedCalls() const
    {
        auto calls = std::make_shared<partner::PartnerCalls>(*partner::sdkPartnerCalls());
        calls->refreshMe = [inner = calls->refreshMe, reads = sessionReads, refused = refusedReads] {
            ++*reads;
            if (*refused == 0)
                return inner();
            --*refused;
            return refusedRead();
        };
        return calls;
    }
    static QCoro::Task<User> refusedRead()
    {
        HttpResponse response;
        response.statusCode = 500;
        response.body = R"({"message":"down"})";
        throw HttpException(HttpException::Kind::BadResponse, "HTTP 500", response);
        co_return User{};
    }

    // Types into the recipient field as a user does (each key an edit).
    void type(const QString& text)
    {
        auto* field = find<QLineEdit>(QStringLiteral("recipientField"));
        field->setFocus();
        QTest::keyClicks(field, text);
        settle();
    }
    void clearRecipient()
    {
        auto* field = find<QLineEdit>(QStringLiteral("recipientField"));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        settle();
    }

    // The floating bar's text (copy notices, sent money, the portal's errors).
    [[nodiscard]] QString floatingText() const
    {
        auto* label = find<QLabel>(QStringLiteral("floatingSnackBarText"));
        return label ? label->text() : QString();
    }

    static std::vector<selvo::testing::LoggedRequest> searches() { return server().requests("GET", "/actions/searchUser"); }

    ConfigProvider* provider = nullptr;
    PartnerNavigation* navigation = nullptr;
    std::optional<QCoro::Task<>> dialogTask;
    std::shared_ptr<int> sessionReads = std::make_shared<int>(0);
    std::shared_ptr<int> refusedReads = std::make_shared<int>(0);
};

}  // namespace selvo::ui::testing

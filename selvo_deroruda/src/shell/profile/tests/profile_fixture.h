#pragma once

#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/shell/auth/tests/counted_session_reads.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/counter/wallet/tests/wallet_fixture.h"

#include <QTemporaryDir>

#include <any>

namespace selvo::ui::testing {

class ProfileNavigation final : public Navigation {
public:
    using Navigation::Navigation;
    void go(const QString& location, std::any = {}) override { gone.push_back(location); }
    void push(const QString& location, std::any = {}) override { gone.push_back(location); }
    void pop() override {}
    [[nodiscard]] bool canPop() const override { return false; }
    void refresh() override {}
    [[nodiscard]] QString location() const override { return QStringLiteral("/profile"); }
    std::vector<QString> gone;
};

// The wallet fixture plus the preferences store, AuthBloc (the screens' reads
// of the session counted in `sessionReads`) and a recording navigation.
class ProfileFixture : public WalletFixture {
public:
    void SetUp() override
    {
        WalletFixture::SetUp();
        addHolders();
    }

    void reopen(int width, int height, Language language)
    {
        openRoot(width, height, language);
        addHolders();
    }

    template <typename W>
    W* show(W* widget)
    {
        window->layout()->addWidget(widget);
        widget->show();
        settle();
        return widget;
    }

    PreferencesStore* prefs = nullptr;
    AuthBloc* auth = nullptr;
    ProfileNavigation* navigation = nullptr;
    CountedSessionReads sessionReads;
    QTemporaryDir dir;

private:
    void addHolders()
    {
        prefs = new PreferencesStore(dir.filePath(QStringLiteral("preferences.json")));
        scope->addHolder(prefs);
        auth = scope->addHolder(new AuthBloc(sessionReads.calls(), nullptr));
        navigation = new ProfileNavigation;
        scope->addHolder<Navigation>(navigation);
        settle();
    }
};

}  // namespace selvo::ui::testing

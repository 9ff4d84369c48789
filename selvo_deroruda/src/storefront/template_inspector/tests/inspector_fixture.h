#pragma once

#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"

#include <QLabel>

namespace selvo::ui::testing {

// The stores screens' root view with a current store to choose and the
// floating snack bar to read.
class InspectorFixture : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }

    void chooseStore(const std::string& id)
    {
        ASSERT_TRUE(setCurrentStore(id));
        server().clearLog();
    }
    [[nodiscard]] QString floatingText() const
    {
        auto* label = find<QLabel>(QStringLiteral("floatingSnackBarText"));
        return label ? label->text() : QString();
    }
};

}  // namespace selvo::ui::testing

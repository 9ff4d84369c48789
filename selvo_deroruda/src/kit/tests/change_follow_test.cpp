#include "selvo_deroruda/src/kit/core/change_follow.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

namespace selvo::ui {
namespace {

using selvo::testing::waitUntil;

// A screen showing one store's orders; it counts the reloads the notices start.
class OrdersScreen final : public QWidget {
public:
    explicit OrdersScreen(QString storeId, int* reloads) : m_reloads(reloads)
    {
        m_changes.follow(ChangeFilter{.resource = QStringLiteral("orders"), .storeId = std::move(storeId)},
                         [this](const std::vector<ChangeNotice>& notices) { reload(notices); });
    }
    void reload(const std::vector<ChangeNotice>& notices)
    {
        ++*m_reloads;
        heard.insert(heard.end(), notices.begin(), notices.end());
        if (closesOnNotice)
            delete this;
    }
    std::vector<ChangeNotice> heard;
    bool closesOnNotice = false;
    ChangeFollow m_changes;

private:
    int* m_reloads;
};

void delivered()
{
    ASSERT_TRUE(waitUntil([] { return !changeNotices().hasPending(); }));
}

TEST(ChangeFollow, AScreenHearsItsStoreOncePerTurnAndNothingOnceItWent)
{
    int reloads = 0;
    auto screen = std::make_unique<OrdersScreen>(QStringLiteral("s1"), &reloads);
    int otherReloads = 0;
    auto other = std::make_unique<OrdersScreen>(QStringLiteral("s2"), &otherReloads);

    // An edit and a create of the same turn: one reload.
    markChange(QStringLiteral("orders"), QStringLiteral("s1"), QStringLiteral("o1"), ChangeKind::updated);
    markChange(QStringLiteral("orders"), QStringLiteral("s1"), QStringLiteral("o2"), ChangeKind::created);
    markChange(QStringLiteral("products"), QStringLiteral("s1"), QStringLiteral("p1"), ChangeKind::updated);
    delivered();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(screen->heard.size(), 2u);
    EXPECT_EQ(otherReloads, 0);

    // Gone before the delivery: nothing reaches it (no use after free).
    markChange(QStringLiteral("orders"), QStringLiteral("s2"), QStringLiteral("o9"), ChangeKind::deleted);
    markChange(QStringLiteral("orders"), {}, QStringLiteral("o3"), ChangeKind::deleted);  // store not known: both hear it
    other.reset();
    delivered();
    EXPECT_EQ(reloads, 2);

    // A screen that closes while it handles a notice, beside one that stays.
    int stayingReloads = 0;
    OrdersScreen staying(QStringLiteral("s1"), &stayingReloads);
    screen.release()->closesOnNotice = true;
    markChange(QStringLiteral("orders"), QStringLiteral("s1"), QStringLiteral("o4"), ChangeKind::updated);
    delivered();
    EXPECT_EQ(reloads, 3);
    EXPECT_EQ(stayingReloads, 1);
    markChange(QStringLiteral("orders"), QStringLiteral("s1"), QStringLiteral("o5"), ChangeKind::updated);
    delivered();
    EXPECT_EQ(reloads, 3);
    EXPECT_EQ(stayingReloads, 2);
}

TEST(ChangeFollow, FollowingAgainReplacesAndLeaveStops)
{
    int reloads = 0;
    OrdersScreen screen(QStringLiteral("s1"), &reloads);
    ASSERT_TRUE(screen.m_changes.isFollowing());
    screen.m_changes.follow({ChangeFilter{.resource = QStringLiteral("orders"), .storeId = QStringLiteral("s2")},
                             ChangeFilter{.resource = QStringLiteral("stores"), .storeId = QStringLiteral("s2")}},
                            [&screen](const std::vector<ChangeNotice>& notices) { screen.reload(notices); });
    markChange(QStringLiteral("orders"), QStringLiteral("s1"), QStringLiteral("o1"), ChangeKind::updated);
    delivered();
    EXPECT_EQ(reloads, 0);
    markChange(QStringLiteral("stores"), QStringLiteral("s2"), QStringLiteral("s2"), ChangeKind::updated);
    markChange(QStringLiteral("orders"), QStringLiteral("s2"), QStringLiteral("o1"), ChangeKind::updated);
    delivered();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(screen.heard.size(), 2u);

    screen.m_changes.leave();
    EXPECT_FALSE(screen.m_changes.isFollowing());
    markChange(QStringLiteral("stores"), QStringLiteral("s2"), QStringLiteral("s2"), ChangeKind::updated);
    delivered();
    EXPECT_EQ(reloads, 1);
}

}  // namespace
}  // namespace selvo::ui

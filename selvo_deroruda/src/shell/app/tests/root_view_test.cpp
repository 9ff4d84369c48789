#include "selvo_deroruda/src/shell/app/blur_feature.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/zoom_canvas.h"
#include "selvo_deroruda/src/shell/router/location.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

#include <QLabel>

namespace selvo::ui {
namespace {

TEST(DeepLinkTest, WebAppLinksBecomeInAppLocations)
{
    const QString host = "app.selvo.local";
    struct Case {
        const char* link;
        const char* location;
    } cases[] = {
        {"https://app.selvo.local/store-invites/s1/i1?token=t", "/join?storeId=s1&inviteId=i1&token=t"},
        {"https://app.selvo.local/stores/s1/invites/i1", "/join?storeId=s1&inviteId=i1"},
        {"https://app.selvo.local/stores/s1/invites/i1?token=", "/join?storeId=s1&inviteId=i1&token="},
        // Ids of every shape reach the invitation whole, an encoded "/" too, each decoded once.
        {"https://app.selvo.local/store-invites/s1/inv_1?token=t", "/join?storeId=s1&inviteId=inv_1&token=t"},
        {"https://app.selvo.local/stores/s_1/invites/a-b_9", "/join?storeId=s_1&inviteId=a-b_9"},
        {"https://app.selvo.local/stores/s1/invites/a%2Fb", "/join?storeId=s1&inviteId=a%2Fb"},
        {"https://app.selvo.local/store-invites/s%2F1/a%2Fb", "/join?storeId=s%2F1&inviteId=a%2Fb"},
        {"https://app.selvo.local/stores/s1/invites/a%20b%2B%25", "/join?storeId=s1&inviteId=a%20b%2B%25"},
        {"https://app.selvo.local/stores/s1/invites/i1/extra", "/stores/s1/invites/i1/extra"},
        // Any other page keeps its path as sent: the router decodes it once, an encoded "?", "#" or "%" stays the path's.
        {"https://app.selvo.local/stores/s1/orders/o%3F1", "/stores/s1/orders/o%3F1"},
        {"https://app.selvo.local/stores/s1/orders/o%231?tab=2", "/stores/s1/orders/o%231?tab=2"},
        {"https://app.selvo.local/stores/s1/products/p%2541", "/stores/s1/products/p%2541"},
        {"https://app.selvo.local?auth_code=x", "/?auth_code=x"},
        {"https://app.selvo.local/stores/s1/orders?tab=2&q=a%26b", "/stores/s1/orders?tab=2&q=a%26b"},
        {"https://app.selvo.local/tools/logoStudio", "/tools/logoStudio"},
        {"https://elsewhere.example/stores/s1", "<none>"},
        {"selvo://auth?code=c&state=s", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deepLinkLocation(QUrl(QString::fromUtf8(c.link)), host).value_or("<none>"), c.location) << c.link;
    // The page opened holds the id as the link meant it.
    const RouterLocation opened =
        RouterLocation::parse(deepLinkLocation(QUrl("https://app.selvo.local/stores/s1/orders/o%3F1"), host).value_or(""));
    EXPECT_EQ(opened.path, "/stores/s1/orders/o?1");
    EXPECT_TRUE(opened.query.isEmpty());
}

class ZoomTest : public testing::KitFixture {};

TEST_F(ZoomTest, ScalesTheCanvasAndKeepsTheScope)
{
    open(1280, 720);
    auto* content = new QLabel("content");
    content->setObjectName("zoomed");
    auto* canvas = new ZoomCanvas(content, window.get());
    ZoomCanvas::installParentResolver();
    canvas->setGeometry(window->rect());
    canvas->show();
    canvas->setZoom(1.25);
    settle();
    EXPECT_EQ(canvas->canvasSize(), QSize(1024, 576));
    EXPECT_EQ(content->size(), QSize(1024, 576));
    // Lookups from inside the zoomed canvas still find the window's scope.
    EXPECT_EQ(RootScope::of(content), scope.get());
    struct Case {
        double asked;
        double applied;
    } clamps[] = {{2.0, 1.5}, {0.5, 0.6}, {1.0, 1.0}, {std::nan(""), 1.0}};
    for (const auto& c : clamps) {
        canvas->setZoom(c.asked);
        EXPECT_DOUBLE_EQ(canvas->zoom(), c.applied) << c.asked;
    }
    EXPECT_EQ(content->parentWidget(), canvas);  // back in the plain tree at 1.0
    EXPECT_EQ(content->size(), QSize(1280, 720));
}

TEST_F(ZoomTest, BlurFeatureWrapsAnEmptyBoxWhenThereIsNoScreen)
{
    auto* overlay = new QLabel("locked");
    BlurFeature blur(nullptr, overlay, window.get());
    blur.resize(400, 300);
    ASSERT_NE(blur.child(), nullptr);
    EXPECT_EQ(blur.findChild<QWidget*>("blurLayer")->isVisible(), false);
    blur.show();
    blur.setBlurred(true);
    EXPECT_TRUE(blur.findChild<QWidget*>("blurLayer")->isVisible());
    EXPECT_NE(blur.child()->graphicsEffect(), nullptr);
    // The overlay, left unmeasured while hidden, stands centred in the layer once blurred.
    for (const QSize size : {QSize(400, 300), QSize(600, 500)}) {
        blur.resize(size);
        const QSize layer = size + QSize(20, 20);
        EXPECT_EQ(overlay->geometry(), QRect(QPoint((layer.width() - overlay->sizeHint().width()) / 2,
                                                    (layer.height() - overlay->sizeHint().height()) / 2),
                                             overlay->sizeHint()))
            << size.width();
    }
    blur.setBlurred(false);
    EXPECT_EQ(blur.child()->graphicsEffect(), nullptr);
}

}  // namespace
}  // namespace selvo::ui

#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "testing/stand_in/shared_server.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace selvo::ui::testing {
namespace {

class ExternalLinks : public KitFixture {
public:
    void SetUp() override
    {
        open(800, 600);
        launcher = static_cast<RecordingUrlLauncher*>(scope->addHolder<UrlLauncher>(new RecordingUrlLauncher));
    }
    // Lets the bar come in, then reads it.
    QString shownBar()
    {
        advance(400);
        return snackText();
    }

    RecordingUrlLauncher* launcher = nullptr;
};

// With nothing to open a link, the bar tells why by the link's kind (or the
// caller's own text); an opened link shows nothing.
TEST_F(ExternalLinks, ALinkNothingOpensIsToldWithItsReason)
{
    struct Case {
        const char* url;
        bool opens;
        QString failure;
        QString shown;  // part of the bar's text; empty: no bar
    };
    const Case cases[] = {
        {"https://shop.example/p/1", false, {}, "No web browser was found"},
        {"mailto:support@selvo.dz?subject=x", false, {}, "No e-mail application was found"},
        {"tel:+213555000000", false, {}, "No application was found for this call"},
        {"geo:36.7,3.05", false, {}, "No application could open this link"},
        {"https://shop.example/label.pdf", false, "Failed to open label", "Failed to open label"},
        {"https://shop.example/p/2", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        SetUp();
        launcher->answer = c.opens;
        const bool opened = openLinkOrTell(window.get(), QUrl(QString::fromLatin1(c.url)), {.failure = c.failure});
        EXPECT_EQ(opened, c.opens);
        ASSERT_EQ(launcher->launched.size(), 1u);
        EXPECT_EQ(launcher->launched[0], QUrl(QString::fromLatin1(c.url)));
        const QString bar = shownBar();
        if (c.shown.isEmpty())
            EXPECT_TRUE(bar.isEmpty()) << bar.toStdString();
        else
            EXPECT_TRUE(bar.contains(c.shown)) << bar.toStdString();
    }
    // Outside links whose scheme is not allowed are refused before any launcher.
    SetUp();
    EXPECT_FALSE(openOutside(window.get(), QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_TRUE(launcher->launched.empty());
}

// "Save PDF" on the bar downloads the document into the file the user named;
// a refused download says so and writes nothing.
TEST_F(ExternalLinks, SavePdfWritesTheDocumentOrTellsWhyNot)
{
    auto& server = selvo::testing::sharedServer();
    server.reset();
    const QByteArray pdf = "%PDF-1.4\n% label\n%%EOF\n";
    server.outsideRoute("GET", "/saved-documents/ok\\.pdf", [pdf](const selvo::testing::LoggedRequest&) {
        return std::optional(selvo::testing::Answer{.status = 200, .body = pdf.toStdString()});
    });
    server.outsideRoute("GET", "/saved-documents/gone\\.pdf", [](const selvo::testing::LoggedRequest&) {
        return std::optional(selvo::testing::Answer::json(500, {{"message", "label store down"}}));
    });
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    QTemporaryDir dir;
    struct Case {
        const char* path;
        bool saved;
        QString shown;
    };
    const Case cases[] = {{"/saved-documents/ok.pdf", true, "Saved: "}, {"/saved-documents/gone.pdf", false, "The file could not be saved"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SetUp();
        const QString target = dir.filePath(QStringLiteral("label.pdf"));
        QFile::remove(target);
        std::vector<QString> suggested;
        SavePathChooser choose = [&suggested, target](QString name, QString) -> QCoro::Task<std::optional<QString>> {
            suggested.push_back(name);
            co_return std::optional(target);
        };
        bool done = false;
        auto run = [&]() -> QCoro::Task<> {
            co_await saveLinkedFile(window.get(), QUrl(QString::fromStdString(base + c.path)), QStringLiteral("L-1.pdf"),
                                    choose);
            done = true;
        };
        auto task = run();
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return done; }, 8000));
        EXPECT_EQ(suggested, std::vector<QString>{QStringLiteral("L-1.pdf")});
        EXPECT_EQ(QFile::exists(target), c.saved);
        if (c.saved) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), pdf);
        }
        EXPECT_TRUE(shownBar().contains(c.shown)) << snackText().toStdString();
        // The path as the system writes it (backslashes on Windows).
        if (c.saved) {
            EXPECT_TRUE(shownBar().contains(QDir::toNativeSeparators(target))) << snackText().toStdString();
        }
    }
    // The bar of a label nothing opened carries the action.
    SetUp();
    launcher->answer = false;
    openLinkOrTell(window.get(), QUrl(QString::fromStdString(base + "/saved-documents/ok.pdf")),
                   {.action = savePdfAction(window.get(), QUrl(QString::fromStdString(base + "/saved-documents/ok.pdf")),
                                            QStringLiteral("ok.pdf"))});
    advance(400);
    auto* bar = scope->snackBars()->current();
    ASSERT_NE(bar, nullptr);
    auto* action = bar->findChild<QPushButton*>(QStringLiteral("snackBarAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Save PDF"));
}

}  // namespace
}  // namespace selvo::ui::testing

#include "selvo_deroruda/src/catalogue/landing_wizard/curated_image_grid.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/curated_images.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/tests/image_path_fixture.h"
#include "selvo_deroruda/src/shared/media/media_picker.h"
#include "selvo_deroruda/src/shared/media/media_picker_session.h"
#include "testing/stand_in/logged_parts.h"
#include "testing/run_task.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/tests/item_keys_steps.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <map>

namespace selvo::ui::landing_wizard::testing {
namespace {

using Step = ProductLandingPageWizardStepId;
using Urls = std::vector<std::string>;

class ImagesStepTest : public ImagePathFixture {
public:
    void SetUp() override
    {
        ImagePathFixture::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    void openImagesStep() { showStep(Step::images, buildImagesStep); }
    [[nodiscard]] CuratedImageGrid* grid() const { return find<CuratedImageGrid>(QStringLiteral("curatedImageGrid")); }
    void clickAt(QWidget* target, QPointF at)
    {
        QTest::mouseClick(target, Qt::LeftButton, {}, at.toPoint());
        settle();
    }
    static void putOnClipboard(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }
    // Types `label` into the open label dialog and confirms it with Enter.
    void answerLabelDialog(const QString& label)
    {
        auto* field = find<QLineEdit>(QStringLiteral("imageLabelField"));
        ASSERT_NE(field, nullptr);
        field->setText(label);
        QTest::keyClick(field, Qt::Key_Return);
        advance(400);
    }
    static std::vector<selvo::testing::LoggedRequest> uploads() { return server().requests("POST", "/services/files"); }
    // A stored file's answer, sent after `delayMs`.
    static void scriptUpload(const std::string& path, int delayMs)
    {
        selvo::testing::Answer answer;
        answer.body = R"({"name":")" + path + R"(","path":")" + path + R"(","type":"file"})";
        answer.delay = std::chrono::milliseconds(delayMs);
        server().script("POST", "/services/files", answer, 1);
    }
    static std::string storedUrl(const std::string& path)
    {
        FileObject file;
        file.name = path;
        file.path = path;
        return file.url();
    }
    WizardState& state() { return wizard->state(); }
};

TEST_F(ImagesStepTest, SeedingTakesThePhotoThenTheMediaOncePerProduct)
{
    struct Case {
        std::optional<std::string> photo;
        std::vector<std::string> media;
        Urls expected;
    } cases[] = {
        {"https://cdn.example/a.jpg", {"  https://cdn.example/a.jpg ", "https://cdn.example/b.jpg", "", "https://cdn.example/b.jpg"},
         {"https://cdn.example/a.jpg", "https://cdn.example/b.jpg"}},
        {"  ", {" https://cdn.example/c.jpg"}, {"https://cdn.example/c.jpg"}},
        {std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        const auto images = curatedImagesOfProduct(product("p1", c.photo, c.media));
        EXPECT_EQ(urlsOf(images), c.expected);
        if (c.photo && !images.empty() && images.front().value == *c.photo) {
            EXPECT_EQ(images.front().label, std::optional<std::string>("Shoe"));
            EXPECT_EQ(images.back().label, std::nullopt);
        }
    }

    // The merchant's changes survive going back and forth with the same product.
    state().selectedProduct = product("p1", "https://cdn.example/a.jpg", {"https://cdn.example/b.jpg"});
    seedCuratedImagesFromProductIfNeeded(*wizard);
    EXPECT_EQ(state().seededImagesProductId, std::optional<QString>(QStringLiteral("p1")));
    state().curatedImages.clear();
    seedCuratedImagesFromProductIfNeeded(*wizard);
    EXPECT_TRUE(state().curatedImages.empty());
    // Another product replaces them, even with nothing to offer.
    state().selectedProduct = product("p2", std::nullopt, {"https://cdn.example/d.jpg"});
    seedCuratedImagesFromProductIfNeeded(*wizard);
    EXPECT_EQ(urlsOf(state().curatedImages), Urls{"https://cdn.example/d.jpg"});
    state().selectedProduct = product("p3", std::nullopt, {});
    seedCuratedImagesFromProductIfNeeded(*wizard);
    EXPECT_TRUE(state().curatedImages.empty());
    // Without a product nothing happens.
    state().selectedProduct.reset();
    state().curatedImages = {image("x")};
    seedCuratedImagesFromProductIfNeeded(*wizard);
    EXPECT_EQ(urlsOf(state().curatedImages), Urls{"x"});
}

TEST_F(ImagesStepTest, ListOperationsFollowTheMoveRuleAndIgnoreOutsidePositions)
{
    struct Case {
        int from, to;
        Urls expected;
    } moves[] = {{0, 2, {"B", "A", "C"}}, {2, 0, {"C", "A", "B"}}, {0, 3, {"B", "C", "A"}}, {1, 1, {"A", "B", "C"}},
                 {5, 0, {"A", "B", "C"}}};
    for (const Case& c : moves) {
        state().curatedImages = {image("A"), image("B"), image("C")};
        reorderCuratedImage(*wizard, c.from, c.to);
        EXPECT_EQ(urlsOf(state().curatedImages), c.expected) << c.from << " -> " << c.to;
    }
    state().curatedImages = {image("A"), image("B")};
    removeCuratedImage(*wizard, 2);
    removeCuratedImage(*wizard, -1);
    replaceCuratedImage(*wizard, 2, image("Z"));
    EXPECT_EQ(urlsOf(state().curatedImages), (Urls{"A", "B"}));
    relabelCuratedImage(*wizard, 1, QStringLiteral("  Back view "));
    EXPECT_EQ(state().curatedImages[1].label, std::optional<std::string>("Back view"));
    EXPECT_EQ(state().curatedImages[1].value, "B");
    relabelCuratedImage(*wizard, 1, QStringLiteral("   "));
    EXPECT_EQ(state().curatedImages[1].label, std::nullopt);
}

TEST_F(ImagesStepTest, TilesRemoveAndDragInListOrder)
{
    state().curatedImages = {image("https://cdn.example/a.jpg"), image("https://cdn.example/b.jpg"),
                             image("https://cdn.example/c.jpg")};
    openImagesStep();
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(find<QWidget>(QStringLiteral("imagePickerEmptyState")), nullptr);
    EXPECT_EQ(grid()->count(), 3);

    clickAt(grid(), grid()->removeButtonRect(1).center());
    EXPECT_EQ(urlsOf(state().curatedImages), (Urls{"https://cdn.example/a.jpg", "https://cdn.example/c.jpg"}));
    ASSERT_EQ(grid()->count(), 2);

    // Dragging the first tile onto the second moves it after it.
    CuratedImageGrid* g = grid();
    const QPoint from = g->cellRect(0).center().toPoint();
    const QPoint to = g->cellRect(1).center().toPoint();
    QTest::mousePress(g, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), g->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(g, &move);
    QTest::mouseRelease(g, Qt::LeftButton, {}, to);
    settle();
    EXPECT_EQ(urlsOf(state().curatedImages), (Urls{"https://cdn.example/c.jpg", "https://cdn.example/a.jpg"}));

    // Removing the last one shows the empty state.
    removeCuratedImage(*wizard, 0);
    removeCuratedImage(*wizard, 0);
    settle();
    EXPECT_EQ(grid(), nullptr);
    EXPECT_NE(find<QWidget>(QStringLiteral("imagePickerEmptyState")), nullptr);
}

TEST_F(ImagesStepTest, LibraryPicksAppendNewFilesOnce)
{
    const std::string present = storedUrl("logo.png");
    state().curatedImages = {image(present)};
    openImagesStep();
    clickAt(grid(), grid()->cellRect(1).center());  // the add tile
    auto* picker = find<MediaPickerDialog>(QStringLiteral("mediaPicker"));
    ASSERT_NE(picker, nullptr);
    FileObject logo, banner;
    logo.name = logo.path = "logo.png";
    banner.name = banner.path = "banner.jpg";
    picker->session()->handleFilesSelected({logo, banner, banner});
    settle();
    click(find<QPushButton>(QStringLiteral("mediaPickerSave")));
    advance(400);
    EXPECT_EQ(urlsOf(state().curatedImages), (Urls{present, storedUrl("banner.jpg")}));

    // Dismissed: nothing changes.
    clickAt(grid(), grid()->cellRect(2).center());
    ASSERT_NE(find<QPushButton>(QStringLiteral("mediaPickerCancel")), nullptr);
    click(find<QPushButton>(QStringLiteral("mediaPickerCancel")));
    advance(400);
    EXPECT_EQ(state().curatedImages.size(), 2u);
}

TEST_F(ImagesStepTest, PastedPngIsPendingUntilItsUploadReplacesIt)
{
    openImagesStep();
    // Text only: nothing, no message, no request.
    auto* text = new QMimeData;
    text->setText(QStringLiteral("not a picture"));
    putOnClipboard(text);
    click(find<QPushButton>(QStringLiteral("pasteFromClipboard")));
    EXPECT_TRUE(state().curatedImages.empty());
    EXPECT_TRUE(uploads().empty());
    EXPECT_EQ(snackText(), QString());

    auto* png = new QMimeData;
    png->setData(QStringLiteral("image/png"), pngBytes());
    png->setText(QStringLiteral("ignored"));
    putOnClipboard(png);
    scriptUpload("ai/refs/pasted.png", 300);
    click(find<QPushButton>(QStringLiteral("pasteFromClipboard")));
    ASSERT_EQ(state().curatedImages.size(), 1u);
    EXPECT_TRUE(isPendingImageUrl(state().curatedImages[0].value));
    EXPECT_TRUE(hasPendingImage(state().curatedImages));
    ASSERT_NE(grid(), nullptr);
    EXPECT_NE(grid()->findChild<QWidget*>(QStringLiteral("pendingImageSpinner")), nullptr);
    clickAt(grid(), grid()->removeButtonRect(0).center());  // inactive while uploading
    EXPECT_EQ(state().curatedImages.size(), 1u);

    ASSERT_TRUE(waitFor([&] { return !hasPendingImage(state().curatedImages); }));
    EXPECT_EQ(urlsOf(state().curatedImages), Urls{storedUrl("ai/refs/pasted.png")});
    ASSERT_EQ(uploads().size(), 1u);
    const auto parts = selvo::testing::loggedParts(uploads()[0].body);
    std::map<std::string, selvo::testing::LoggedPart> byName;
    for (const auto& part : parts)
        byName[part.name] = part;
    EXPECT_EQ(byName["folder"].data, "/ai/refs");
    EXPECT_EQ(byName["width"].data, "1600");
    EXPECT_EQ(byName["quality"].data, "80");
    EXPECT_EQ(byName.count("height"), 0u);
    EXPECT_TRUE(QString::fromStdString(byName["file"].fileName).contains(QRegularExpression(QStringLiteral("^pasted_\\d{13}\\.png$"))))
        << byName["file"].fileName;
    EXPECT_EQ(byName["file"].data, pngBytes().toStdString());
}

TEST_F(ImagesStepTest, UploadsLandInTheirOwnEntriesAndFailuresRemoveThem)
{
    state().curatedImages = {image("https://cdn.example/a.jpg")};
    openImagesStep();
    scriptUpload("ai/refs/one.png", 400);
    auto first = addCuratedImageFromBytes(*wizard, pngBytes(Qt::red), QStringLiteral("one.png"));
    // Scripted answers go by arrival: let the first request arrive first.
    ASSERT_TRUE(waitFor([] { return uploads().size() == 1; }));
    scriptUpload("ai/refs/two.png", 100);
    auto second = addCuratedImageFromBytes(*wizard, pngBytes(Qt::blue), QString());
    ASSERT_EQ(state().curatedImages.size(), 3u);
    EXPECT_NE(state().curatedImages[1].value, state().curatedImages[2].value);
    // The merchant removes the first picture while both upload.
    removeCuratedImage(*wizard, 0);
    ASSERT_TRUE(waitFor([&] { return !hasPendingImage(state().curatedImages); }));
    EXPECT_EQ(urlsOf(state().curatedImages), (Urls{storedUrl("ai/refs/one.png"), storedUrl("ai/refs/two.png")}));

    // A failed paste drops its tile and shows the error.
    server().script("POST", "/services/files", {.status = 500, .body = R"({"message":"Disk full"})"}, 1);
    auto* png = new QMimeData;
    png->setData(QStringLiteral("image/png"), pngBytes());
    putOnClipboard(png);
    auto paste = pasteCuratedImageFromClipboard(*wizard);
    EXPECT_EQ(state().curatedImages.size(), 3u);
    ASSERT_TRUE(waitFor([&] { return state().curatedImages.size() == 2u; }));
    settle();
    EXPECT_FALSE(snackText().isEmpty());
    EXPECT_EQ(urlsOf(state().curatedImages), (Urls{storedUrl("ai/refs/one.png"), storedUrl("ai/refs/two.png")}));
}

TEST_F(ImagesStepTest, ALongPressOnTheAddTilePastesWithoutOpeningTheLibrary)
{
    state().curatedImages = {image("https://cdn.example/a.jpg")};
    openImagesStep();
    auto* png = new QMimeData;
    png->setData(QStringLiteral("image/png"), pngBytes());
    putOnClipboard(png);
    scriptUpload("ai/refs/held.png", 0);
    const QPoint add = grid()->cellRect(1).center().toPoint();
    QTest::mousePress(grid(), Qt::LeftButton, {}, add);
    advance(500);
    QTest::mouseRelease(grid(), Qt::LeftButton, {}, add);
    settle();
    EXPECT_EQ(find<MediaPickerDialog>(QStringLiteral("mediaPicker")), nullptr);
    ASSERT_TRUE(waitFor([&] { return state().curatedImages.size() == 2u && !hasPendingImage(state().curatedImages); }));
    EXPECT_EQ(state().curatedImages[1].value, storedUrl("ai/refs/held.png"));
}

TEST_F(ImagesStepTest, DoubleClickRelabelsTheTile)
{
    state().curatedImages = {image("https://cdn.example/a.jpg", "Shoe"), image("https://cdn.example/b.jpg")};
    openImagesStep();
    QTest::mouseDClick(grid(), Qt::LeftButton, {}, grid()->cellRect(1).center().toPoint());
    settle();
    // A language chosen while the dialog is open: its title and hint follow, the typing stays.
    auto* field = find<QLineEdit>(QStringLiteral("imageLabelField"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("So"));
    const QString englishTitle = find<QLabel>(QStringLiteral("formDialogTitle"))->text();
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    settle();
    const auto& french = RootScope::translationsOf(window.get()).productLandingPageWizard().stepImages();
    EXPECT_NE(englishTitle, french.imageLabel());
    EXPECT_EQ(find<QLabel>(QStringLiteral("formDialogTitle"))->text(), french.imageLabel());
    EXPECT_EQ(field->placeholderText(), french.imageLabelHint());
    EXPECT_EQ(field->text(), QStringLiteral("So"));
    answerLabelDialog(QStringLiteral("Sole"));
    EXPECT_EQ(state().curatedImages[1].label, std::optional<std::string>("Sole"));
    EXPECT_EQ(state().curatedImages[0].label, std::optional<std::string>("Shoe"));
}

// The grid from the keys, right to left: the arrows walk its cells in reading
// order, Home and End go to the first picture and the add tile, Ctrl with an arrow moves a tile, Delete removes it, Enter relabels a
// tile and picks on the add tile; the cell stays where it was across rebuilds.
TEST_F(ImagesStepTest, TheGridAnswersTheKeysInReadingOrder)
{
    openWizard(900, 640, Language::ar);
    state().curatedImages = {image("https://cdn.example/a.jpg"), image("https://cdn.example/b.jpg"),
                             image("https://cdn.example/c.jpg")};
    openImagesStep();
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_NE(grid(), nullptr);
        grid()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid(), k, modifiers);
        settle();
    };
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    const struct {
        Qt::Key key;
        int current;
    } walk[] = {{Qt::Key_Left, 1}, {Qt::Key_Right, 0}, {Qt::Key_Right, 0}, {Qt::Key_Left, 1},
                {Qt::Key_Left, 2}, {Qt::Key_Left, 3}, {Qt::Key_Left, 3}, {Qt::Key_Right, 2},
                {Qt::Key_Home, 0}, {Qt::Key_End, 3}, {Qt::Key_Home, 0}, {Qt::Key_Left, 1}, {Qt::Key_Left, 2}};
    for (const auto& step : walk) {
        key(step.key);
        EXPECT_EQ(grid()->current(), step.current) << step.key;
        EXPECT_TRUE(showsFocusMark(grid())) << step.key;
    }
    // Ctrl with the reading start's arrow moves the third picture before the second.
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(urlsOf(state().curatedImages),
              (Urls{"https://cdn.example/a.jpg", "https://cdn.example/c.jpg", "https://cdn.example/b.jpg"}));
    EXPECT_EQ(grid()->current(), 1);
    key(Qt::Key_Delete);
    EXPECT_EQ(urlsOf(state().curatedImages), (Urls{"https://cdn.example/a.jpg", "https://cdn.example/b.jpg"}));
    EXPECT_EQ(grid()->current(), 1);

    key(Qt::Key_Return);
    answerLabelDialog(QStringLiteral("Sole"));
    EXPECT_EQ(state().curatedImages[1].label, std::optional<std::string>("Sole"));

    key(Qt::Key_Down);
    EXPECT_EQ(grid()->current(), 2);  // the add tile, the last cell
    key(Qt::Key_Space);
    EXPECT_NE(find<MediaPickerDialog>(QStringLiteral("mediaPicker")), nullptr);
}

// The grid holding the focus with no cell shown as current (the code put the
// focus there, a tile clicked): the first Delete shows the current tile, and
// only the next removes it.
TEST_F(ImagesStepTest, DeleteRemovesOnlyATileShownAsCurrent)
{
    openWizard(900, 640, Language::en);
    state().curatedImages = {image("https://cdn.example/a.jpg"), image("https://cdn.example/b.jpg"),
                             image("https://cdn.example/c.jpg")};
    openImagesStep();
    ASSERT_NE(grid(), nullptr);
    const struct {
        const char* what;
        std::function<void()> leave;
        Urls left;
    } cases[] = {
        {"focused by the code",
         [&] {
             ASSERT_TRUE(selvo::ui::testing::walkFromTheKeys(grid(), 1, Qt::Key_Right));
             selvo::ui::testing::clickAside(window.get());
             grid()->clearFocus();
             grid()->setFocus(Qt::OtherFocusReason);
         },
         {"https://cdn.example/a.jpg", "https://cdn.example/c.jpg"}},
        {"a tile clicked",
         [&] {
             ASSERT_TRUE(selvo::ui::testing::walkFromTheKeys(grid(), 1, Qt::Key_Right));
             clickAt(grid(), grid()->cellRect(0).center());
             grid()->setFocus(Qt::OtherFocusReason);
         },
         {"https://cdn.example/c.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.leave();
        settle();
        ASSERT_TRUE(grid()->hasFocus());
        const Urls before = urlsOf(state().curatedImages);
        QTest::keyClick(grid(), Qt::Key_Delete);
        settle();
        EXPECT_EQ(urlsOf(state().curatedImages), before);
        EXPECT_TRUE(showsFocusMark(grid()));
        QTest::keyClick(grid(), Qt::Key_Delete);
        settle();
        EXPECT_EQ(urlsOf(state().curatedImages), c.left);
    }
}

// Right to left a tile's remove button stands at its top left, the end corner.
TEST_F(ImagesStepTest, TheRemoveButtonStandsAtTheTilesEndCorner)
{
    for (const Language language : {Language::ar, Language::en}) {
        SCOPED_TRACE(codeOf(language).toStdString());
        openWizard(900, 640, language);
        state().curatedImages = {image("https://cdn.example/a.jpg"), image("https://cdn.example/b.jpg")};
        openImagesStep();
        ASSERT_NE(grid(), nullptr);
        const QRectF cell = grid()->cellRect(0);
        const QRectF remove = grid()->removeButtonRect(0);
        EXPECT_TRUE(cell.contains(remove));
        EXPECT_EQ(remove.center().x() < cell.center().x(), language == Language::ar);
        clickAt(grid(), remove.center());
        EXPECT_EQ(urlsOf(state().curatedImages), Urls{"https://cdn.example/b.jpg"});
    }
}

TEST_F(ImagesStepTest, GalleryScreenshots)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        openWizard(900, 640, language);
        const QString code = codeOf(language);
        showStep(Step::images, buildImagesStep);
        shot(QStringLiteral("landing_image_images_empty_") + code);
        const QStringList urls = {QStringLiteral("https://cdn.example/shoe-1.png"), QStringLiteral("https://cdn.example/shoe-2.png"),
                                  QStringLiteral("https://cdn.example/shoe-3.png"), QStringLiteral("https://cdn.example/shoe-4.png")};
        state().curatedImages.clear();
        for (int i = 0; i < urls.size(); ++i) {
            fakeImages()->insertImage(urls[i], seedPicture("u/products/product-" + std::to_string(i + 1) + ".png"));
            state().curatedImages.push_back(image(urls[i].toStdString(), i == 0 ? std::optional<std::string>("Shoe") : std::nullopt));
        }
        state().curatedImages.push_back(image("pending://1_0"));
        wizard->rebuild(true);
        shot(QStringLiteral("landing_image_images_filled_") + code);
    }
}

}  // namespace
}  // namespace selvo::ui::landing_wizard::testing

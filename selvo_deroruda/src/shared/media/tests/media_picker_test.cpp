#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/image_editor.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/shared/media/media_browser_view.h"
#include "selvo_deroruda/src/shared/media/media_entries_view.h"
#include "selvo_deroruda/src/shared/media/media_picker.h"
#include "selvo_deroruda/src/shared/media/media_picker_upload_tab.h"
#include "selvo_deroruda/src/shared/media/media_rules.h"
#include "selvo_deroruda/src/shared/media/tests/media_test_env.h"
#include "selvo_deroruda/src/shared/media/upload_zone.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/logged_parts.h"

#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>

#include <set>

namespace selvo::ui::testing {
namespace {

using selvo::testing::Answer;
using selvo::testing::LoggedRequest;

TEST(MediaPickerRules, ChooserKindFollowsTheAllowedTypes)
{
    using Kind = FileChooserOptions::Kind;
    struct Case {
        std::optional<QStringList> types;
        Kind kind;
        QStringList extensions;
    };
    const Case cases[] = {
        {std::nullopt, Kind::any, {}},
        {QStringList{"jpg", "JPEG", "png", "gif", "webp"}, Kind::images, {}},
        {QStringList{"mp4", "webm"}, Kind::videos, {}},
        {QStringList{"mp3", "wav"}, Kind::custom, {"mp3", "wav"}},
        // A proof that may be a pdf: exactly those extensions, not every image.
        {QStringList{"jpg", "png", "PDF"}, Kind::custom, {"jpg", "png", "pdf"}},
    };
    for (const Case& c : cases) {
        const FileChooserOptions options = media::pickerChooserOptions(c.types, true);
        EXPECT_EQ(options.kind, c.kind) << (c.types ? c.types->join(',').toStdString() : "none");
        EXPECT_EQ(options.extensions, c.extensions);
        EXPECT_TRUE(options.multiple);
    }
    EXPECT_EQ(media::dropMimeTypesFor(QStringList{"jpg", "pdf"}), QStringList{"image/jpeg"});
    EXPECT_TRUE(media::dropMimeTypesFor(QStringList{"pdf"}).isEmpty());
    EXPECT_EQ(media::dropMimeTypesFor(std::nullopt).size(), 5);
}

TEST(MediaPickerRules, SheetForAShortSideBelow600WithABoxOf80PercentAtLeast520)
{
    struct Case {
        QSize window;
        bool compact;
        int box;
    };
    const Case cases[] = {{{1280, 720}, false, 576}, {{700, 500}, true, 500}, {{900, 590}, true, 520},
                          {{600, 1000}, false, 800}, {{599, 1000}, true, 800}, {{}, false, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(media::isCompactPickerWindow(c.window), c.compact) << c.window.width() << "x" << c.window.height();
        if (c.window.isValid()) {
            EXPECT_EQ(media::pickerSheetBoxHeight(c.window.height()), c.box);
        }
    }
}

class MediaPicker : public KitFixture {
public:
    void SetUp() override { prepare(1280, 720); }
    void prepare(int width, int height, Language language = Language::en)
    {
        server = &resetMediaServer(nlohmann::ordered_json::array());
        open(width, height, language);
        scope->addHolder<ImageCache>(new FakeImageCache);
        chooser = static_cast<FakeFileChooser*>(scope->addHolder<FileChooser>(new FakeFileChooser));
        editor = static_cast<FakeImageEditor*>(scope->addHolder<ImageEditor>(new FakeImageEditor));
        scope->addHolder<UrlLauncher>(new RecordingUrlLauncher);
        outcome.reset();
    }
    // Opens the picker; the test ends it through its buttons.
    MediaPickerDialog* openPicker(QString folder, MediaPickerOptions options = {}, QWidget* from = nullptr)
    {
        task = run(std::move(folder), std::move(options), from ? from : window.get());
        advance(400);
        return find<MediaPickerDialog>("mediaPicker");
    }
    QCoro::Task<> run(QString folder, MediaPickerOptions options, QWidget* from)
    {
        outcome = co_await showMediaPicker(from, std::move(folder), std::move(options));
        finished = true;
    }
    // Opens the picker at the root on its browse tab, once listed; none if it does not list.
    MediaPickerDialog* openBrowsing(MediaPickerOptions options)
    {
        options.initialPath = QString();  // the root, as the body editor opens it
        MediaPickerDialog* picker = openPicker(QStringLiteral("/"), std::move(options));
        if (!picker)
            return nullptr;
        picker->showTab(0);
        MediaBrowserView* browser = picker->browser();
        if (!browser || !waitUntil([&] { return !browser->controller()->isLoading(); }))
            return nullptr;
        settle();
        return picker;
    }
    void finish()
    {
        advance(400);
        ASSERT_TRUE(waitUntil([&] { return finished; }));
    }
    [[nodiscard]] std::vector<std::vector<selvo::testing::LoggedPart>> uploads() const
    {
        std::vector<std::vector<selvo::testing::LoggedPart>> all;
        for (const auto& request : server->requests("POST", "/services/files"))
            all.push_back(selvo::testing::loggedParts(request.body));
        return all;
    }
    [[nodiscard]] QStringList snackTexts() const
    {
        QStringList texts;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(QStringLiteral("Failed")))
                texts << label->text();
        return texts;
    }
    [[nodiscard]] bool stored(const std::string& path) const
    {
        const auto item = server->find("__files", path);
        return item && !item->value("deleted", false);
    }
    static QStringList names(const std::vector<FileObject>& files)
    {
        QStringList out;
        for (const FileObject& file : files)
            out << QString::fromStdString(file.name);
        return out;
    }

    selvo::testing::StandInServer* server = nullptr;
    FakeFileChooser* chooser = nullptr;
    FakeImageEditor* editor = nullptr;
    QCoro::Task<> task;
    std::optional<std::optional<std::vector<FileObject>>> outcome;
    bool finished = false;
};

TEST_F(MediaPicker, OpensAsDialogOrSheetByWindowSizeOnUploadFile)
{
    struct Case {
        int width, height;
        MediaPickerPresentation presentation;
        int sheetHeight;  // sheet only: handle and box
    };
    const Case cases[] = {{1280, 720, MediaPickerPresentation::dialog, 0},
                          {700, 500, MediaPickerPresentation::bottomSheet, 500},
                          {900, 590, MediaPickerPresentation::bottomSheet, 544},
                          {600, 1000, MediaPickerPresentation::dialog, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        finished = false;
        prepare(c.width, c.height);
        MediaPickerDialog* picker = openPicker(QStringLiteral("uploads"));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->presentation(), c.presentation);
        EXPECT_EQ(picker->currentTab(), 1);
        if (c.sheetHeight) {
            auto* sheet = find<QWidget>("mediaPickerSheet");
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->height(), c.sheetHeight);
            EXPECT_EQ(sheet->geometry().bottom(), c.height - 1);
        } else {
            EXPECT_LE(picker->width(), 800);
            EXPECT_LE(picker->height(), 600);
        }
        EXPECT_FALSE(find<QPushButton>("mediaPickerSave")->isEnabled());
        click(find<QPushButton>("mediaPickerCancel"));
        finish();
        ASSERT_TRUE(outcome.has_value());
        EXPECT_FALSE(outcome->has_value());
    }
}

// Save is off until a file is chosen, and the bar says so beside it, in the
// window's language and again after a switch; once a file is uploaded the
// line goes and Save is on.
TEST_F(MediaPicker, SaveSaysWhyItIsOffUntilAFileIsChosen)
{
    prepare(1280, 720, Language::en);
    MediaPickerDialog* picker = openPicker(QStringLiteral("uploads"));
    ASSERT_NE(picker, nullptr);
    auto* save = find<QPushButton>("mediaPickerSave");
    auto* hint = find<QLabel>("mediaPickerSaveHint");
    ASSERT_TRUE(save && hint);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("Choose or upload a file to save"));
    EXPECT_EQ(save->toolTip(), hint->text());

    selvo::testing::runTask(scope->setLanguage(Language::fr));
    ASSERT_TRUE(waitUntil([&] { return hint->text() == QStringLiteral("Choisissez ou téléversez un fichier pour enregistrer"); }));

    chooser->answers.push_back(std::vector<ChosenFile>{{"photo.png", 10, smallPngBytes(Qt::red), {}}});
    selvo::testing::runTask(picker->session()->chooseAndUpload());
    ASSERT_TRUE(waitUntil([&] { return save->isEnabled(); }));
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(save->toolTip().isEmpty());
    click(find<QPushButton>("mediaPickerCancel"));
    finish();
}

// From the keys: Escape closes the picker with nothing, Enter saves what was
// uploaded (Save is the picker's main action, beside the tab's own Upload);
// each time the focus is back on the control it was opened from.
TEST_F(MediaPicker, EscapeAndEnterEndItAndTheFocusComesBack)
{
    auto* opener = new QPushButton(QStringLiteral("Choose"), window.get());
    opener->show();
    window->activateWindow();
    click(opener);  // where the merchant was
    ASSERT_TRUE(waitUntil([&] { return opener->hasFocus(); }));
    const auto key = [&](Qt::Key pressed) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), pressed);
    };

    ASSERT_NE(openPicker(QStringLiteral("uploads"), {}, opener), nullptr);
    key(Qt::Key_Escape);
    finish();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->has_value());
    EXPECT_TRUE(opener->hasFocus());

    finished = false;
    chooser->answers.push_back(std::vector<ChosenFile>{{"photo.png", 10, smallPngBytes(Qt::red), {}}});
    MediaPickerDialog* picker = openPicker(QStringLiteral("uploads"), {}, opener);
    ASSERT_NE(picker, nullptr);
    selvo::testing::runTask(picker->session()->chooseAndUpload());
    settle();
    ASSERT_TRUE(find<QPushButton>("mediaPickerSave")->isEnabled());
    key(Qt::Key_Return);
    finish();
    ASSERT_TRUE(outcome.has_value() && outcome->has_value());
    EXPECT_EQ(names(**outcome), QStringList{"photo.png"});
    EXPECT_TRUE(opener->hasFocus());
}

// Four chosen files, the third refused: the others are stored and selected in
// order, one failure bar shows, the progress card ends empty and Save returns them.
TEST_F(MediaPicker, ChosenFilesUploadOneByOneAndAFailureDoesNotStopTheRest)
{
    server->route("POST", "/services/files", [](const LoggedRequest& request) -> std::optional<Answer> {
        if (selvo::testing::loggedPart(request.body, "file").fileName == "c.png")
            return Answer::json(500, {{"message", "disk full"}});
        return std::nullopt;
    });
    std::vector<ChosenFile> files;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
        files.push_back({QString::fromLatin1(name), 10, smallPngBytes(), {}});
    chooser->answers.push_back(files);
    MediaPickerOptions options;
    options.allowMultiSelect = true;
    options.maxWidth = 800.9;
    options.allowedFileTypes = QStringList{"jpg", "jpeg", "png", "gif", "webp"};
    MediaPickerDialog* picker = openPicker(QStringLiteral("uploads"), options);
    ASSERT_NE(picker, nullptr);
    click(find<QPushButton>("mediaPickerUpload"));
    ASSERT_TRUE(waitUntil([&] { return uploads().size() == 4 && !picker->session()->isUploading(); }));
    settle();
    ASSERT_EQ(chooser->calls.size(), 1u);
    EXPECT_EQ(chooser->calls[0].kind, FileChooserOptions::Kind::images);
    for (const auto& parts : uploads()) {
        std::set<std::string> partNames;
        for (const auto& part : parts)
            partNames.insert(part.name);
        EXPECT_EQ(partNames, (std::set<std::string>{"file", "folder", "width", "quality"}));
        for (const auto& part : parts) {
            if (part.name == "folder") { EXPECT_EQ(part.data, "uploads"); }
            if (part.name == "width") { EXPECT_EQ(part.data, "800"); }
            if (part.name == "quality") { EXPECT_EQ(part.data, "80"); }
        }
    }
    MediaPickerSession* session = picker->session();
    EXPECT_EQ(names(session->uploadedFiles()), (QStringList{"a.png", "b.png", "d.png"}));
    EXPECT_EQ(names(*session->selection()), (QStringList{"a.png", "b.png", "d.png"}));
    EXPECT_TRUE(session->uploadProgress().empty());
    EXPECT_EQ(session->uploadedFiles()[0].path, "uploads/a.png");
    const QStringList failures = snackTexts();
    ASSERT_EQ(failures.size(), 1) << failures.join('|').toStdString();
    EXPECT_EQ(failures[0].toStdString(), "Failed to upload c.png: disk full");
    EXPECT_EQ(find<QLabel>("mediaPickerCount")->text(), QStringLiteral("3 files selected"));
    EXPECT_TRUE(find<QPushButton>("mediaPickerUpload")->isEnabled());

    click(find<QPushButton>("mediaPickerSave"));
    finish();
    ASSERT_TRUE(outcome && *outcome);
    EXPECT_EQ(names(**outcome), (QStringList{"a.png", "b.png", "d.png"}));
}

// Runs are counted and progress is kept per upload: a drop that ends during
// a slow choosing run leaves that run's entry and the busy Upload button alone.
TEST_F(MediaPicker, OneRunEndingLeavesAnotherRunsProgress)
{
    // The slow upload is answered once the drop's run has ended and been checked.
    selvo::testing::AnswerGate slowGate;
    server->route("POST", "/services/files", [held = slowGate.held()](const LoggedRequest& request) -> std::optional<Answer> {
        if (selvo::testing::loggedPart(request.body, "file").fileName != "slow.png")
            return std::nullopt;
        held.wait_for(std::chrono::seconds(60));
        return Answer::json(200, {{"name", "slow.png"}, {"path", "uploads/slow.png"}});
    });
    chooser->answers.push_back(std::vector<ChosenFile>{{"slow.png", 10, smallPngBytes(), {}}});
    MediaPickerOptions options;
    options.allowMultiSelect = true;
    MediaPickerDialog* picker = openPicker(QStringLiteral("uploads"), options);
    MediaPickerSession* session = picker->session();
    click(find<QPushButton>("mediaPickerUpload"));
    ASSERT_TRUE(waitUntil([&] { return !server->requests("POST", "/services/files").empty(); }));
    EXPECT_FALSE(find<QPushButton>("mediaPickerUpload")->isEnabled());
    QMimeData data;
    data.setData(QStringLiteral("image/png"), smallPngBytes());
    selvo::testing::runTask(picker->uploadTab()->dropZone()->drop(data));
    ASSERT_TRUE(waitUntil([&] { return session->uploadedFiles().size() == 1; }));
    settle();
    EXPECT_TRUE(QString::fromStdString(session->uploadedFiles()[0].name)
                    .contains(QRegularExpression("^dropped_image_\\d{13}\\.png$")));
    EXPECT_TRUE(session->isUploading());
    ASSERT_EQ(session->uploadProgress().size(), 1u);
    EXPECT_EQ(session->uploadProgress().begin()->second.name, QStringLiteral("slow.png"));
    EXPECT_FALSE(find<QPushButton>("mediaPickerUpload")->isEnabled());
    slowGate.open();
    ASSERT_TRUE(waitUntil([&] { return !session->isUploading(); }));
    EXPECT_EQ(names(session->uploadedFiles()), (QStringList{QString::fromStdString(session->uploadedFiles()[0].name),
                                                            "slow.png"}));
    EXPECT_TRUE(session->uploadProgress().empty());
    EXPECT_TRUE(find<QPushButton>("mediaPickerUpload")->isEnabled());
    click(find<QPushButton>("mediaPickerCancel"));
    finish();
}

// Allowed types hold on drops, on chosen files and at Save; the browser's
// selection is filtered, single-select keeps the last file.
TEST_F(MediaPicker, AllowedTypesAreCheckedOnDropsChoicesAndSelection)
{
    MediaPickerOptions options;
    options.allowedFileTypes = QStringList{"jpg", "png"};
    MediaPickerDialog* picker = openPicker(QStringLiteral("uploads"), options);
    MediaPickerSession* session = picker->session();
    QMimeData gif;
    gif.setData(QStringLiteral("image/gif"), QByteArray("GIF89a...."));
    EXPECT_FALSE(picker->uploadTab()->dropZone()->accepts(gif));
    selvo::testing::runTask(picker->uploadTab()->dropZone()->drop(gif));
    chooser->answers.push_back(std::vector<ChosenFile>{{"notes.pdf", 3, QByteArray("pdf"), {}}});
    selvo::testing::runTask(session->chooseAndUpload());
    settle();
    EXPECT_TRUE(uploads().empty());
    EXPECT_TRUE(session->uploadedFiles().empty());
    EXPECT_EQ(chooser->calls.at(0).kind, FileChooserOptions::Kind::images);

    FileObject photo{.name = "photo.JPG", .path = "photo.JPG"};
    FileObject notes{.name = "notes.pdf", .path = "notes.pdf"};
    session->handleFilesSelected({photo, notes});
    EXPECT_EQ(*session->selection(), std::vector<FileObject>{photo});
    session->handleFilesSelected({notes});
    EXPECT_TRUE(session->selection()->empty());
    EXPECT_FALSE(find<QPushButton>("mediaPickerSave")->isEnabled());
    EXPECT_FALSE(find<QLabel>("mediaPickerCount")->isVisible());
    click(find<QPushButton>("mediaPickerCancel"));
    finish();
}

// The browse tab lists its start folder afresh each time and shares the
// picker's selection, which survives switching tabs.
TEST_F(MediaPicker, BrowseTabSharesTheSelectionAcrossTabSwitches)
{
    resetMediaServer(nlohmann::ordered_json::array({storedFile("a.jpg"), storedFile("docs/x.pdf"),
                                                    storedFile("docs/y.jpg"), storedFile("docs/z.jpg")}));
    MediaPickerOptions options;
    options.allowMultiSelect = true;
    options.initialPath = QStringLiteral("docs/");
    MediaPickerDialog* picker = openPicker(QStringLiteral("uploads"), options);
    picker->showTab(0);
    MediaBrowserView* browser = picker->browser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !browser->controller()->isLoading(); }));
    std::vector<LoggedRequest> listed = server->requests("GET", "/services/files/objects");
    for (const auto& request : server->requests("GET", "/services/files"))
        listed.push_back(request);
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_FALSE(listed[0].query.empty());
    EXPECT_EQ(listed[0].query[0], (std::pair<std::string, std::string>{"path", "docs/"}));
    settle();
    MediaEntriesView* entries = browser->entries();
    auto tapRow = [&](const std::string& name) {
        for (int row = 0; row < entries->model()->rowCount(); ++row) {
            const FileObject* entry = entries->entries()->entryAt(row);
            if (entry && entry->path == name) {
                const QPoint at = entries->visualRect(entries->model()->index(row, 0)).center();
                QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, at);
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no entry " << name;
    };
    tapRow("docs/z.jpg");
    tapRow("docs/y.jpg");
    EXPECT_EQ(picker->session()->selection()->size(), 2u);
    picker->showTab(1);
    settle();
    EXPECT_EQ(picker->browser(), nullptr);
    picker->showTab(0);
    ASSERT_TRUE(waitUntil([&] { return picker->browser() && !picker->browser()->controller()->isLoading(); }));
    EXPECT_EQ(picker->browser()->controller()->selectedFiles().size(), 2u);
    EXPECT_EQ(find<QLabel>("mediaPickerCount")->text(), QStringLiteral("2 files selected"));
    click(find<QPushButton>("mediaPickerSave"));
    finish();
    ASSERT_TRUE(outcome && *outcome);
    ASSERT_EQ((*outcome)->size(), 2u);
    EXPECT_EQ((**outcome)[0].path, "docs/z.jpg");
    EXPECT_EQ((**outcome)[1].path, "docs/y.jpg");
}

// The browse grid at a fixed window width keeps its columns and tile size
// when the listing grows past the view and the scroll bar appears; a click
// at a tile's centre picks that tile and its mark is painted at once.
TEST_F(MediaPicker, BrowseGridKeepsItsColumnsAndAClickPicksTheTileUnderIt)
{
    auto pictures = [](int count) {
        auto files = nlohmann::ordered_json::array();
        for (int i = 0; i < count; ++i)
            files.push_back(storedFile(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')).toStdString()));
        return files;
    };
    resetMediaServer(pictures(6));
    MediaPickerOptions options;
    options.allowMultiSelect = true;
    options.allowedFileTypes = QStringList{QStringLiteral("png"), QStringLiteral("jpg")};
    MediaPickerDialog* picker = openBrowsing(options);
    ASSERT_NE(picker, nullptr);
    MediaBrowserView* browser = picker->browser();
    MediaEntriesView* entries = browser->entries();
    auto tilesInFirstRow = [&] {
        const int top = entries->visualRect(entries->model()->index(0, 0)).top();
        int n = 0;
        for (int row = 0; row < entries->model()->rowCount(); ++row)
            n += entries->visualRect(entries->model()->index(row, 0)).top() == top ? 1 : 0;
        return n;
    };
    EXPECT_EQ(entries->columns(), 6);
    EXPECT_FALSE(entries->verticalScrollBar()->isVisible());
    EXPECT_EQ(tilesInFirstRow(), 6);
    const QSize tile = entries->gridSize();

    resetMediaServer(pictures(48));
    browser->controller()->loadFiles();
    ASSERT_TRUE(waitUntil([&] { return !browser->controller()->isLoading() && browser->controller()->files().size() == 48; }));
    settle();
    ASSERT_TRUE(waitUntil([&] { return entries->verticalScrollBar()->isVisible(); }));
    selvo::testing::spinEventLoop(150);  // the view's own relayout after a resize runs 100 ms later
    EXPECT_EQ(tilesInFirstRow(), 6);
    EXPECT_EQ(entries->gridSize(), tile);

    const std::vector<FileObject> listed = browser->controller()->files();
    for (const int row : {7, 3}) {
        const QRect cell = entries->visualRect(entries->model()->index(row, 0));
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, cell.center());
        // No event-loop turn in between: the tile's mark is already painted.
        const QImage shown = entries->viewport()->grab().toImage();
        const QRect badge = mediaTileBadgeRect(cell.adjusted(0, 0, -2, -2), false);
        const QPoint beside(badge.left() + 4, badge.center().y());  // beside the number
        EXPECT_EQ(QColor(shown.pixel(beside)), RootScope::themeOf(entries).colors.primary) << "row " << row;
        }
    const auto& chosen = *picker->session()->selection();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].path, listed[7].path);
    EXPECT_EQ(chosen[1].path, listed[3].path);
    click(find<QPushButton>("mediaPickerCancel"));
    finish();
}

// The browse grid focused without its mark (a click on a tile, the code):
// Space first shows which picture is current, and only a Space on a picture
// shown as current ticks it.
TEST_F(MediaPicker, SpaceTicksOnlyAPictureShownAsCurrent)
{
    auto files = nlohmann::ordered_json::array();
    for (int i = 0; i < 6; ++i)
        files.push_back(storedFile(QStringLiteral("p%1.png").arg(i).toStdString()));
    resetMediaServer(files);
    MediaPickerOptions options;
    options.allowMultiSelect = true;
    MediaPickerDialog* picker = openBrowsing(options);
    ASSERT_NE(picker, nullptr);
    MediaBrowserView* browser = picker->browser();
    MediaEntriesView* entries = browser->entries();
    const std::vector<FileObject> listed = browser->controller()->files();
    const auto& chosen = *picker->session()->selection();
    const auto marked = [&](int row) {
        const QRect cell = entries->visualRect(entries->model()->index(row, 0)).adjusted(0, 0, -2, -2);
        const QImage shown = entries->viewport()->grab().toImage();
        return QColor(shown.pixel(cell.left() + 2, cell.center().y())) == focusRingColor(entries);
    };
    const auto space = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        settle();
    };

    const auto currentChosen = [&] {
        return browser->controller()->selectionPosition(listed[std::size_t(entries->keyRow())]) > 0;
    };

    entries->setFocus(Qt::OtherFocusReason);  // by the code: no mark
    settle();
    ASSERT_EQ(QApplication::focusWidget(), entries);
    EXPECT_FALSE(marked(std::max(entries->keyRow(), 0)));
    space();
    EXPECT_TRUE(chosen.empty()) << "nothing showed as current";
    EXPECT_TRUE(marked(entries->keyRow()));
    space();
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_TRUE(currentChosen());

    // A click ticks its tile and takes the mark away: the next Space shows it
    // on that tile again, the one after lets it go.
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualRect(entries->model()->index(4, 0)).center());
    settle();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1].path, listed[4].path);
    EXPECT_FALSE(marked(4));
    space();
    EXPECT_EQ(chosen.size(), 2u);
    EXPECT_EQ(entries->keyRow(), 4);
    EXPECT_TRUE(marked(4));
    space();
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_FALSE(currentChosen());
    click(find<QPushButton>("mediaPickerCancel"));
    finish();
}

// The current picture scrolled away by the wheel: the first Space brings it
// back into view, only the next ticks it.
TEST_F(MediaPicker, SpaceTicksNoPictureScrolledAway)
{
    auto files = nlohmann::ordered_json::array();
    for (int i = 0; i < 40; ++i)
        files.push_back(storedFile(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')).toStdString()));
    resetMediaServer(files);
    MediaPickerOptions options;
    options.allowMultiSelect = true;
    MediaPickerDialog* picker = openBrowsing(options);
    ASSERT_NE(picker, nullptr);
    MediaEntriesView* entries = picker->browser()->entries();
    const auto& chosen = *picker->session()->selection();
    const auto currentInView = [&] {
        const QRect cell = entries->visualRect(entries->model()->index(entries->keyRow(), 0));
        return (entries->viewport()->rect() & cell).height() * 2 >= cell.height();
    };
    entries->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(entries, Qt::Key_Home);
    settle();
    ASSERT_TRUE(showsFocusMark(entries));
    ASSERT_EQ(entries->keyRow(), 0);
    QScrollBar* bar = entries->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    settle();
    ASSERT_FALSE(currentInView());

    QTest::keyClick(entries, Qt::Key_Space);
    settle();
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(currentInView());
    QTest::keyClick(entries, Qt::Key_Space);
    settle();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].path, picker->browser()->controller()->files()[0].path);
    click(find<QPushButton>("mediaPickerCancel"));
    finish();
}

// Editing an uploaded picture: a copy sits beside the original; a replacement
// happens only once the edit is stored, so a failed upload keeps the original.
TEST_F(MediaPicker, EditedPictureIsSavedAsCopyOrReplacesOnlyAfterItsUpload)
{
    struct Case {
        const char* name;
        int button;  // 0 discard, 1 copy, 2 replace
        bool uploadFails;
        QStringList listed;
        bool editedStored;
        std::optional<QColor> shown;  // the picture the original's address shows afterwards; none: fetched again
    };
    const Case cases[] = {
        {"discard", 0, false, {"photo.png"}, false, Qt::red},
        {"save as copy", 1, false, {"photo.png", "edited_photo.png"}, true, std::nullopt},
        {"replace", 2, false, {"photo.png"}, false, Qt::blue},
        {"replace whose upload fails", 2, true, {"photo.png"}, false, Qt::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finished = false;
        prepare(1280, 720);
        const bool fails = c.uploadFails;
        int posts = 0;
        server->route("POST", "/services/files", [fails, &posts](const LoggedRequest&) -> std::optional<Answer> {
            if (++posts == 2 && fails)
                return Answer::json(500, {{"message", "disk full"}});
            return std::nullopt;
        });
        chooser->answers.push_back(std::vector<ChosenFile>{{"photo.png", 10, smallPngBytes(Qt::red), {}}});
        MediaPickerDialog* picker = openPicker(QStringLiteral("uploads"));
        MediaPickerSession* session = picker->session();
        selvo::testing::runTask(session->chooseAndUpload());
        ASSERT_EQ(session->uploadedFiles().size(), 1u);
        const FileObject original = session->uploadedFiles()[0];
        const QString originalUrl = QString::fromStdString(original.url());
        // The thumbnail has shown the picture: the cache holds it decoded.
        auto* cache = static_cast<FakeImageCache*>(ImageCache::of(window.get()));
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        cache->insertImage(originalUrl, red);
        ASSERT_TRUE(cache->image(originalUrl));
        const QByteArray edited = smallPngBytes(Qt::blue);
        editor->answers.push_back(edited);
        auto editing = session->editImage(original);
        advance(400);
        auto* dialogButton = find<QPushButton>(QStringLiteral("mediaSaveChangesDialog-button-%1").arg(c.button));
        ASSERT_NE(dialogButton, nullptr);
        click(dialogButton);
        advance(400);
        ASSERT_TRUE(waitUntil([&] { return editing.isReady(); }));
        settle();
        EXPECT_EQ(editor->opened, QStringList{QString::fromStdString(original.url())});
        EXPECT_EQ(names(session->uploadedFiles()), c.listed);
        EXPECT_TRUE(stored("uploads/photo.png"));
        EXPECT_EQ(stored("uploads/edited_photo.png"), c.editedStored);
        EXPECT_FALSE(session->isUploading());
        EXPECT_TRUE(server->requests("DELETE", "/services/files").empty());
        if (c.button == 2 && !c.uploadFails) {
            EXPECT_EQ(session->uploadedFiles()[0].size, edited.size());
        }
        if (c.uploadFails) {
            EXPECT_EQ(session->uploadedFiles()[0], original);
        }
        if (c.button == 1) {
            EXPECT_EQ(names(*session->selection()), QStringList{"edited_photo.png"});
        }
        if (c.shown) {
            const auto shown = cache->image(originalUrl);
            EXPECT_EQ(shown ? shown->pixelColor(0, 0) : QColor(), *c.shown);
        }
        if (c.editedStored) {
            const auto copy = cache->image(QString::fromStdString(session->uploadedFiles().back().url()));
            EXPECT_EQ(copy ? copy->pixelColor(0, 0) : QColor(), QColor(Qt::blue));
        }
        click(find<QPushButton>("mediaPickerCancel"));
        finish();
    }
}

// A failed upload, the question after an edit and what the edit's save says
// speak the window's language.
TEST_F(MediaPicker, FailuresAndTheEditQuestionInTheWindowsLanguage)
{
    struct Case {
        Language language;
        const char* failed;
        QStringList buttons;
        const char* question;
        const char* copied;
        const char* replaced;
    };
    const Case cases[] = {
        {Language::ar, "فشل رفع bad.png: ", {"تجاهل التعديلات", "حفظ كنسخة", "استبدال الأصل"}, "كيف تريد حفظ الصورة المعدّلة؟",
         "تم رفع النسخة المعدّلة بنجاح", "تم استبدال الصورة بنجاح"},
        {Language::fr, "Échec du téléversement de bad.png : ",
         {"Abandonner les modifications", "Enregistrer une copie", "Remplacer l’original"},
         "Comment voulez-vous enregistrer l’image modifiée ?", "Copie modifiée téléversée avec succès",
         "Image remplacée avec succès"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failed);
        finished = false;
        prepare(1280, 720, c.language);
        server->route("POST", "/services/files", [](const LoggedRequest& request) -> std::optional<Answer> {
            if (selvo::testing::loggedPart(request.body, "file").fileName == "bad.png")
                return Answer::json(500, {{"message", "disk full"}});
            return std::nullopt;
        });
        chooser->answers.push_back(std::vector<ChosenFile>{{"photo.png", 10, smallPngBytes(Qt::red), {}},
                                                           {"bad.png", 10, smallPngBytes(Qt::green), {}}});
        MediaPickerDialog* picker = openPicker(QStringLiteral("uploads"));
        ASSERT_NE(picker, nullptr);
        MediaPickerSession* session = picker->session();
        selvo::testing::runTask(session->chooseAndUpload());
        ASSERT_EQ(session->uploadedFiles().size(), 1u);
        const auto shown = [this](const QString& start) {
            for (QLabel* label : window->findChildren<QLabel*>())
                if (label->isVisible() && label->text().startsWith(start))
                    return true;
            return false;
        };
        EXPECT_TRUE(waitUntil([&] { return shown(QString::fromUtf8(c.failed)); }));

        editor->answers.push_back(smallPngBytes(Qt::blue));
        auto editing = session->editImage(session->uploadedFiles()[0]);
        ASSERT_TRUE(waitUntil([&] { return find<QPushButton>(QStringLiteral("mediaSaveChangesDialog-button-0")); }));
        QStringList buttons;
        for (int i = 0; i < 3; ++i)
            buttons << find<QPushButton>(QStringLiteral("mediaSaveChangesDialog-button-%1").arg(i))->text();
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_TRUE(shown(QString::fromUtf8(c.question)));
        click(find<QPushButton>(QStringLiteral("mediaSaveChangesDialog-button-0")));
        ASSERT_TRUE(waitUntil([&] { return editing.isReady(); }));
        // Saved as a copy, then replacing the original.
        for (const auto& [button, told] : {std::pair{1, c.copied}, std::pair{2, c.replaced}}) {
            advance(5000);  // the bar before has gone
            editor->answers.push_back(smallPngBytes(Qt::blue));
            auto saving = session->editImage(session->uploadedFiles()[0]);
            ASSERT_TRUE(waitUntil([&] {
                return find<QPushButton>(QStringLiteral("mediaSaveChangesDialog-button-%1").arg(button));
            }));
            click(find<QPushButton>(QStringLiteral("mediaSaveChangesDialog-button-%1").arg(button)));
            ASSERT_TRUE(waitUntil([&] { return saving.isReady(); }));
            EXPECT_TRUE(waitUntil([&] { return snackText().contains(QString::fromUtf8(told)); }))
                << snackText().toStdString();
        }
        click(find<QPushButton>("mediaPickerCancel"));
        finish();
    }
}

// A dragged web address is taken and answered with a message, other text is
// taken silently; neither uploads anything.
TEST_F(MediaPicker, ADroppedWebAddressSaysItIsNotUploaded)
{
    MediaPickerDialog* picker = openPicker(QStringLiteral("uploads"));
    ASSERT_NE(picker, nullptr);
    UploadZone* zone = picker->uploadTab()->dropZone();
    const struct {
        const char* text;
        bool told;
    } cases[] = {{"summer sale", false}, {"https://shop.example/p.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QMimeData data;
        data.setText(QString::fromLatin1(c.text));
        EXPECT_TRUE(zone->accepts(data));
        selvo::testing::runTask(zone->drop(data));
        advance(300);
        if (c.told) {
            EXPECT_TRUE(waitUntil([&] { return snackText().contains(QStringLiteral("URL upload not implemented yet")); }))
                << snackText().toStdString();
        } else {
            EXPECT_EQ(snackText(), QString());
        }
    }
    EXPECT_TRUE(uploads().empty());
    EXPECT_TRUE(picker->session()->uploadedFiles().empty());
    click(find<QPushButton>("mediaPickerCancel"));
    finish();
}

// Deleting an uploaded file from its row asks first, in the window's language,
// and removes exactly that file; the keyboard focus never lands on another
// file's Delete.
TEST_F(MediaPicker, ARowsDeleteAsksThenRemovesOnlyThatFile)
{
    prepare(1280, 720, Language::fr);
    chooser->answers.push_back(std::vector<ChosenFile>{{"a.png", 10, smallPngBytes(Qt::red), {}},
                                                       {"b.png", 10, smallPngBytes(Qt::green), {}},
                                                       {"c.png", 10, smallPngBytes(Qt::blue), {}}});
    MediaPickerOptions options;
    options.allowMultiSelect = true;
    MediaPickerDialog* picker = openPicker(QStringLiteral("uploads"), options);
    ASSERT_NE(picker, nullptr);
    MediaPickerSession* session = picker->session();
    selvo::testing::runTask(session->chooseAndUpload());
    settle();
    ASSERT_EQ(names(session->uploadedFiles()), (QStringList{"a.png", "b.png", "c.png"}));
    auto deleteOf = [this](const char* name) {
        auto* row = find<QWidget>(QStringLiteral("mediaPickerFile-") + QLatin1String(name));
        return row ? row->findChild<QToolButton*>(QStringLiteral("mediaPickerDelete")) : nullptr;
    };
    QToolButton* remove = deleteOf("b.png");
    ASSERT_NE(remove, nullptr);
    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return find<QPushButton>("mediaDeleteDialog-button-1") != nullptr; }));
    advance(400);
    const auto shown = [this](const QString& text) {
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(text))
                return true;
        return false;
    };
    EXPECT_TRUE(shown(QStringLiteral("Êtes-vous sûr de vouloir supprimer ce fichier ?")));
    EXPECT_TRUE(shown(QStringLiteral("b.png")));
    EXPECT_EQ(find<QPushButton>("mediaDeleteDialog-button-1")->text(), QStringLiteral("Supprimer"));
    click(find<QPushButton>("mediaDeleteDialog-button-1"));
    advance(400);
    ASSERT_TRUE(waitUntil([&] { return session->uploadedFiles().size() == 2; }));
    settle();
    EXPECT_EQ(names(session->uploadedFiles()), (QStringList{"a.png", "c.png"}));
    EXPECT_EQ(names(*session->selection()), (QStringList{"a.png", "c.png"}));
    EXPECT_FALSE(stored("uploads/b.png"));
    EXPECT_TRUE(stored("uploads/a.png"));
    EXPECT_TRUE(stored("uploads/c.png"));
    EXPECT_EQ(deleteOf("b.png"), nullptr);
    for (const char* other : {"a.png", "c.png"}) {
        QToolButton* button = deleteOf(other);
        ASSERT_NE(button, nullptr);
        EXPECT_NE(QApplication::focusWidget(), button) << other;
    }
    click(find<QPushButton>("mediaPickerCancel"));
    finish();
}

// The single-image field chooses through the media library: a single image
// into its folder with its limits, and the saved file becomes its picture.
TEST_F(MediaPicker, ImageFieldTakesThePictureSavedInTheMediaPicker)
{
    ImageFieldOptions options;
    options.folder = QStringLiteral("logos");
    options.maxWidth = 300;
    options.maxHeight = 200;
    options.aspectRatio = 2;
    auto* field = new ImagePickerAndUploader(options, window.get());
    field->setGeometry(40, 40, 300, 150);
    field->show();
    QSignalSpy uploaded(field, &ImagePickerAndUploader::uploaded);
    field->chooseImage();
    advance(400);
    auto* picker = find<MediaPickerDialog>("mediaPicker");
    ASSERT_NE(picker, nullptr);
    MediaPickerSession* session = picker->session();
    EXPECT_EQ(session->folder(), QStringLiteral("logos"));
    EXPECT_EQ(session->browseStartPath(), QStringLiteral("logos"));
    EXPECT_FALSE(session->options().allowMultiSelect);
    EXPECT_EQ(session->options().allowedFileTypes, (QStringList{"jpg", "jpeg", "png", "gif", "webp"}));
    chooser->answers.push_back(std::vector<ChosenFile>{{"logo.png", 10, smallPngBytes(), {}}});
    selvo::testing::runTask(session->chooseAndUpload());
    const auto sent = uploads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(selvo::testing::loggedPart(server->requests("POST", "/services/files")[0].body, "height").data, "200");
    click(find<QPushButton>("mediaPickerSave"));
    advance(400);
    ASSERT_TRUE(waitUntil([&] { return uploaded.count() == 1; }));
    FileObject stored{.name = "logo.png", .path = "logos/logo.png"};
    const QString url = QString::fromStdString(stored.url());
    EXPECT_EQ(uploaded.at(0).at(0).toString(), url);
    EXPECT_EQ(field->card()->objectName(), QStringLiteral("uploader-uploaded-") + url);
}

TEST_F(MediaPicker, PickerInThreeLanguages)
{
    struct Case {
        Language language;
        const char* code;
        const char* count;
        const char* types;
    };
    const Case cases[] = {{Language::ar, "ar", "تم اختيار 1 ملف", "صورة: jpg, png, pdf, webm"},
                          {Language::fr, "fr", "1 fichier sélectionné", "Image\u202f: jpg, png, pdf, webm"},
                          {Language::en, "en", "1 file selected", "Image: jpg, png, pdf, webm"}};
    for (const Case& c : cases) {
        for (QSize size : {QSize(1280, 720), QSize(700, 500)}) {
            finished = false;
            prepare(size.width(), size.height(), c.language);
            resetMediaServer();
            server->route("POST", "/services/files", [](const LoggedRequest& request) -> std::optional<Answer> {
                if (selvo::testing::loggedPart(request.body, "file").fileName != "slow-video.webm")
                    return std::nullopt;
                Answer slow = Answer::json(200, {{"name", "slow-video.webm"}, {"path", "uploads/slow-video.webm"}});
                slow.delay = std::chrono::milliseconds(2000);
                return slow;
            });
            chooser->answers.push_back(std::vector<ChosenFile>{{"shop-photo.png", 2048, smallPngBytes(), {}},
                                                               {"price-list.pdf", 1536, QByteArray(1536, 'p'), {}}});
            chooser->answers.push_back(std::vector<ChosenFile>{{"slow-video.webm", 9000, QByteArray(9000, 'w'), {}}});
            MediaPickerOptions options;
            options.allowedFileTypes = QStringList{"jpg", "png", "pdf", "webm"};
            MediaPickerDialog* picker = openPicker(QStringLiteral("uploads"), options);
            ASSERT_NE(picker, nullptr);
            selvo::testing::runTask(picker->session()->chooseAndUpload());
            picker->session()->chooseAndUpload();
            ASSERT_TRUE(waitUntil([&] { return picker->session()->uploadProgress().size() == 1; }));
            settle();
            EXPECT_EQ(find<QLabel>("mediaPickerCount")->text(), QString::fromUtf8(c.count));
            EXPECT_EQ(find<QLabel>("mediaPickerAllowedTypes")->text(), QString::fromUtf8(c.types));
            const QString suffix = size.width() == 1280 ? QStringLiteral("dialog") : QStringLiteral("sheet");
            shot(QStringLiteral("media-picker-upload-%1-%2").arg(suffix, QLatin1String(c.code)));
            picker->showTab(0);
            ASSERT_TRUE(waitUntil([&] { return picker->browser() && !picker->browser()->controller()->isLoading(); }));
            advance(300);
            shot(QStringLiteral("media-picker-browse-%1-%2").arg(suffix, QLatin1String(c.code)));
            click(find<QPushButton>("mediaPickerCancel"));
            finish();
        }
    }
}

}  // namespace
}  // namespace selvo::ui::testing

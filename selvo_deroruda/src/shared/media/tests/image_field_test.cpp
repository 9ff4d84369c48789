#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"
#include "selvo_deroruda/src/kit/core/platform/image_editor.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/shared/media/upload_zone.h"
#include "selvo_deroruda/src/shared/media/uploader_cards.h"
#include "selvo_deroruda/src/shared/media/tests/media_test_env.h"
#include "selvo_deroruda/src/shared/media/uploader_cubit.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_event.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/stand_in/answer_gate.h"

#include <QApplication>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QPromise>

#include <QCoroFuture>

#include <memory>

namespace selvo::ui::testing {
namespace {

const QString kInitialUrl = QStringLiteral("http://files.test/storage/uploads/old.png");

class ImageField : public KitFixture {
public:
    void SetUp() override
    {
        server = &resetMediaServer();
        open(900, 700);
        scope->addHolder<ImageCache>(new FakeImageCache);
    }

    ImagePickerAndUploader* makeField(ImageFieldOptions options)
    {
        field = new ImagePickerAndUploader(std::move(options), window.get());
        field->setGeometry(40, 40, 420, 420);
        field->show();
        uploadedSpy = std::make_unique<QSignalSpy>(field, &ImagePickerAndUploader::uploaded);
        removedSpy = std::make_unique<QSignalSpy>(field, &ImagePickerAndUploader::removed);
        settle();
        return field;
    }
    void pickerAnswers(std::vector<PickedStoredFile> files)
    {
        field->setMediaPicker([files](QWidget*, MediaPickRequest request) -> QCoro::Task<std::optional<std::vector<PickedStoredFile>>> {
            lastRequest = request;
            co_return files;
        });
    }
    // The field's store (its editor opens for one) and a fake editor.
    FakeImageEditor* storeWithEditor()
    {
        auto* stores = scope->addHolder(new ReraviriStoresBloc);
        Store store;
        store.id = "s1";
        store.name = "Demo";
        selvo::testing::runTask(stores->run(reraviri_stores_event::Set{store}));
        auto* editor = new FakeImageEditor;
        scope->addHolder<ImageEditor>(editor);
        return editor;
    }
    [[nodiscard]] QString cardName() const { return field->card() ? field->card()->objectName() : QString(); }
    template <typename T>
    [[nodiscard]] T* inCard(const char* name) const
    {
        return field->card()->findChild<T*>(QString::fromLatin1(name));
    }

    static inline MediaPickRequest lastRequest;
    selvo::testing::StandInServer* server = nullptr;
    ImagePickerAndUploader* field = nullptr;
    std::unique_ptr<QSignalSpy> uploadedSpy;
    std::unique_ptr<QSignalSpy> removedSpy;
};

TEST_F(ImageField, InitialUrlOpensOnTheUploadedCardAndCallsNothing)
{
    ImageFieldOptions options;
    options.initialUrl = kInitialUrl;
    makeField(options);
    EXPECT_EQ(cardName(), QStringLiteral("uploader-uploaded-") + kInitialUrl);
    EXPECT_EQ(uploadedSpy->count(), 0);
    EXPECT_EQ(removedSpy->count(), 0);
    EXPECT_EQ(scope->snackBars()->current(), nullptr);
    for (const auto& request : server->requests())
        EXPECT_EQ(request.path.find("/services/"), std::string::npos) << request.path;
}

TEST_F(ImageField, ChosenFilesAreCheckedForImagesAndEachChoiceReportsItsUrl)
{
    ImageFieldOptions options;
    options.folder = QStringLiteral("brand");
    options.maxWidth = 800;
    options.aspectRatio = 0;
    makeField(options);
    ASSERT_EQ(cardName(), QStringLiteral("uploader-idle"));

    pickerAnswers({{QStringLiteral("notes.pdf"), QStringLiteral("brand/notes.pdf")}});
    field->chooseImage();
    ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_TRUE(snackText().contains(QStringLiteral("The chosen file is not an image"))) << snackText().toStdString();
    EXPECT_EQ(cardName(), QStringLiteral("uploader-idle"));
    EXPECT_EQ(uploadedSpy->count() + removedSpy->count(), 0);
    EXPECT_EQ(lastRequest.folder, QStringLiteral("brand"));
    EXPECT_EQ(lastRequest.initialPath, QStringLiteral("brand"));
    EXPECT_FALSE(lastRequest.allowMultiSelect);
    EXPECT_FALSE(lastRequest.aspectRatio);  // 0 is not passed on
    EXPECT_EQ(lastRequest.maxWidth, 800.0);
    EXPECT_FALSE(lastRequest.maxHeight);

    // The same stored image chosen twice reaches the owner twice.
    pickerAnswers({{QStringLiteral("logo.png"), QStringLiteral("brand/logo.png")}});
    field->chooseImage();
    field->chooseImage();
    ASSERT_TRUE(waitUntil([&] { return uploadedSpy->count() == 2; }));
    const QString url = uploadedSpy->at(1).at(0).toString();
    EXPECT_TRUE(url.endsWith(QStringLiteral("/brand/logo.png"))) << url.toStdString();
    EXPECT_EQ(uploadedSpy->at(0).at(0).toString(), url);
    EXPECT_EQ(cardName(), QStringLiteral("uploader-uploaded-") + url);
    EXPECT_EQ(removedSpy->count(), 0);
}

// A removal is shown by the idle card, with no "upload cancelled" bar; the
// bar tells a cancelled upload only.
TEST_F(ImageField, RemovingReportsOnceAndShowsTheIdleCard)
{
    ImageFieldOptions options;
    options.initialUrl = kInitialUrl;
    makeField(options);
    click(inCard<QWidget>("uploaderRemove"));
    EXPECT_EQ(removedSpy->count(), 1);
    EXPECT_EQ(uploadedSpy->count(), 0);
    EXPECT_EQ(cardName(), QStringLiteral("uploader-idle"));
    settle();
    EXPECT_EQ(scope->snackBars()->size() + (scope->snackBars()->current() ? 1 : 0), 0u) << snackText().toStdString();

    selvo::testing::Answer slow = selvo::testing::Answer::json(200, {{"url", "http://files.test/new.png"}});
    slow.delay = std::chrono::milliseconds(600);
    server->script("POST", "/services/storage/upload", slow, 1);
    auto uploading = field->cubit()->uploadImageByte(smallPngBytes(Qt::blue));
    ASSERT_TRUE(waitUntil([&] { return cardName().startsWith(QStringLiteral("uploader-uploading")); }));
    click(inCard<QWidget>("uploaderCancel"));
    EXPECT_EQ(cardName(), QStringLiteral("uploader-idle"));
    EXPECT_TRUE(waitUntil([&] { return snackText().contains(QStringLiteral("Upload cancelled")); })) << snackText().toStdString();
}

// A picture chosen or removed in a form dialog is the merchant's edit: Escape
// asks first; a fresh one removed again leaves nothing to ask about.
TEST_F(ImageField, APictureChosenInAFormDialogIsAskedAboutBeforeEscapeDropsIt)
{
    const struct {
        const char* name;
        bool initial;
        bool choose;
        bool remove;
        bool asks;
    } cases[] = {
        {"a picture chosen", false, true, false, true},
        {"the picture there removed", true, false, true, true},
        {"a picture chosen, then removed", false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ImageFieldOptions options;
        if (c.initial)
            options.initialUrl = kInitialUrl;
        field = new ImagePickerAndUploader(options);
        QPointer<Route> route = openFormDialog(window.get(), new FormDialog({.fields = field, .showCancelButton = true}));
        advance(300);
        if (c.choose) {
            pickerAnswers({{QStringLiteral("logo.png"), QStringLiteral("brand/logo.png")}});
            field->chooseImage();
            ASSERT_TRUE(waitUntil([&] { return cardName().startsWith(QStringLiteral("uploader-uploaded-")); }));
        }
        if (c.remove)
            click(inCard<QWidget>("uploaderRemove"));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && route->isAncestorOf(focus) ? focus : route.data(), Qt::Key_Escape);
        advance(300);
        QPushButton* confirm = window->findChild<QPushButton*>(QStringLiteral("confirmAccept"));
        if (c.asks) {
            ASSERT_NE(confirm, nullptr) << "the question shows";
            ASSERT_TRUE(route && !route->isCompleted());
            click(confirm);
        } else {
            EXPECT_EQ(confirm, nullptr);
        }
        EXPECT_TRUE(waitUntil([&] {
            advance(100);
            return !route || route->isCompleted();
        }));
    }
}

// Giving up the upload of an edited picture, while it runs or on its error
// card, returns to the picture before without telling the owner anything.
TEST_F(ImageField, GivingUpAnEditedPictureKeepsThePreviousImage)
{
    struct Case {
        const char* name;
        int status;
        int delayMs;
        const char* cancelButton;
        const char* waitForCard;
    };
    const Case cases[] = {
        {"cancel while uploading", 200, 600, "uploaderCancel", "uploader-uploading"},
        {"cancel on the error card", 500, 0, "uploaderErrorCancel", "uploader-error-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FakeImageEditor* editor = storeWithEditor();
        editor->answers.push_back(smallPngBytes(Qt::blue));
        selvo::testing::Answer answer = c.status == 200
                                            ? selvo::testing::Answer::json(200, {{"url", "http://files.test/new.png"}})
                                            : selvo::testing::Answer::json(c.status, {{"message", "disk full"}});
        answer.delay = std::chrono::milliseconds(c.delayMs);
        server->script("POST", "/services/storage/upload", answer, 1);

        ImageFieldOptions options;
        options.initialUrl = kInitialUrl;
        makeField(options);
        const UploaderState before = field->cubit()->state();
        click(inCard<QWidget>("uploaderEdit"));
        ASSERT_TRUE(waitUntil([&] { return cardName().startsWith(QString::fromLatin1(c.waitForCard)); }));
        EXPECT_EQ(editor->opened, QStringList{kInitialUrl});
        if (c.delayMs > 0) {
            ASSERT_TRUE(waitUntil([&] { return !server->requests("POST", "/services/storage/upload").empty(); }));
        }
        const std::size_t barsBefore = scope->snackBars()->size() + (scope->snackBars()->current() ? 1 : 0);
        click(inCard<QWidget>(c.cancelButton));
        // A late answer of the aborted upload changes nothing.
        QTest::qWait(c.delayMs + 100);
        settle();
        EXPECT_EQ(field->cubit()->state(), before);
        EXPECT_EQ(cardName(), QStringLiteral("uploader-uploaded-") + kInitialUrl);
        EXPECT_EQ(removedSpy->count(), 0);
        EXPECT_EQ(uploadedSpy->count(), 0);
        EXPECT_EQ(scope->snackBars()->size() + (scope->snackBars()->current() ? 1 : 0), barsBefore);
        EXPECT_FALSE(snackText().contains(QStringLiteral("Upload cancelled")));
        TearDown();
    }
}

// The editor's "choose an image" goes through the field's picker: the address
// chosen, or the picker's failure told over the editor, and over nothing once
// the editor closed while the picker was open.
TEST_F(ImageField, TheEditorsImageChoiceGoesThroughTheFieldsPicker)
{
    FakeImageEditor* editor = storeWithEditor();
    ImageFieldOptions options;
    options.initialUrl = kInitialUrl;
    makeField(options);
    // The picker answers the files given, else fails once `failNow` is finished
    // (a future: awaiting the timer's own signal trips UBSan inside QCoro).
    std::optional<std::vector<PickedStoredFile>> files;
    std::unique_ptr<QPromise<void>> failNow;
    field->setMediaPicker([files = &files, failNow = &failNow](QWidget*, MediaPickRequest)
                              -> QCoro::Task<std::optional<std::vector<PickedStoredFile>>> {
        if (*files)
            co_return *files;
        co_await (*failNow)->future();
        throw std::runtime_error("library offline");
    });
    click(inCard<QWidget>("uploaderEdit"));
    ASSERT_TRUE(waitUntil([&] { return !editor->opened.isEmpty(); }));
    const auto pickImage = editor->lastOptions.pickImage;
    ASSERT_TRUE(pickImage);

    QWidget page(window.get());
    files = {{QStringLiteral("logo.png"), QStringLiteral("uploads/logo.png")}};
    const std::optional<QString> chosen = selvo::testing::runTask(pickImage(&page, std::nullopt));
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->endsWith(QStringLiteral("/uploads/logo.png"))) << chosen->toStdString();

    files.reset();
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed meanwhile" : "standing");
        auto* pickingPage = new QWidget(window.get());
        pickingPage->show();
        failNow = std::make_unique<QPromise<void>>();
        failNow->start();
        auto picking = pickImage(pickingPage, std::nullopt);
        if (closed)
            delete pickingPage;
        failNow->finish();
        EXPECT_FALSE(selvo::testing::runTask(std::move(picking)));
        if (closed) {
            EXPECT_FALSE(scope->snackBars()->current()) << snackText().toStdString();
        } else {
            // Told in the merchant's words; the program's own line stays in the log.
            EXPECT_TRUE(waitUntil([&] {
                return snackText() == QStringLiteral("Could not choose the image: Something went wrong, please try again.");
            }))
                << snackText().toStdString();
            delete pickingPage;
        }
    }
}

// A picture on its way, dropped or edited, is told until its upload ends: the
// field is uploading and its work holds a form's Save; the end comes after
// the new address, carrying the failure's message when it was refused.
TEST_F(ImageField, APictureOnItsWayIsToldUntilItsUploadEnds)
{
    struct Case {
        const char* name;
        bool dropped;
        bool stored;
    };
    const Case cases[] = {
        {"dropped and stored", true, true},
        {"dropped and refused", true, false},
        {"edited and stored", false, true},
        {"edited and refused", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FakeImageEditor* editor = storeWithEditor();
        editor->answers.push_back(smallPngBytes(Qt::blue));
        const std::string path = c.dropped ? "/services/files" : "/services/storage/upload";
        const selvo::testing::Answer answer =
            !c.stored      ? selvo::testing::Answer::json(500, {{"message", "disk full"}})
            : c.dropped    ? selvo::testing::Answer::json(200, {{"name", "d.png"}, {"path", "uploads/d.png"}})
                           : selvo::testing::Answer::json(200, {{"url", "http://files.test/new.png"}});
        selvo::testing::AnswerGate gate;
        server->route("POST", path, [held = gate.held(), answer](const selvo::testing::LoggedRequest&) {
            held.wait_for(std::chrono::seconds(60));
            return std::optional(answer);
        });

        ImageFieldOptions options;
        options.initialUrl = kInitialUrl;
        makeField(options);
        QStringList told;
        QString failure;
        QObject::connect(field, &ImagePickerAndUploader::uploaded, field, [&] { told << QStringLiteral("uploaded"); });
        QObject::connect(field, &ImagePickerAndUploader::uploadEnded, field, [&](const QString& message) {
            told << QStringLiteral("ended");
            failure = message;
        });
        if (c.dropped) {
            QMimeData data;
            data.setData(QStringLiteral("image/png"), smallPngBytes());
            auto dropping = field->dropZone()->drop(data);
        } else {
            click(inCard<QWidget>("uploaderEdit"));
        }
        ASSERT_TRUE(waitUntil([&] { return !server->requests("POST", path).empty(); }));
        settle();
        EXPECT_TRUE(field->isUploading());
        EXPECT_TRUE(fieldWorkRunning(window.get()));
        EXPECT_TRUE(told.isEmpty());
        gate.open();
        ASSERT_TRUE(waitUntil([&] { return told.contains(QStringLiteral("ended")); }));
        EXPECT_FALSE(field->isUploading());
        EXPECT_FALSE(fieldWorkRunning(window.get()));
        if (c.stored) {
            EXPECT_EQ(told, (QStringList{QStringLiteral("uploaded"), QStringLiteral("ended")}));
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        } else {
            EXPECT_EQ(told, QStringList{QStringLiteral("ended")});
            EXPECT_FALSE(failure.isEmpty());
        }
        TearDown();
    }
}

// A failed upload, of an edited picture or of a file chosen from the disk,
// says why on the error card: the server's words, else the system's, read
// again in the language the merchant switches to.
TEST_F(ImageField, AFailedUploadSaysWhyInTheLanguageShown)
{
    const char* somethingWrong[] = {"حدث خطأ ما، يرجى المحاولة مرة أخرى.", "Une erreur s'est produite, veuillez réessayer.",
                                    "Something went wrong, please try again."};
    const char* notAnImage[] = {"الملف المحدد ليس صورة", "Le fichier choisi n’est pas une image",
                                "The chosen file is not an image"};
    const char* diskFull[] = {"disk full", "disk full", "disk full"};
    struct Case {
        const char* name;
        bool chosenFromDisk;
        QByteArray bytes;
        std::optional<selvo::testing::Answer> answer;  // none: no upload is asked
        const char** shown;                            // in Arabic, French and English
    };
    const Case cases[] = {
        {"edited, refused with words", false, smallPngBytes(Qt::blue),
         selvo::testing::Answer::json(500, {{"message", "disk full"}}), diskFull},
        {"edited, refused without words", false, smallPngBytes(Qt::blue), selvo::testing::Answer::json(500, {}),
         somethingWrong},
        {"edited into no picture", false, QByteArray("plain text"), std::nullopt, notAnImage},
        {"chosen from disk, refused with words", true, smallPngBytes(Qt::red),
         selvo::testing::Answer::json(500, {{"message", "disk full"}}), diskFull},
        {"chosen from disk, refused without words", true, smallPngBytes(Qt::red), selvo::testing::Answer::json(502, {}),
         somethingWrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FakeImageEditor* editor = storeWithEditor();
        editor->answers.push_back(c.bytes);
        auto* chooser = static_cast<FakeFileChooser*>(scope->addHolder<FileChooser>(new FakeFileChooser));
        chooser->answers.push_back(std::vector<ChosenFile>{{QStringLiteral("shelf.png"), c.bytes.size(), c.bytes, {}}});
        if (c.answer)
            server->script("POST", "/services/storage/upload", *c.answer, 1);
        ImageFieldOptions options;
        options.initialUrl = kInitialUrl;
        makeField(options);
        if (c.chosenFromDisk) {
            field->setMediaPicker({});
            field->chooseImage();
        } else {
            click(inCard<QWidget>("uploaderEdit"));
        }
        ASSERT_TRUE(waitUntil([&] { return cardName().startsWith(QStringLiteral("uploader-error-")); }));
        EXPECT_EQ(server->requests("POST", "/services/storage/upload").size(), c.answer ? 1u : 0u);
        const Language languages[] = {Language::ar, Language::fr, Language::en};
        for (std::size_t i = 0; i < std::size(languages); ++i) {
            SCOPED_TRACE(int(languages[i]));
            selvo::testing::runTask(scope->setLanguage(languages[i]));
            settle();
            auto* message = inCard<QLabel>("uploaderErrorMessage");
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->toolTip(), QString::fromUtf8(c.shown[i]));
            EXPECT_FALSE(message->text().isEmpty());
        }
        TearDown();
    }
}

// A picture dragged over the field shows the drop overlay; once dropped, its
// upload ending after a newer choice (a picture picked from the library, the
// picture removed, a second drop stored first) leaves the newer one: the
// field's work still ends with it.
TEST_F(ImageField, ADroppedPictureStoredAfterANewerChoiceLeavesTheNewerOne)
{
    enum class Newer { picked, removed, dropped };
    struct Case {
        const char* name;
        Newer newer;
        const char* shownAfter;  // how the card's name ends
    };
    const Case cases[] = {
        {"picked from the library", Newer::picked, "/brand/logo.png"},
        {"removed", Newer::removed, "uploader-idle"},
        {"dropped again", Newer::dropped, "/uploads/second.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The first upload is held; any later one is stored at once.
        selvo::testing::AnswerGate gate;
        auto count = std::make_shared<std::atomic<int>>(0);
        server->route("POST", "/services/files", [held = gate.held(), count](const selvo::testing::LoggedRequest&) {
            if (count->fetch_add(1) == 0) {
                held.wait_for(std::chrono::seconds(60));
                return std::optional(selvo::testing::Answer::json(200, {{"name", "first.png"}, {"path", "uploads/first.png"}}));
            }
            return std::optional(selvo::testing::Answer::json(200, {{"name", "second.png"}, {"path", "uploads/second.png"}}));
        });
        ImageFieldOptions options;
        options.initialUrl = kInitialUrl;
        makeField(options);
        pickerAnswers({{QStringLiteral("logo.png"), QStringLiteral("brand/logo.png")}});
        QStringList ended;
        QObject::connect(field, &ImagePickerAndUploader::uploadEnded, field, [&](const QString& m) { ended << m; });

        UploadZone* zone = field->dropZone();
        QMimeData data;
        data.setData(QStringLiteral("image/png"), smallPngBytes());
        const QPoint inside = zone->rect().center();
        QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QStringList overlay;
        for (QLabel* label : zone->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                overlay << label->text();
        EXPECT_TRUE(overlay.contains(QStringLiteral("Drag and drop files here"))) << overlay.join(u'|').toStdString();
        QDropEvent dropped(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &dropped);
        EXPECT_FALSE(zone->isDragging());
        ASSERT_TRUE(waitUntil([&] { return *count == 1; }));
        EXPECT_TRUE(field->isUploading());

        switch (c.newer) {
        case Newer::picked:
            field->chooseImage();
            break;
        case Newer::removed:
            click(inCard<QWidget>("uploaderRemove"));
            break;
        case Newer::dropped: {
            QMimeData again;
            again.setData(QStringLiteral("image/png"), smallPngBytes(Qt::blue));
            auto dropping = zone->drop(again);
            break;
        }
        }
        ASSERT_TRUE(waitUntil([&] { return cardName().endsWith(QString::fromLatin1(c.shownAfter)); }))
            << cardName().toStdString();
        const QString shown = cardName();
        const qsizetype toldBefore = uploadedSpy->count();
        gate.open();
        ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty() && !field->isUploading(); }));
        settle();
        EXPECT_EQ(cardName(), shown);
        EXPECT_EQ(uploadedSpy->count(), toldBefore);
        EXPECT_FALSE(fieldWorkRunning(window.get()));
        EXPECT_EQ(ended, QStringList{QString()});
        TearDown();
    }
}

TEST_F(ImageField, UploadingCardShowsClampedProgressAndRunsForAnUnknownTotal)
{
    struct Case {
        double progress;
        const char* percent;
        int barValue;  // -1: running (no range)
    };
    const Case cases[] = {{0.42, "42%", 420}, {1.7, "100%", 1000}, {-0.5, "0%", 0}, {0.0 / 0.0, "0%", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        QWidget* card = buildUploadingCard(window.get(), {}, UploaderUploadingState{c.progress, std::nullopt}, 1.0);
        EXPECT_EQ(card->objectName(), QStringLiteral("uploader-uploading"));
        EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("uploaderPercent"))->text(), QString::fromLatin1(c.percent));
        auto* bar = card->findChild<QProgressBar*>(QStringLiteral("uploaderBar"));
        if (c.barValue < 0)
            EXPECT_EQ(bar->maximum(), 0);
        else
            EXPECT_EQ(bar->value(), c.barValue);
        delete card;
    }
    // Each failure is a card of its own; a long message keeps three lines.
    QWidget* one = buildErrorCard(window.get(), {}, {}, UploaderErrorState{QStringLiteral("a"), 1}, 1.0);
    QWidget* five = buildErrorCard(window.get(), {}, {}, UploaderErrorState{QStringLiteral("1\n2\n3\n4\n5"), 2}, 1.0);
    EXPECT_NE(one->objectName(), five->objectName());
    five->resize(300, 300);
    five->show();
    settle();
    const QString shown = five->findChild<QLabel*>(QStringLiteral("uploaderErrorMessage"))->text();
    EXPECT_EQ(shown.count(QLatin1Char('\n')), 2) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
}

// The uploaded card's buttons read the window's language.
TEST_F(ImageField, FourCardsInThreeLanguages)
{
    // Its label, or its tooltip where a narrow card shows an icon.
    auto named = [](const QPushButton* button) { return button->text().isEmpty() ? button->toolTip() : button->text(); };
    struct Case {
        Language language;
        const char* edit;
        const char* replace;
    };
    const Case cases[] = {{Language::ar, "تعديل", "استبدال"}, {Language::fr, "Modifier", "Remplacer"},
                          {Language::en, "Edit", "Replace"}};
    for (const auto& [language, edit, replace] : cases) {
        SCOPED_TRACE(int(language));
        open(1280, 420, language);
        auto* images = new FakeImageCache;
        scope->addHolder<ImageCache>(images);
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(QColor(70, 140, 200));
        QPainter(&picture).fillRect(120, 80, 160, 140, QColor(250, 220, 90));
        images->insertImage(kInitialUrl, picture);
        auto* row = new QHBoxLayout(window.get());
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(16);
        row->addWidget(buildIdleCard(window.get(), {}, 1.0));
        row->addWidget(buildUploadingCard(window.get(), {}, UploaderUploadingState{0.37, std::nullopt}, 1.0));
        row->addWidget(buildUploadedCard(window.get(), 300, std::nullopt, {}, {}, {},
                                         UploaderUploadedState{{kInitialUrl}, 1}));
        row->addWidget(buildErrorCard(window.get(), {}, {}, UploaderErrorState{QStringLiteral("HTTP 500: disk full")}, 1.0));
        window->layout()->activate();
        settle();
        for (QWidget* card : window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^uploader-"))))
            EXPECT_GT(card->width(), 200) << card->objectName().toStdString();
        EXPECT_EQ(named(window->findChild<QPushButton*>(QStringLiteral("uploaderEdit"))), QString::fromUtf8(edit));
        EXPECT_EQ(named(window->findChild<QPushButton*>(QStringLiteral("uploaderReplace"))), QString::fromUtf8(replace));
        shot(QStringLiteral("image-field-cards-") + i18n::languageCode(language));

        // A field built before it is placed (every form's) names them once shown.
        ImageFieldOptions options;
        options.initialUrl = kInitialUrl;
        auto* placed = new ImagePickerAndUploader(options);
        placed->setParent(window.get());
        placed->setGeometry(0, 0, 420, 300);
        placed->show();
        settle();
        EXPECT_EQ(named(placed->card()->findChild<QPushButton*>(QStringLiteral("uploaderEdit"))), QString::fromUtf8(edit));
        delete placed;

        // In a thumbnail they become icons named by their tooltips, all inside the card.
        QWidget* small = buildUploadedCard(window.get(), 100, 100, {}, {}, {}, UploaderUploadedState{{kInitialUrl}, 2});
        small->setGeometry(0, 0, 100, 100);
        small->show();
        settle();
        auto* smallEdit = small->findChild<QPushButton*>(QStringLiteral("uploaderEdit"));
        EXPECT_TRUE(smallEdit->text().isEmpty());
        EXPECT_EQ(smallEdit->toolTip(), QString::fromUtf8(edit));
        for (const char* name : {"uploaderEdit", "uploaderReplace", "uploaderRemove"}) {
            const QWidget* button = small->findChild<QWidget*>(QString::fromLatin1(name));
            EXPECT_TRUE(small->rect().contains(button->geometry())) << name;
        }
        delete small;
    }
}

}  // namespace
}  // namespace selvo::ui::testing

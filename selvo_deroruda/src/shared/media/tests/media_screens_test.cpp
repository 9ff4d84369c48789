#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/shared/media/media_browser_controller.h"
#include "selvo_deroruda/src/shared/media/media_browser_view.h"
#include "selvo_deroruda/src/shared/media/media_entries_view.h"
#include "selvo_deroruda/src/shared/media/tests/media_test_env.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"

#include <nlohmann/json.hpp>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace selvo::ui::testing {
namespace {

class MediaScreens : public KitFixture {
public:
    void openBrowser(Language language)
    {
        open(1280, 720, language);
        auto* images = scope->addHolder<ImageCache>(new FakeImageCache);
        for (const auto& item : server->items("__files")) {
            FileObject file;
            file.name = file.path = item.value("path", "");
            if (!file.isImage())
                continue;
            QImage picture(160, 160, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(int(std::hash<std::string>{}(file.path) % 360), 160, 220));
            QPainter(&picture).fillRect(40, 40, 80, 80, Qt::white);
            static_cast<FakeImageCache*>(images)->insertImage(QString::fromStdString(file.url()), picture);
        }
        browser = new MediaBrowserView({}, window.get());
        browser->setGeometry(window->rect());
        browser->show();
        ASSERT_TRUE(waitUntil([&] { return !browser->controller()->isLoading(); }));
        settle();
    }
    void SetUp() override { server = &resetMediaServer(); }

    selvo::testing::StandInServer* server = nullptr;
    MediaBrowserView* browser = nullptr;
};

TEST_F(MediaScreens, GridListAndUploadCardInThreeLanguages)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        SCOPED_TRACE(int(language));
        openBrowser(language);
        const QString suffix = QStringLiteral("-") + i18n::languageCode(language);
        EXPECT_EQ(browser->entries()->columns(), 6);
        EXPECT_GT(browser->entries()->model()->rowCount(), 10);
        // Two files selected: the bar shows their count.
        browser->controller()->toggleSelection(browser->controller()->files()[0], true);
        browser->controller()->toggleSelection(browser->controller()->files()[2], true);
        settle();
        EXPECT_TRUE(find<QWidget>(QStringLiteral("mediaSelectionBar"))->isVisible());
        shot(QStringLiteral("media-browser-grid") + suffix);
        // The selected tile's badge stands at its top end corner, its menu at
        // the top start one: mirrored right to left.
        {
            MediaEntriesView* entries = browser->entries();
            const bool rtl = language == Language::ar;
            const QRect tile = entries->visualRect(entries->model()->index(0, 0)).adjusted(0, 0, -2, -2);
            const QImage shown = entries->viewport()->grab().toImage();
            const QPoint badge(rtl ? tile.left() + 12 : tile.right() - 12, tile.top() + 16);
            EXPECT_EQ(QColor(shown.pixel(badge)), RootScope::themeOf(entries).colors.primary);
            const QPoint menu(rtl ? tile.right() - 18 : tile.left() + 18, tile.top() + 18);
            QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, menu);
            ASSERT_TRUE(waitUntil([&] {
                auto* shownMenu = browser->findChild<QMenu*>(QStringLiteral("mediaEntryMenu"));
                return shownMenu && shownMenu->isVisible();
            }));
            // Its items, and what Copy link says, in the browser's language.
            auto* shownMenu = browser->findChild<QMenu*>(QStringLiteral("mediaEntryMenu"));
            const auto itemText = [&](const char* action) {
                auto* item = shownMenu->findChild<QAction*>(QStringLiteral("mediaMenu-") + QLatin1String(action));
                return item ? item->text() : QString();
            };
            const struct {
                Language language;
                const char* open;
                const char* copy;
                const char* remove;
                const char* copied;
            } words[] = {
                {Language::ar, "فتح", "نسخ الرابط", "حذف", "تم نسخ الرابط إلى الحافظة"},
                {Language::fr, "Ouvrir", "Copier le lien", "Supprimer", "URL copiée dans le presse-papiers"},
                {Language::en, "Open", "Copy link", "Delete", "URL copied to clipboard"},
            };
            const auto& w = *std::find_if(std::begin(words), std::end(words),
                                          [&](const auto& row) { return row.language == language; });
            EXPECT_EQ(itemText("open"), QString::fromUtf8(w.open));
            EXPECT_EQ(itemText("copy"), QString::fromUtf8(w.copy));
            EXPECT_EQ(itemText("delete"), QString::fromUtf8(w.remove));
            shownMenu->findChild<QAction*>(QStringLiteral("mediaMenu-copy"))->trigger();
            EXPECT_TRUE(waitUntil([&] {
                for (QWidget* bar : window->findChildren<QWidget*>(QStringLiteral("floatingSnackBar")))
                    for (QLabel* label : bar->findChildren<QLabel*>())
                        if (label->text() == QString::fromUtf8(w.copied))
                            return true;
                return false;
            }));
            shownMenu->close();
            settle();
            EXPECT_EQ(browser->controller()->selectedFiles().size(), 2u) << "the menu's press picks nothing";
        }

        browser->controller()->toggleMode();  // the folder view
        ASSERT_TRUE(waitUntil([&] { return !browser->controller()->isLoading(); }));
        click(find<QWidget>(QStringLiteral("mediaViewToggle")));
        EXPECT_FALSE(browser->entries()->isGridView());
        shot(QStringLiteral("media-browser-list") + suffix);

        // An upload held by the server shows the upload card.
        selvo::testing::Answer slow = selvo::testing::Answer::json(500, {{"message", "held"}});
        slow.delay = std::chrono::milliseconds(1500);
        server->script("POST", "/services/files", slow, 1);
        auto* chooser = static_cast<FakeFileChooser*>(scope->addHolder<FileChooser>(new FakeFileChooser));
        chooser->answers.push_back(std::vector<ChosenFile>{{"summer-collection.png", 3, QByteArray("abc"), {}},
                                                           {"price-list.pdf", 3, QByteArray("def"), {}}});
        click(find<QWidget>(QStringLiteral("mediaUpload")));
        ASSERT_TRUE(waitUntil([&] { return !browser->controller()->uploadProgress().empty(); }));
        settle();
        EXPECT_TRUE(find<QWidget>(QStringLiteral("mediaUploadCard"))->isVisible());
        shot(QStringLiteral("media-browser-upload") + suffix);
        browser->controller()->cancelUploads();
        EXPECT_FALSE(find<QWidget>(QStringLiteral("mediaUploadCard"))->isVisible());
        delete browser;
        server = &resetMediaServer();
    }
}

// The selection bar's Delete asks first: Escape keeps the files, the
// confirmation deletes them in one request, and a refusal keeps them listed
// and says so. The focus stays on a control the merchant sees each time.
TEST_F(MediaScreens, TheSelectionBarsDeleteAsksDeletesAndTellsARefusal)
{
    openBrowser(Language::fr);
    MediaBrowserController* controller = browser->controller();
    const auto focusShown = [&] {
        QWidget* focused = QApplication::focusWidget();
        return focused && focused->window() == window.get() && focused->isVisible();
    };
    const auto selectTwo = [&] {
        controller->clearSelection();
        controller->toggleSelection(controller->files()[0], true);
        controller->toggleSelection(controller->files()[1], true);
        settle();
        auto* remove = find<QPushButton>(QStringLiteral("mediaBulkDelete"));
        EXPECT_TRUE(remove->isVisible());
        remove->setFocus(Qt::TabFocusReason);
        QTest::keyClick(remove, Qt::Key_Space);
        return waitUntil([&] { return find<QPushButton>(QStringLiteral("mediaDeleteDialog-button-1")) != nullptr; });
    };
    const std::size_t listed = controller->files().size();
    const std::string first = controller->files()[0].path;

    ASSERT_TRUE(selectTwo());
    advance(400);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(400);
    ASSERT_TRUE(waitUntil([&] { return !find<QPushButton>(QStringLiteral("mediaDeleteDialog-button-1")); }));
    EXPECT_EQ(controller->selectedFiles().size(), 2u);
    EXPECT_TRUE(server->requests("DELETE", "/services/files/many").empty());
    EXPECT_EQ(QApplication::focusWidget(), find<QPushButton>(QStringLiteral("mediaBulkDelete")));

    // Refused: the files stay, the merchant is told.
    server->script("DELETE", "/services/files/many", selvo::testing::Answer::json(500, {{"message", "disk busy"}}), 1);
    ASSERT_TRUE(selectTwo());
    advance(400);
    click(find<QPushButton>(QStringLiteral("mediaDeleteDialog-button-1")));
    ASSERT_TRUE(waitUntil([&] {
        advance(100);
        return snackText().contains(QStringLiteral("Échec de l'opération"));
    })) << snackText().toStdString();
    EXPECT_EQ(server->requests("DELETE", "/services/files/many").size(), 1u);
    EXPECT_EQ(controller->files().size(), listed);
    EXPECT_TRUE(focusShown()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");

    // Confirmed: both go in one request and the bar with them.
    controller->loadFiles();
    ASSERT_TRUE(waitUntil([&] { return !controller->isLoading() && !controller->error(); }));
    settle();
    ASSERT_TRUE(selectTwo());
    advance(400);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        advance(100);
        return controller->files().size() == listed - 2;
    }));
    settle();
    EXPECT_TRUE(controller->selectedFiles().empty());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("mediaSelectionBar"))->isVisible());
    EXPECT_TRUE(focusShown()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    EXPECT_FALSE(server->find("__files", first) && !server->find("__files", first)->value("deleted", false));
}

// The grid from the keys alone: Tab reaches it, arrows, Home and End walk the
// tiles in reading order (right to left in Arabic) and the tile the keys stand
// on is marked; Space and Enter pick and let go as a click does, the menu key
// opens the file's menu, Delete asks as the selection bar's Delete does (Escape
// keeps the file, Enter deletes it) and the keys stay on the tile that took its
// place. The bar saying so follows a language switch.
TEST_F(MediaScreens, TheGridFromTheKeysAlone)
{
    for (Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(int(language));
        openBrowser(language);
        MediaEntriesView* entries = browser->entries();
        MediaBrowserController* controller = browser->controller();
        const bool rtl = language == Language::ar;
        const Qt::Key forward = rtl ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key back = rtl ? Qt::Key_Right : Qt::Key_Left;
        const auto key = [&](Qt::Key k) {
            QWidget* to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
            QTest::keyClick(to ? to : window.get(), k);
            settle();
        };
        for (int i = 0; i < 30 && QApplication::focusWidget() != entries; ++i)
            key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), entries);
        EXPECT_EQ(entries->keyRow(), 0);
        const auto centre = [&](int row) { return entries->visualRect(entries->model()->index(row, 0)).center(); };
        const auto marked = [&](int row) {
            const QRect cell = entries->visualRect(entries->model()->index(row, 0)).adjusted(0, 0, -2, -2);
            const QImage shown = entries->viewport()->grab().toImage();
            return QColor(shown.pixel(cell.left() + 2, cell.center().y())) == focusRingColor(entries);
        };
        EXPECT_TRUE(showsFocusMark(entries));
        EXPECT_TRUE(marked(0));

        key(forward);
        EXPECT_EQ(entries->keyRow(), 1);
        EXPECT_EQ(centre(1).x() < centre(0).x(), rtl) << "the next tile in reading order";
        EXPECT_TRUE(marked(1));
        EXPECT_FALSE(marked(0));
        key(back);
        EXPECT_EQ(entries->keyRow(), 0);
        key(back);  // nothing before the first
        EXPECT_EQ(entries->keyRow(), 0);
        key(Qt::Key_Down);
        EXPECT_EQ(entries->keyRow(), entries->columns());
        EXPECT_GT(centre(entries->columns()).y(), centre(0).y());
        key(Qt::Key_End);
        EXPECT_EQ(entries->keyRow(), entries->entries()->entryCount() - 1);
        key(Qt::Key_Home);
        EXPECT_EQ(entries->keyRow(), 0);

        const FileObject first = controller->files()[0];
        key(Qt::Key_Space);
        EXPECT_EQ(controller->selectionPosition(first), 1);
        key(Qt::Key_Return);
        EXPECT_TRUE(controller->selectedFiles().empty());

        key(Qt::Key_Menu);
        ASSERT_TRUE(waitUntil([&] {
            auto* menu = browser->findChild<QMenu*>(QStringLiteral("mediaEntryMenu"));
            return menu && menu->isVisible();
        }));
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !QApplication::activePopupWidget(); }));
        EXPECT_EQ(QApplication::focusWidget(), entries);

        key(forward);
        const std::size_t listed = controller->files().size();
        const FileObject second = controller->files()[1];
        const std::string third = controller->files()[2].path;
        const auto asking = [&] { return find<QPushButton>(QStringLiteral("mediaDeleteDialog-button-1")) != nullptr; };
        key(Qt::Key_Delete);
        ASSERT_TRUE(waitUntil(asking));
        advance(400);
        key(Qt::Key_Escape);
        advance(400);
        ASSERT_TRUE(waitUntil([&] { return !asking(); }));
        EXPECT_EQ(controller->files().size(), listed);
        EXPECT_EQ(QApplication::focusWidget(), entries);
        EXPECT_EQ(entries->keyRow(), 1);

        key(Qt::Key_Delete);
        ASSERT_TRUE(waitUntil(asking));
        advance(400);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] {
            advance(100);
            return controller->files().size() == listed - 1;
        }));
        settle();
        EXPECT_FALSE(server->find("__files", second.path) && !server->find("__files", second.path)->value("deleted", false));
        EXPECT_EQ(QApplication::focusWidget(), entries);
        EXPECT_EQ(entries->keyRow(), 1);
        EXPECT_EQ(controller->files()[1].path, third);
        EXPECT_TRUE(marked(1));

        const auto told = [&] {
            auto* text = window->findChild<QLabel*>(QStringLiteral("floatingSnackBarText"));
            return text ? text->text() : QString();
        };
        EXPECT_EQ(told(), storesTexts(window.get()).app().media().browser().fileDeletedSuccessfully());
        const QString before = told();
        selvo::testing::runTask(scope->setLanguage(rtl ? Language::fr : Language::ar));
        settle();
        EXPECT_NE(told(), before);
        EXPECT_EQ(told(), storesTexts(window.get()).app().media().browser().fileDeletedSuccessfully());
        delete browser;
        server = &resetMediaServer();
    }
}

// The delete question open while the merchant switches language reads as one
// opened in the new language: its title, its text and its buttons.
// A listing that failed says so in the language switched to while it shows.
TEST_F(MediaScreens, AFailedListingFollowsALanguageSwitch)
{
    server->script("GET", "/services/files/objects", selvo::testing::Answer::json(500, nlohmann::ordered_json::object()), 1);
    openBrowser(Language::en);
    const auto error = [this] {
        auto* label = find<QLabel>(QStringLiteral("mediaError"));
        return label && label->isVisible() ? label->text() : QString();
    };
    ASSERT_TRUE(waitUntil([&] { return error() == QStringLiteral("no reason given"); })) << error().toStdString();
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    settle();
    EXPECT_EQ(error(), QStringLiteral("sans raison donnée"));
}

TEST_F(MediaScreens, TheDeleteQuestionFollowsALanguageSwitch)
{
    openBrowser(Language::en);
    browser->entries()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(browser->entries(), Qt::Key_Delete);
    ASSERT_TRUE(waitUntil([&] { return find<QPushButton>(QStringLiteral("mediaDeleteDialog-button-1")) != nullptr; }));
    advance(400);
    const auto shown = [&] {
        QStringList texts;
        for (QLabel* label : topRoute()->findChildren<QLabel*>())
            texts << label->text();
        for (QPushButton* button : topRoute()->findChildren<QPushButton*>())
            texts << button->text();
        return texts.join(QLatin1Char('|'));
    };
    const QString english = shown();
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    settle();
    const QString french = shown();
    EXPECT_NE(french, english);
    for (const char* text : {"Supprimer", "Annuler", "Êtes-vous sûr de vouloir supprimer ce fichier ?"})
        EXPECT_TRUE(french.contains(QString::fromUtf8(text))) << text << " in " << french.toStdString();
    for (const char* text : {"Delete", "Cancel", "Are you sure"})
        EXPECT_FALSE(french.contains(QString::fromUtf8(text))) << text << " in " << french.toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(400);
}

// A folder's tile and row box lie on the theme's primary container as light
// as the theme made it: in a dark theme of a dark colour that container is
// itself translucent white, and a fixed alpha drew it much stronger.
TEST(MediaCells, AFolderKeepsTheThemesLightTint)
{
    const Theme theme = getTheme(Brightness::dark, QColor(0x10, 0x10, 0x10));
    ASSERT_LT(theme.colors.primaryContainer.alphaF(), 1.0);
    FileObject folder;
    folder.name = folder.path = "docs";
    folder.type = "directory";
    const QColor under(20, 30, 40);
    struct Case {
        bool grid;
        QRect cell;
        QPoint sample;  // inside the folder's shape, clear of its glyph and border
    };
    for (const Case& c : {Case{true, QRect(0, 0, 120, 120), QPoint(10, 10)},
                          Case{false, QRect(0, 0, 400, 64), QPoint(36, 48)}}) {
        SCOPED_TRACE(c.grid ? "grid" : "list");
        QImage image(c.cell.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(under);
        {
            QPainter painter(&image);
            paintMediaCell(painter, c.cell, MediaCellKind::entry, &folder, MediaCellLook{.grid = c.grid}, theme, nullptr);
        }
        const QColor tint = timesOpacity(theme.colors.primaryContainer, 0.35), shown = image.pixelColor(c.sample);
        const auto over = [a = tint.alphaF()](double below, double top) { return below * (1 - a) + top * a; };
        EXPECT_NEAR(shown.redF(), over(under.redF(), tint.redF()), 0.02) << shown.name().toStdString();
        EXPECT_NEAR(shown.greenF(), over(under.greenF(), tint.greenF()), 0.02) << shown.name().toStdString();
        EXPECT_NEAR(shown.blueF(), over(under.blueF(), tint.blueF()), 0.02) << shown.name().toStdString();
    }
}

}  // namespace
}  // namespace selvo::ui::testing

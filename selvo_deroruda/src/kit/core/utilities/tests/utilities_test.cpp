#include "selvo_deroruda/src/kit/core/utilities/csv_file.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "testing/locale_texts.h"
#include "testing/file_dialog.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

namespace selvo::ui {
namespace {

const QString slugMessage =
    QStringLiteral("The slug must be in English and contain only lowercase letters, numbers, and hyphens");

std::optional<QString> in(i18n::AppLocale locale, const std::optional<Wording>& message)
{
    return message ? std::optional(message->in(selvo::testing::textsIn(locale))) : std::nullopt;
}

std::optional<QString> english(const std::optional<Wording>& message)
{
    return in(i18n::AppLocale::en, message);
}

TEST(Validators, SlugAndDomain)
{
    struct Case {
        const char* value;
        bool slugOk;
        bool domainOk;
    } cases[] = {
        {"", true, true},
        {"my-shop2", true, true},
        {"shop", true, true},
        {"2shop", false, true},
        {"-shop", false, false},
        {"Shop", false, false},
        {"my_shop", false, false},
        {"my shop", false, false},
        {"shop.example.com", false, true},
        {"shop.example.dz", false, true},
        {"xn--mgbh0fb.example.com", false, true},
        {"shop.Example.com", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const QString value = QString::fromUtf8(c.value);
        EXPECT_EQ(english(slugValidator(value)), c.slugOk ? std::nullopt : std::optional(slugMessage));
        EXPECT_EQ(english(domainValidator(value)), c.domainOk ? std::nullopt : std::optional(slugMessage));
    }
    EXPECT_EQ(english(slugValidator(std::nullopt)), std::nullopt);
}

TEST(Validators, SkuShape)
{
    static const QRegularExpression shape(QStringLiteral("^P-[A-Z0-9]{8}$"));
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(shape.match(skug()).hasMatch());
}

TEST(Validators, FieldRulesInOrderWithTheirEnglishMessages)
{
    const FieldRules rules = fieldRules();
    const std::vector<FieldRule> price{rules.numeric(), rules.atMost(1000000), rules.atLeast(0)};
    const std::vector<FieldRule> name{rules.required(), rules.maxLength(100), rules.minLength(2)};
    const std::vector<FieldRule> mail{rules.required(), rules.email()};
    struct Case {
        const std::vector<FieldRule>* rules;
        QString text;
        std::optional<QString> message;
    };
    const QString empty = QStringLiteral("This field cannot be empty.");
    const QString badMail = QStringLiteral("This field requires a valid email address.");
    const Case cases[] = {
        {&price, QString(), std::nullopt},
        {&price, QStringLiteral("abc"), QStringLiteral("Value must be numeric.")},
        {&price, QStringLiteral("1000000"), std::nullopt},
        {&price, QStringLiteral("1000001"), QStringLiteral("Value must be less than or equal to 1000000.")},
        {&price, QStringLiteral("-1"), QStringLiteral("Value must be greater than or equal to 0.")},
        {&name, QStringLiteral("   "), empty},
        {&name, QString(101, u'a'), QStringLiteral("Value must have a length less than or equal to 100.")},
        {&name, QString(100, u'a'), std::nullopt},
        {&name, QStringLiteral("a"), QStringLiteral("Value must have a length greater than or equal to 2.")},
        {&name, QStringLiteral(" a "), std::nullopt},  // lengths count surrounding blanks
        {&mail, QString(), empty},
        {&mail, QStringLiteral("demo@selvo.dz"), std::nullopt},
        {&mail, QStringLiteral("demo@selvo"), badMail},
        {&mail, QStringLiteral("de mo@selvo.dz"), badMail},
        {&mail, QStringLiteral("@selvo.dz"), badMail},
    };
    for (const Case& c : cases)
        EXPECT_EQ(english(firstFailure(*c.rules, c.text)), c.message) << c.text.left(10).toStdString();
}

// A check made in one language reads in another: its message is the rule's, not the text of the moment.
TEST(Validators, AFailuresMessageReadsInEachLanguage)
{
    const FieldRules rules = fieldRules();
    struct Case {
        const char* name;
        std::optional<Wording> failure;
        std::function<QString(const i18n::Translations&)> expected;
    };
    const auto validators = [](const i18n::Translations& t) -> const auto& { return t.g().validators(); };
    const Case cases[] = {
        {"required", rules.required()(QStringLiteral(" ")), [&](const auto& t) { return validators(t).required(); }},
        {"numeric", rules.numeric()(QStringLiteral("x")), [&](const auto& t) { return validators(t).numeric(); }},
        {"at most", rules.atMost(5)(QStringLiteral("6")), [&](const auto& t) { return validators(t).atMost(QStringLiteral("5")); }},
        {"at least", rules.atLeast(5)(QStringLiteral("4")), [&](const auto& t) { return validators(t).atLeast(QStringLiteral("5")); }},
        {"max length", rules.maxLength(2)(QStringLiteral("abc")), [&](const auto& t) { return validators(t).maxLength(2); }},
        {"min length", rules.minLength(4)(QStringLiteral("abc")), [&](const auto& t) { return validators(t).minLength(4); }},
        {"email", rules.email()(QStringLiteral("a@b")), [&](const auto& t) { return validators(t).email(); }},
        {"url", rules.url()(QStringLiteral("x")), [&](const auto& t) { return validators(t).url(); }},
        {"uuid", rules.uuid()(QStringLiteral("x")), [&](const auto& t) { return validators(t).uuid(); }},
        {"slug", slugValidator(QStringLiteral("A")),
         [](const auto& t) { return t.app().stores().fields().slug().slugMustBeInEnglishAnd(); }},
        {"domain", domainValidator(QStringLiteral("A.dz")),
         [](const auto& t) { return t.app().stores().fields().slug().slugMustBeInEnglishAnd(); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.failure) << c.name;
        for (const i18n::AppLocale locale : {i18n::AppLocale::fr, i18n::AppLocale::en, i18n::AppLocale::ar})
            EXPECT_EQ(in(locale, c.failure), c.expected(selvo::testing::textsIn(locale))) << c.name;
        EXPECT_NE(in(i18n::AppLocale::fr, c.failure), in(i18n::AppLocale::en, c.failure)) << c.name;
    }
}

TEST(Validators, UrlAddresses)
{
    struct Case {
        QString text;
        bool valid;
    };
    const Case cases[] = {
        {"https://shop.dz", true},        {"http://shop.dz/a?b=1#c", true}, {"ftp://files.example.com", true},
        {"shop.dz/x", true},              {"www.shop.com", true},           {"HTTPS://Shop.DZ", true},
        {"https://shop.dz:8080/p", true}, {"https://user@shop.dz", true},   {"http://192.168.1.20/x", true},
        {"", false},                      {" ", false},                     {"https://shop", false},
        {"https://my_shop.dz", false},    {"shop", false},                  {"https://shop.dz/\n", false},
        {"gopher://shop.dz", false},      {"https://shop.dz x", false},     {"https://-shop.dz", false},
        {"https://shop.d1", false},       {"https://shop.dz:0", false},     {"https://shop.dz:70000", false},
        {"http://300.1.1.1", false},      {"https://.dz", false},
        {"localhost:3000/hook", true},    {"http://localhost/x", true},     {"mailto:ops@shop.dz", false},
        {"file:///etc/passwd", false},    {"https://shop..dz/x", false},
        {"https://a.dz/" + QString(2083 - 13, u'p'), true},
        {"https://a.dz/" + QString(2084 - 13, u'p'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidUrlAddress(c.text), c.valid) << c.text.left(40).toStdString();
    const FieldRule rule = fieldRules().url();
    EXPECT_EQ(english(rule(QString())), QStringLiteral("This field requires a valid URL address."));  // empty fails
    EXPECT_EQ(english(rule(QStringLiteral("shop.dz"))), std::nullopt);
}

TEST(CsvFile, Text)
{
    EXPECT_EQ(csvText({{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c")}}),
              QStringLiteral("a,b\r\nc"));
    EXPECT_EQ(csvText({{QStringLiteral("x,y"), QStringLiteral("say \"hi\""), 1500, QStringLiteral("l1\nl2")},
                       {},
                       {QStringLiteral("end")}}),
              QStringLiteral("\"x,y\",\"say \"\"hi\"\"\",1500,\"l1\nl2\"\r\n\r\nend"));
}

TEST(CsvFile, SavesWhereChosenAndNothingOnCancel)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.csv"));
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old content that is longer");
    existing.close();

    QString suggested;
    QString extension;
    SavePathChooser pick = [&](QString name, QString ext) -> QCoro::Task<std::optional<QString>> {
        suggested = name;
        extension = ext;
        std::optional<QString> path = target;
        co_return path;
    };
    const auto saved = selvo::testing::runTask(saveCsvFile({{QStringLiteral("ولاية"), 16}}, pick));
    EXPECT_EQ(saved, target);
    EXPECT_EQ(suggested, QStringLiteral("shipping_rates.csv"));
    EXPECT_EQ(extension, QStringLiteral("CSV"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QStringLiteral("ولاية,16").toUtf8());  // replaced, no byte-order mark

    SavePathChooser cancel = [](QString, QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    const QString other = dir.filePath(QStringLiteral("none.csv"));
    EXPECT_EQ(selvo::testing::runTask(saveCsvFile({{QStringLiteral("a")}}, cancel)), std::nullopt);
    EXPECT_FALSE(QFile::exists(other));

    // A file that cannot be written is named as the system writes its path.
    const QString nowhere = dir.filePath(QStringLiteral("missing/out.csv"));
    SavePathChooser missing = [nowhere](QString, QString) -> QCoro::Task<std::optional<QString>> { co_return std::optional(nowhere); };
    try {
        selvo::testing::runTask(saveCsvFile({{QStringLiteral("a")}}, missing));
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QDir::toNativeSeparators(nowhere))) << e.what();
    }
}

// Answered either way, the dialog gives the keys back to the window it stood
// over, to the field that had them (the window was left inactive without a
// window manager to activate it again).
TEST(CsvFile, RealSaveDialogWritesOnSaveAndNothingOnCancel)
{
    selvo::testing::useWidgetFileDialogs();
    QTemporaryDir dir;
    QWidget owner;
    owner.resize(400, 300);
    auto* field = new QLineEdit(&owner);
    owner.show();
    const QString target = dir.filePath(QStringLiteral("chosen.csv"));

    struct Case {
        bool accept;
        std::optional<QString> saved;
    };
    for (const Case& c : {Case{true, target}, Case{false, std::nullopt}}) {
        QFile::remove(target);
        owner.activateWindow();
        field->setFocus();
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return QApplication::focusWidget() == field; }));
        selvo::testing::TaskOutcome<std::optional<QString>> outcome;
        auto running = selvo::testing::awaitInto(
            saveStringToFile(QStringLiteral("a,b"), QStringLiteral("orders.csv"), fileDialogChooser(&owner)), &outcome);
        QFileDialog* dialog = selvo::testing::shownFileDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        if (c.accept)
            selvo::testing::acceptFileDialog(dialog, target);
        else
            selvo::testing::rejectFileDialog(dialog);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return outcome.done; })) << "accept " << c.accept;
        EXPECT_EQ(outcome.take(), c.saved);
        EXPECT_EQ(QFile::exists(target), c.accept);
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return owner.findChildren<QFileDialog*>().isEmpty(); }));
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return QApplication::focusWidget() == field; })) << "accept " << c.accept;
    }
    QFile file(target);
    EXPECT_FALSE(file.exists());
}

TEST(CsvFile, SaveDialogClosedWithItsWindowAnswersNothing)
{
    selvo::testing::useWidgetFileDialogs();
    auto owner = std::make_unique<QWidget>();
    owner->show();
    selvo::testing::TaskOutcome<std::optional<QString>> outcome;
    auto running = selvo::testing::awaitInto(fileDialogChooser(owner.get())(QStringLiteral("x.csv"), QStringLiteral("CSV")),
                                             &outcome);
    ASSERT_NE(selvo::testing::shownFileDialog(), nullptr);
    owner.reset();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return outcome.done; }));
    EXPECT_EQ(outcome.take(), std::nullopt);
}

// Save and open dialogs start in the documents folder, then where the last file was chosen.
TEST(CsvFile, DialogsStartInTheDocumentsFolderThenTheLastFolderUsed)
{
    selvo::testing::useWidgetFileDialogs();
    setFileDialogLastFolder({});
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(documents).isDir())
        documents = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    QTemporaryDir dir;
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    const auto folderOf = [](QFileDialog* dialog) { return QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(); };

    selvo::testing::TaskOutcome<std::optional<QString>> saved;
    auto saving = selvo::testing::awaitInto(
        saveStringToFile(QStringLiteral("a,b"), QStringLiteral("rates.csv"), fileDialogChooser(&owner)), &saved);
    QFileDialog* dialog = selvo::testing::shownFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(folderOf(dialog), QFileInfo(documents).canonicalFilePath());
    EXPECT_NE(folderOf(dialog), QFileInfo(QDir::currentPath()).canonicalFilePath());
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("rates.csv"));
    selvo::testing::acceptFileDialog(dialog, dir.filePath(QStringLiteral("rates.csv")));
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return saved.done; }));
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("rates.csv"))));
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return owner.findChildren<QFileDialog*>().isEmpty(); }));

    // The next save and an open both start where that file went.
    auto again = selvo::testing::awaitInto(
        saveStringToFile(QStringLiteral("a,b"), QStringLiteral("rates.csv"), fileDialogChooser(&owner)), &saved);
    dialog = selvo::testing::shownFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(folderOf(dialog), QFileInfo(dir.path()).canonicalFilePath());
    selvo::testing::rejectFileDialog(dialog);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return owner.findChildren<QFileDialog*>().isEmpty(); }));

    DesktopFileChooser chooser;
    selvo::testing::TaskOutcome<std::optional<std::vector<ChosenFile>>> opened;
    auto opening = selvo::testing::awaitInto(
        chooser.choose(&owner, {.kind = FileChooserOptions::Kind::custom, .extensions = {QStringLiteral("csv")}}), &opened);
    dialog = selvo::testing::shownFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(folderOf(dialog), QFileInfo(dir.path()).canonicalFilePath());
    selvo::testing::rejectFileDialog(dialog);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return opened.done; }));
    setFileDialogLastFolder({});
}

// The filter the open dialog shows: Windows matches names without regard to
// case and shows the filter as written, so each extension appears once there;
// elsewhere "PHOTO.JPG" is matched by its own upper-case pattern.
TEST(FileChooser, NameFilterNamesEachExtensionInTheCasesTheSystemTellsApart)
{
    struct Case {
        FileChooserOptions options;
        QString title;
        QStringList extensions;
    } cases[] = {
        {{.kind = FileChooserOptions::Kind::images}, "Images", {"jpg", "jpeg", "png", "gif", "webp", "heic", "heif"}},
        {{.kind = FileChooserOptions::Kind::videos}, "Videos", {"mp4", "mov", "avi", "mkv", "webm"}},
        {{.kind = FileChooserOptions::Kind::custom, .extensions = {"csv"}}, "Files", {"csv"}},
    };
    static i18n::TranslationRoots roots;
    const i18n::Translations* english = selvo::testing::runTask(roots.load(i18n::AppLocale::en));
    ASSERT_TRUE(english);
    for (const Case& c : cases) {
        QStringList patterns;
        for (const QString& extension : c.extensions) {
            patterns << "*." + extension;
#ifndef Q_OS_WIN
            patterns << "*." + extension.toUpper();
#endif
        }
        EXPECT_EQ(fileChooserNameFilter(c.options, *english).toStdString(),
                  (c.title + " (" + patterns.join(' ') + ")").toStdString());
    }
    EXPECT_EQ(fileChooserNameFilter({.kind = FileChooserOptions::Kind::any}, *english), QString());
}

}  // namespace
}  // namespace selvo::ui

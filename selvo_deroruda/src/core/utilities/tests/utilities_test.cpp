#include "selvo_deroruda/src/core/utilities/csv_file.h"
#include "selvo_deroruda/src/core/utilities/validators.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace selvo::ui {
namespace {

const i18n::Translations& english()
{
    static const auto root = i18n::Translations::create(
        i18n::TranslationTable::parse(i18n::embeddedTable(i18n::AppLocale::en), i18n::AppLocale::en));
    return *root;
}

const QString slugMessage =
    QStringLiteral("The slug must be in English and contain only lowercase letters, numbers, and hyphens");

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
        EXPECT_EQ(slugValidator(english(), value), c.slugOk ? std::nullopt : std::optional(slugMessage));
        EXPECT_EQ(domainValidator(english(), value), c.domainOk ? std::nullopt : std::optional(slugMessage));
    }
    EXPECT_EQ(slugValidator(english(), std::nullopt), std::nullopt);
}

TEST(Validators, SkuShape)
{
    static const QRegularExpression shape(QStringLiteral("^P-[A-Z0-9]{8}$"));
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(shape.match(skug()).hasMatch());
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
}

}  // namespace
}  // namespace selvo::ui

// Qt's own texts (standard buttons, the file dialog) follow the interface
// language: at start and when the language changes at run time.
#include "kit_fixture.h"

#include "selvo_deroruda/src/kit/core/qt_translations.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>

namespace selvo::ui::testing {
namespace {

struct QtTexts {
    QString cancel;
    QString lookIn;
};

QtTexts qtTextsNow(QWidget* parent)
{
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    auto* dialog = new QFileDialog(parent);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    auto* lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"));
    // Newer catalogues put a no-break space before the French colon.
    QtTexts out{buttons.button(QDialogButtonBox::Cancel)->text(),
                lookIn ? lookIn->text().replace(QChar(0xA0), QLatin1Char(' ')) : QString()};
    delete dialog;
    return out;
}

class QtTranslations : public KitFixture {
public:
    void TearDown() override
    {
        useQtTranslations(Language::en);
        KitFixture::TearDown();
    }
};

TEST_F(QtTranslations, standardButtonsAndTheFileDialogSpeakTheInterfaceLanguage)
{
    ASSERT_TRUE(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_fr.qm")))
        << "Qt's translations are not installed (scripts/setup installs them)";
    struct Case {
        Language language;
        QString cancel;
        QString lookIn;
    } cases[] = {
        {Language::fr, QStringLiteral("Annuler"), QStringLiteral("Voir dans :")},
        {Language::ar, QStringLiteral("ألغِ"), QStringLiteral("اعثر في:")},
        {Language::en, QStringLiteral("Cancel"), QStringLiteral("Look in:")},
    };
    // At start.
    for (const Case& c : cases) {
        open(400, 300, c.language);
        const QtTexts texts = qtTextsNow(window.get());
        EXPECT_EQ(texts.cancel, c.cancel) << i18n::languageCode(c.language).toStdString();
        EXPECT_EQ(texts.lookIn, c.lookIn) << i18n::languageCode(c.language).toStdString();
    }
    // At run time, with a file dialog already open: it follows too.
    open(400, 300, Language::en);
    auto* shown = new QFileDialog(window.get());
    shown->setOption(QFileDialog::DontUseNativeDialog);
    auto* shownLookIn = shown->findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(shownLookIn, nullptr);
    for (const Case& c : cases) {
        selvo::testing::runTask(scope->setLanguage(c.language));
        settle();
        const QtTexts texts = qtTextsNow(window.get());
        EXPECT_EQ(texts.cancel, c.cancel) << "changed to " << i18n::languageCode(c.language).toStdString();
        EXPECT_EQ(texts.lookIn, c.lookIn) << "changed to " << i18n::languageCode(c.language).toStdString();
        EXPECT_EQ(shownLookIn->text().replace(QChar(0xA0), QLatin1Char(' ')), c.lookIn) << "open dialog, changed to " << i18n::languageCode(c.language).toStdString();
    }
}

TEST_F(QtTranslations, aMissingCatalogueLeavesQtsEnglishAndTheNextLanguageStillLoads)
{
    EXPECT_FALSE(useQtTranslations(Language::fr, QStringLiteral("/nonexistent")));
    EXPECT_EQ(qtTextsNow(window.get()).cancel, QStringLiteral("Cancel"));
    EXPECT_TRUE(useQtTranslations(Language::fr));
    EXPECT_EQ(qtTextsNow(window.get()).cancel, QStringLiteral("Annuler"));
    EXPECT_TRUE(useQtTranslations(Language::fr));  // again: kept
    EXPECT_EQ(qtTextsNow(window.get()).cancel, QStringLiteral("Annuler"));
    EXPECT_FALSE(useQtTranslations(Language::en));
    EXPECT_EQ(qtTextsNow(window.get()).cancel, QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace selvo::ui::testing

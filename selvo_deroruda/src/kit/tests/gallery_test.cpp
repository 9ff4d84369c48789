// Renders the kit in every language and theme; with SCREENSHOT_DIR set, the
// pictures land there for a person to look at.
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/status_views.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui::testing {
namespace {

struct Words {
    QString heading, alert, alertSub, choiceTitle, choiceDesc, choiceMeta, badge, tabAll, tabPending, back, next,
        success, field, ai;
};

Words wordsFor(Language language)
{
    switch (language) {
    case Language::ar:
        return {"لوحة المتجر", "تم حفظ الإعدادات", "ستظهر التغييرات في متجرك خلال دقائق", "صفحة هبوط سريعة",
                "قالب بسيط بصورة واحدة وزر طلب", "3 أقسام · 2 دقيقة", "جديد", "الكل", "قيد الانتظار", "السابق",
                "إنشاء", "تم حفظ الطلب بنجاح", "اسم المتجر", "ذكاء اصطناعي"};
    case Language::fr:
        return {"Tableau de bord", "Paramètres enregistrés", "Les changements apparaîtront sous peu",
                "Page de destination rapide", "Modèle simple avec une image et un bouton", "3 sections · 2 min",
                "Nouveau", "Tout", "En attente", "Retour", "Générer", "Commande enregistrée", "Nom de la boutique",
                "IA"};
    case Language::en:
        break;
    }
    return {"Store dashboard", "Settings saved", "Changes will show on your store shortly", "Quick landing page",
            "A simple template with one image and an order button", "3 sections · 2 min", "New", "All", "Pending",
            "Back", "Generate", "Order saved", "Store name", "AI"};
}

QWidget* page(const Words& w, const Theme& theme)
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("gallery"));
    auto* col = new QVBoxLayout(root);
    col->setContentsMargins(24, 16, 24, 16);
    col->setSpacing(14);
    auto* offline = new OfflineIndicator;
    offline->setOffline(true, [] {});
    col->addWidget(offline);
    auto* title = new QLabel(w.heading);
    title->setFont(theme.text.titleLarge.font());
    col->addWidget(title);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(8);
    tabs->addWidget(new TabChip({icons::rounded("list"), w.tabAll, "", true, {}, {}}));
    tabs->addWidget(new TabChip({std::nullopt, w.tabPending, "12", false, {}, QColor(0xFB8C00)}));
    tabs->addWidget(new FeBadge(w.badge, theme.colors.primary));
    tabs->addStretch(1);
    auto* logo = new SelvoAnimatedLogo;
    logo->setFixedSize(30, 30);
    tabs->addWidget(logo);
    SelvoAnimatedLogo::Options half;
    half.progress = 0.6;
    auto* progress = new SelvoAnimatedLogo(half);
    progress->setFixedSize(30, 30);
    tabs->addWidget(progress);
    col->addLayout(tabs);

    col->addWidget(new AlertCard({icons::checkCircleOutline(), QColor(0x388E3C), w.alert, new QLabel(w.alertSub)}));

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* choices = new QVBoxLayout;
    choices->addWidget(new WizardChoiceCard({w.choiceTitle, w.choiceDesc, true, {}, nullptr, w.choiceMeta, w.badge}));
    choices->addWidget(new WizardChoiceCard({w.choiceTitle, w.choiceDesc, false, {}, nullptr, "", ""}));
    auto* card = new SelvoCard;
    auto* form = new QFormLayout;
    form->setContentsMargins(16, 16, 16, 16);
    auto* edit = new QLineEdit(QStringLiteral("Selvo Shop"));
    form->addRow(w.field, edit);
    auto* buttons = new QHBoxLayout;
    for (const char* variant : {"filled", "tonal", "outlined", "text"}) {
        auto* b = new QPushButton(QString::fromLatin1(variant));
        b->setProperty("variant", QString::fromLatin1(variant));
        buttons->addWidget(b);
    }
    form->addRow(buttons);
    card->contentLayout()->addLayout(form);
    choices->addWidget(card);
    row->addLayout(choices, 3);
    auto* tile = new LandingPageTemplateCard({w.choiceTitle, "", true, {}});
    tile->setFixedSize(130, 231);
    row->addWidget(tile);
    auto* maskLabel = new QLabel(QStringLiteral("<b style='font-size:18px'>%1</b>").arg(w.ai));
    maskLabel->setAlignment(Qt::AlignCenter);
    auto* mask = new NiceMask(maskLabel);
    mask->setFixedSize(150, 50);
    auto* glow = new NiceContainer(mask, 1);
    glow->setFixedSize(200, 110);
    row->addWidget(glow, 0, Qt::AlignTop);
    col->addLayout(row);
    col->addWidget(new DashedBorder(new QLabel(QStringLiteral("  +  ")), 12, theme.colors.outline, 1.5));
    col->addWidget(new SelvoWizardBottomBar({w.back, true, {}, w.next, true, {}, 120.0, "DZD", false}));
    col->addStretch(1);
    return root;
}

struct Variant {
    Language language;
    Brightness brightness;
    QString name;
};

class Gallery : public KitFixture, public ::testing::WithParamInterface<Variant> {};

TEST_P(Gallery, rendersTheKit)
{
    const Variant v = GetParam();
    open(1000, 760, v.language, v.brightness);
    const Words w = wordsFor(v.language);
    auto* content = page(w, scope->theme());
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    showSuccessSnackBar(window.get(), w.success);
    advance(900);
    EXPECT_EQ(content->layoutDirection(), isRightToLeftLanguage(v.language) ? Qt::RightToLeft : Qt::LeftToRight);
    shot(QStringLiteral("gallery_") + v.name);

    // A form dialog over it, with a server message.
    FormDialog::Options options;
    options.title = scope->texts().save;
    auto* fields = new QLineEdit;
    fields->setPlaceholderText(w.field);
    options.fields = fields;
    options.showCancelButton = true;
    options.onSubmit = []() -> QCoro::Task<std::any> { throw std::runtime_error("x"); co_return std::any(); };
    auto* dialog = new FormDialog(options);
    openFormDialog(window.get(), dialog);
    advance(300);
    dialog->submit();
    advance(300);
    shot(QStringLiteral("gallery_form_") + v.name);
}

INSTANTIATE_TEST_SUITE_P(Kit, Gallery,
                         ::testing::Values(Variant{Language::ar, Brightness::light, "ar_light"},
                                           Variant{Language::ar, Brightness::dark, "ar_dark"},
                                           Variant{Language::fr, Brightness::light, "fr_light"},
                                           Variant{Language::fr, Brightness::dark, "fr_dark"},
                                           Variant{Language::en, Brightness::light, "en_light"},
                                           Variant{Language::en, Brightness::dark, "en_dark"}),
                         [](const auto& info) { return info.param.name.toStdString(); });

}  // namespace
}  // namespace selvo::ui::testing

namespace selvo::ui::testing {
namespace {

using LogoGallery = KitFixture;

TEST_F(LogoGallery, GalleryRendersTheMarkThroughItsLoop)
{
    open(560, 120);
    auto* row = new QHBoxLayout(window.get());
    QList<SelvoAnimatedLogo*> logos;
    for (double p : {0.0, 0.3, 0.6, 1.0}) {
        SelvoAnimatedLogo::Options o;
        o.progress = p;
        logos << new SelvoAnimatedLogo(o);
    }
    logos << new SelvoAnimatedLogo;
    for (auto* l : logos) {
        l->setFixedSize(90, 90);
        row->addWidget(l);
    }
    advance(800);
    shot(QStringLiteral("logo_progress_and_loop"));
}

}  // namespace
}  // namespace selvo::ui::testing

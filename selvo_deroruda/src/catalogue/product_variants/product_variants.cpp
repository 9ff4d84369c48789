#include "selvo_deroruda/src/catalogue/product_variants/product_variants.h"

#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/catalogue/product_variants/product_variants_wizard.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace selvo::ui {

QWidget* createProductVariantsWizard(QWidget* parent, std::optional<ProductVariant> initialVariant,
                                     QStringList productImages,
                                     std::function<void(std::optional<ProductVariant>)> onChanged)
{
    variants::ProductVariantsWizard::Options options;
    options.initialVariant = std::move(initialVariant);
    options.productImages = std::move(productImages);
    options.onChanged = std::move(onChanged);
    return new variants::ProductVariantsWizard(std::move(options), parent);
}

QCoro::Task<std::optional<ProductVariantsWizardResult>> showProductVariantsWizard(
    QWidget* context, std::optional<ProductVariant> initialVariant, QStringList productImages,
    std::function<void(std::optional<ProductVariant>)> onChanged)
{
    auto last = std::make_shared<std::optional<ProductVariantsWizardResult>>();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("productVariantsPanel"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 16, 16, 16);
    // Built inside the panel's content so it reads the window's texts and theme.
    auto* content = new StandardPanelContent(scroll, {.mode = PanelMode::automatic, .width = 560, .frosted = false});
    Route* route = openPanel(context, content, PanelOptions{.mode = PanelMode::automatic});
    column->addWidget(createProductVariantsWizard(holder, std::move(initialVariant), std::move(productImages),
                                                  [last, onChanged](std::optional<ProductVariant> tree) {
                                                      *last = ProductVariantsWizardResult{tree};
                                                      if (onChanged)
                                                          onChanged(std::move(tree));
                                                  }));
    column->addStretch(1);
    scroll->setWidget(holder);
    auto result = route->result<bool>();
    co_await result;
    co_return *last;
}

}  // namespace selvo::ui

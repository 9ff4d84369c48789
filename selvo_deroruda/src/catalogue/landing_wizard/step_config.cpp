// The configuration step: the page name and the product card.
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_product_landing_page_wizard.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/frame_steps.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/shared/pickers/pickers.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::landing_wizard {

namespace {

constexpr char32_t kProductIcon = 0xE390;

// The round product picture, or the placeholder glyph while it loads or when it fails.
class ProductAvatar final : public QWidget {
public:
    ProductAvatar(std::optional<QString> photoUrl, QWidget* parent) : QWidget(parent), m_url(std::move(photoUrl))
    {
        setObjectName(QStringLiteral("productAvatar"));
        setFixedSize(40, 40);
        ImageCache* cache = ImageCache::of(parent);
        if (!m_url || m_url->isEmpty() || !cache)
            return;
        if (!take(cache)) {
            connect(cache, &ImageCache::loaded, this, [this, cache](const QString& url) {
                if (url == *m_url)
                    take(cache);
            });
            cache->load(*m_url);
        }
    }
    [[nodiscard]] bool showsPhoto() const { return !m_photo.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        p.fillPath(circle, c.surfaceVariant);
        if (!m_photo.isNull()) {
            p.setClipPath(circle);
            const QSize scaled = m_photo.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            const QRect target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                               scaled.height());
            p.drawImage(target, m_photo);
            return;
        }
        paintGlyph(p, QRectF(6, 6, 28, 28), icons::thin(kProductIcon), c.primary, 28);
    }

private:
    bool take(ImageCache* cache)
    {
        if (auto picture = cache->image(*m_url, QSize(80, 80))) {
            m_photo = *picture;
            update();
            return true;
        }
        return false;
    }

    std::optional<QString> m_url;
    QImage m_photo;
};

class ProductSelectionCard final : public SelvoCard {
public:
    ProductSelectionCard(WizardContext& wizard, QWidget* parent) : SelvoCard(parent), m_wizard(wizard)
    {
        setObjectName(QStringLiteral("productSelectionCard"));
        setCursor(Qt::PointingHandCursor);
        tapOnKeys(this, [this] { pick(); });
        const auto& t = ordersTexts(parent).productLandingPageWizard().step1();
        const ColorScheme& c = RootScope::themeOf(parent).colors;
        const std::optional<Product>& product = wizard.state().selectedProduct;
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 8, 10);
        line->setSpacing(12);
        std::optional<QString> photo;
        if (product && product->photoUrl)
            photo = QString::fromStdString(*product->photoUrl);
        line->addWidget(new ProductAvatar(photo, row));
        auto* title = new QLabel(product ? QString::fromStdString(product->name) : t.tapToSelectProductForThis(), row);
        title->setObjectName(QStringLiteral("productSelectionTitle"));
        title->setWordWrap(true);
        line->addWidget(title, 1);
        if (product) {
            auto* clear = new QToolButton(row);
            clear->setObjectName(QStringLiteral("productSelectionClear"));
            clear->setToolTip(ordersTexts(parent).g().clear());
            clear->setAutoRaise(true);
            clear->setIcon(glyphIcon(icons::thin(0xE4F6), c.onSurfaceVariant, 22));
            clear->setIconSize(QSize(22, 22));
            connect(clear, &QToolButton::clicked, this, [this] { choose(std::nullopt); });
            line->addWidget(clear);
        } else {
            auto* add = new QLabel(row);
            add->setPixmap(glyphIcon(icons::thin(0xE13A, true), c.primary, 28, isRightToLeft()).pixmap(28, 28));
            line->addWidget(add);
        }
        setChild(row);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            pick();
    }

private:
    QCoro::Task<> pick()
    {
        QPointer<ProductSelectionCard> guard(this);
        auto picking = showProductPicker(this, m_wizard.currentStoreId());
        const std::optional<Product> chosen = co_await std::move(picking);
        if (!guard || !chosen)
            co_return;
        choose(chosen);
    }
    void choose(std::optional<Product> product)
    {
        m_wizard.state().selectedProduct = std::move(product);
        m_wizard.rebuild(true);
    }

    WizardContext& m_wizard;
};

class ConfigStep final : public QWidget {
public:
    ConfigStep(WizardContext& wizard, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("wizardConfigStep"));
        const auto& t = ordersTexts(parent).productLandingPageWizard().step1();
        const Theme& theme = RootScope::themeOf(parent);
        auto* outer = new QHBoxLayout(this);
        outer->setContentsMargins(16, 24, 16, 24);
        auto* box = new QWidget(this);
        box->setMaximumWidth(560);
        outer->addStretch(1);
        outer->addWidget(box, 100);
        outer->addStretch(1);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        const auto label = [&](const QString& text) {
            auto* l = new QLabel(text, box);
            l->setFont(theme.text.titleSmall.font());
            return l;
        };
        column->addWidget(label(t.landingPageName()));
        auto* name = new QLineEdit(wizard.state().name, box);
        name->setObjectName(QStringLiteral("wizardPageNameField"));
        name->setPlaceholderText(t.eGSummerSale2024());
        name->addAction(glyphIcon(icons::thin(0xE48A), theme.colors.onSurfaceVariant, 20), QLineEdit::LeadingPosition);
        name->setMinimumHeight(48);
        name->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 12px; padding: 0 8px; }")
                                .arg(theme.colors.outline.name()));
        connect(name, &QLineEdit::textEdited, this, [&wizard](const QString& text) {
            wizard.state().name = text;
            wizard.rebuild(false);
        });
        column->addWidget(name);
        column->addSpacing(12);
        column->addWidget(label(t.product()));
        column->addWidget(new ProductSelectionCard(wizard, box));
        column->addStretch(1);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        QWidget::mousePressEvent(event);
    }
};

}  // namespace

QWidget* buildConfigStep(WizardContext& wizard, QWidget* parent)
{
    return new ConfigStep(wizard, parent);
}

}  // namespace selvo::ui::landing_wizard

#include "selvo_deroruda/src/catalogue/products/copy_product_dialog.h"

#include <nlohmann/json.hpp>

#include "selvo/core/validation_exception.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/page_routes.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/catalogue/products/products_dialog_frame.h"
#include "selvo_deroruda/src/catalogue/products/products_list_rules.h"
#include "selvo_deroruda/src/catalogue/products/products_log.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace selvo::ui {

namespace {

constexpr int kCopyContentWidth = 450;

// A picture from the image cache, cropped to fill, with rounded corners; the
// glyph when there is none or it fails.
class CopyDialogPicture final : public QWidget {
public:
    CopyDialogPicture(QString url, int side, double radius, Glyph fallback, QWidget* parent = nullptr)
        : QWidget(parent), m_url(std::move(url)), m_radius(radius), m_fallback(std::move(fallback))
    {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        ImageCache* cache = ImageCache::of(this);
        std::optional<QImage> image;
        if (!m_url.isEmpty() && cache) {
            image = cache->image(m_url, size() * 2);
            if (!image && !cache->hasFailed(m_url) && !cache->isLoading(m_url)) {
                connect(cache, &ImageCache::loaded, this, qOverload<>(&QWidget::update), Qt::UniqueConnection);
                cache->load(m_url);
            }
        }
        if (image && !image->isNull()) {
            const QSizeF s = image->size();
            const double scale = std::max(box.width() / s.width(), box.height() / s.height());
            const QSizeF shown(box.width() / scale, box.height() / scale);
            p.setClipPath(roundedRect(box, m_radius));
            p.drawImage(box, *image, QRectF((s.width() - shown.width()) / 2, (s.height() - shown.height()) / 2, shown.width(), shown.height()));
            return;
        }
        paintGlyph(p, box, m_fallback, theme.colors.onSurfaceVariant, box.height() * 0.8);
    }

private:
    QString m_url;
    double m_radius;
    Glyph m_fallback;
};

// The store list: asks for its rows' height, up to 300, and in a low window
// gives way down to three rows and scrolls, above the dialog's buttons.
class StoreListArea final : public QScrollArea {
public:
    explicit StoreListArea(int rowsHeight) : m_wanted(std::min(300, rowsHeight))
    {
        setMinimumHeight(std::min(3 * 36 + 8, rowsHeight));
        setMaximumHeight(m_wanted);
    }
    [[nodiscard]] QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), m_wanted}; }

private:
    int m_wanted;
};

class CopyProductDialog final : public ProductsDialogCard {
public:
    CopyProductDialog(Product product, ProductsCallsRef calls) : m_product(std::move(product)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("copyProductDialog"));
    }

    void start()
    {
        build();
        loadStores();
    }

protected:
    // Whenever the layout settles again (rows made or gone later), the route fits the new height.
    bool event(QEvent* e) override
    {
        const bool handled = ProductsDialogCard::event(e);
        if (e->type() == QEvent::LayoutRequest)
            if (Route* route = Route::of(this))
                route->relayout();
        if (e->type() == QEvent::LanguageChange && m_paste)
            render();  // the Paste button's count
        return handled;
    }

private:
    // One of the dialog's texts, read again when the language changes while it is open.
    using Texts = std::decay_t<decltype(std::declval<const i18n::Translations&>().productsView().copyProductDialog())>;
    [[nodiscard]] static Wording text(const QString& (Texts::*read)() const)
    {
        return sectionText([](const i18n::Translations& now) -> const Texts& { return now.productsView().copyProductDialog(); },
                           read);
    }

    void build()
    {
        const Theme& theme = RootScope::themeOf(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 20);
        column->setSpacing(12);

        auto* titleRow = new QHBoxLayout;
        auto* titleIcon = new QLabel;
        titleIcon->setPixmap(glyphIcon(icons::copy(), theme.colors.primary, 24).pixmap(24, 24));
        titleRow->addWidget(titleIcon);
        auto* title = new QLabel;
        showWording(title, text(&Texts::copyProduct), this);
        title->setObjectName(QStringLiteral("copyDialogTitle"));
        title->setFont(theme.text.titleLarge.font());
        titleRow->addWidget(title, 1);
        column->addLayout(titleRow);

        auto* source = new QHBoxLayout;
        source->setSpacing(12);
        source->addWidget(new CopyDialogPicture(m_product.photoUrl ? QString::fromStdString(*m_product.photoUrl) : QString(), 48, 6,
                                                icons::rounded("image")));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new QLabel(QString::fromStdString(m_product.name));
        name->setObjectName(QStringLiteral("copySourceName"));
        name->setWordWrap(true);
        name->setFont(theme.text.bodyLarge.withWeight(600).font());
        name->setMaximumHeight(QFontMetrics(name->font()).lineSpacing() * 2 + 2);
        texts->addWidget(name);
        if (m_product.description) {
            auto* description = new QLabel;
            description->setFont(theme.text.bodySmall.font());
            description->setText(QFontMetrics(description->font())
                                     .elidedText(QString::fromStdString(*m_product.description).simplified(), Qt::ElideRight,
                                                 kCopyContentWidth - 64));
            texts->addWidget(description);
        }
        source->addLayout(texts, 1);
        column->addLayout(source);

        // The instruction takes the dialog's width; the two choices follow it at the end.
        auto* prompt = new QLabel;
        showWording(prompt, text(&Texts::selectStoresYouWantToCopy), this);
        prompt->setObjectName(QStringLiteral("copyPrompt"));
        prompt->setWordWrap(true);
        column->addWidget(prompt);
        auto* heading = new QHBoxLayout;
        heading->addStretch(1);
        m_selectAll = new QPushButton;
        showWording(m_selectAll, text(&Texts::selectAll), this);
        m_selectAll->setObjectName(QStringLiteral("copySelectAll"));
        m_selectAll->setProperty("variant", QStringLiteral("text"));
        m_deselectAll = new QPushButton;
        showWording(m_deselectAll, text(&Texts::deselectAll), this);
        m_deselectAll->setObjectName(QStringLiteral("copyDeselectAll"));
        m_deselectAll->setProperty("variant", QStringLiteral("text"));
        heading->addWidget(m_selectAll);
        heading->addWidget(m_deselectAll);
        column->addLayout(heading);
        connect(m_selectAll, &QPushButton::clicked, this, [this] {
            for (const Store& store : m_stores)
                m_selection.insert(store.id);
            m_pasteError.reset();
            render();
        });
        connect(m_deselectAll, &QPushButton::clicked, this, [this] {
            m_selection.clear();
            m_pasteError.reset();
            render();
        });

        m_body = new QVBoxLayout;
        column->addLayout(m_body, 1);  // the store list takes the room the window leaves

        m_selectedLine = new QLabel;
        m_selectedLine->setObjectName(QStringLiteral("copySelectedLine"));
        column->addWidget(m_selectedLine);
        m_errorSlot = new QVBoxLayout;
        column->addLayout(m_errorSlot);

        auto* actions = new QHBoxLayout;
        actions->addStretch();
        m_cancel = new QPushButton;
        showWording(m_cancel, text(&Texts::cancel), this);
        m_cancel->setObjectName(QStringLiteral("copyCancel"));
        m_cancel->setProperty("variant", QStringLiteral("text"));
        actions->addWidget(m_cancel);
        m_paste = new QPushButton;
        m_paste->setObjectName(QStringLiteral("copyPaste"));
        m_paste->setProperty("variant", QStringLiteral("filled"));
        actions->addWidget(m_paste);
        m_pasteBusy = new SelvoAnimatedLogo;
        m_pasteBusy->setFixedSize(16, 16);
        actions->addWidget(m_pasteBusy);
        column->addLayout(actions);
        connect(m_cancel, &QPushButton::clicked, this, [this] {
            if (Route* route = Route::of(this))
                route->dismiss();
        });
        connect(m_paste, &QPushButton::clicked, this, [this] { pasteProduct(); });
        setFixedWidth(kCopyContentWidth + 48);
        render();
    }

    void clearBody()
    {
        retireLayoutItems(m_body);
        m_storeBoxes.clear();
    }

    void render()
    {
        const auto& t = ordersTexts(this).productsView().copyProductDialog();
        const Theme& theme = RootScope::themeOf(this);
        const bool showList = !m_loading && !m_loadError && !m_stores.empty() && !m_pasting;
        m_selectAll->setVisible(showList);
        m_deselectAll->setVisible(showList);
        const int mode = m_loading ? 0 : m_loadError ? 1 : m_stores.empty() ? 2 : m_pasting ? 3 : 4;
        if (mode != m_bodyMode || mode == 3) {
            clearBody();
            m_bodyMode = mode;
            switch (mode) {
            case 0: {
                auto* logo = new SelvoAnimatedLogo;
                logo->setObjectName(QStringLiteral("copyStoresLoading"));
                logo->setFixedSize(40, 40);
                m_body->addWidget(logo, 0, Qt::AlignCenter);
                break;
            }
            case 1: {
                auto* card = new AlertCard(AlertCard::Options{.icon = icons::errorOutline(), .color = theme.colors.error, .title = *m_loadError});
                card->setObjectName(QStringLiteral("copyLoadError"));
                m_body->addWidget(card);
                break;
            }
            case 2: {
                auto* row = new QWidget;
                row->setObjectName(QStringLiteral("copyNoStores"));
                auto* line = new QHBoxLayout(row);
                auto* icon = new QLabel;
                icon->setPixmap(glyphIcon(icons::infoOutline(), theme.colors.onSurfaceVariant, 20).pixmap(20, 20));
                line->addWidget(icon);
                line->addWidget(new QLabel(ordersTexts(this).productsView().listScreen().noStores()), 1);
                m_body->addWidget(row);
                break;
            }
            case 3: {
                auto* panel = new QWidget;
                panel->setObjectName(QStringLiteral("copyProgress"));
                panel->setMaximumHeight(300);
                auto* col = new QVBoxLayout(panel);
                col->setAlignment(Qt::AlignCenter);
                auto* logo = new SelvoAnimatedLogo;
                logo->setFixedSize(40, 40);
                col->addWidget(logo, 0, Qt::AlignCenter);
                col->addWidget(new QLabel(t.copying()), 0, Qt::AlignCenter);
                auto* count = new QLabel(QString(t.copiedToOfStore())
                                             .replace(QStringLiteral("{pastedCount}"), QString::number(m_pasted))
                                             .replace(QStringLiteral("{total}"), QString::number(m_selection.size())));
                count->setObjectName(QStringLiteral("copyProgressCount"));
                col->addWidget(count, 0, Qt::AlignCenter);
                if (m_failed > 0) {
                    auto* failed = new QLabel(QString(t.failed()).replace(QStringLiteral("{count}"), QString::number(m_failed)));
                    failed->setObjectName(QStringLiteral("copyProgressFailed"));
                    failed->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
                    col->addWidget(failed, 0, Qt::AlignCenter);
                }
                m_body->addWidget(panel);
                break;
            }
            default: {
                auto* scroll = new StoreListArea(int(m_stores.size()) * 36 + 8);
                scroll->setObjectName(QStringLiteral("copyStoreList"));
                scroll->setFrameShape(QFrame::NoFrame);
                scroll->setWidgetResizable(true);
                scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                auto* list = new QWidget;
                auto* rows = new QVBoxLayout(list);
                rows->setContentsMargins(0, 0, 0, 0);
                rows->setSpacing(0);
                for (const Store& store : m_stores) {
                    auto* row = new QWidget;
                    auto* line = new QHBoxLayout(row);
                    line->setContentsMargins(4, 2, 4, 2);
                    auto* box = new QCheckBox;
                    box->setObjectName(QStringLiteral("copyStore_") + QString::fromStdString(store.id));
                    const std::string id = store.id;
                    connect(box, &QCheckBox::clicked, this, [this, id] {
                        if (!m_selection.erase(id))
                            m_selection.insert(id);
                        m_pasteError.reset();
                        render();
                    });
                    line->addWidget(box);
                    line->addWidget(new CopyDialogPicture(store.iconUrl ? QString::fromStdString(*store.iconUrl) : QString(), 20, 4,
                                                          icons::rounded("storefront")));
                    auto* name = new QLabel(QString::fromStdString(store.name));
                    line->addWidget(name, 1);
                    rows->addWidget(row);
                    m_storeBoxes.emplace_back(id, box);
                }
                rows->addStretch();
                scroll->setWidget(list);
                m_body->addWidget(scroll);
                break;
            }
            }
        }
        for (const auto& [id, box] : m_storeBoxes)
            if (box)
                box->setChecked(m_selection.count(id) > 0);
        m_selectedLine->setVisible(!m_selection.empty() && !m_pasting);
        m_selectedLine->setText(QStringLiteral("\u062A\u0645 \u0627\u062E\u062A\u064A\u0627\u0631 ") + QString::number(m_selection.size())
                                + QStringLiteral(" \u0645\u062A\u062C\u0631"));
        retireLayoutItems(m_errorSlot);
        if (m_pasteError) {
            auto* card = new AlertCard(AlertCard::Options{.icon = icons::errorOutline(), .color = theme.colors.error, .title = *m_pasteError});
            card->setObjectName(QStringLiteral("copyPasteError"));
            m_errorSlot->addWidget(card);
        }
        m_cancel->setEnabled(!m_pasting);
        m_paste->setVisible(!m_pasting);
        m_pasteBusy->setVisible(m_pasting);
        m_paste->setEnabled(!m_pasting && !m_selection.empty() && !m_stores.empty());
        m_paste->setText(m_selection.empty() ? t.paste()
                                             : QString(t.paste2()).replace(QStringLiteral("{count}"), QString::number(m_selection.size())));
        m_paste->setIcon(glyphIcon(icons::rounded("content_paste"), theme.colors.onPrimary, 18));
        // The body changed (the list came in place of the loading logo): the layout's
        // sizes are stale until it is activated, and the route would keep the old height.
        layout()->activate();
        if (Route* route = Route::of(this))
            route->relayout();
    }

    QCoro::Task<> loadStores()
    {
        QPointer<CopyProductDialog> guard(this);
        m_loading = true;
        m_loadError.reset();
        render();
        std::exception_ptr failure;
        std::vector<Store> stores;
        try {
            const std::optional<std::string> user = m_calls->signedInUserId();
            if (!user)
                throw std::runtime_error("not signed in");
            auto listing = m_calls->listStores(QString::fromStdString(*user));
            ListResponse<Store> answer = co_await std::move(listing);
            stores = std::move(answer.data);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard)
            co_return;
        m_loading = false;
        if (failure)
            m_loadError = QStringLiteral("\u0641\u0634\u0644 \u062A\u062D\u0645\u064A\u0644 \u0627\u0644\u0645\u062A\u0627\u062C\u0631: ")
                + productsErrorText(failure);
        else
            m_stores = std::move(stores);
        render();
    }

    QCoro::Task<> pasteProduct()
    {
        if (m_pasting || m_selection.empty() || m_stores.empty())
            co_return;
        QPointer<CopyProductDialog> guard(this);
        m_pasting = true;
        setRouteWorking(this, true);  // neither Escape, the barrier nor leaving the page ends it before its report
        m_pasteError.reset();
        m_pasted = 0;
        m_failed = 0;
        m_failedNames.clear();
        render();
        std::vector<Store> targets;
        for (const Store& store : m_stores)
            if (m_selection.count(store.id))
                targets.push_back(store);
        const Product source = m_product;
        const ProductsCallsRef calls = m_calls;
        for (const Store& target : targets) {
            const DateTime copiedAt = DateTime::fromQDateTime(scopeWallClock(this));
            ProductCreate payload = products_list::copyPayloadFor(source, target.id, products_list::cuid2Suffix(), copiedAt);
            const std::string slug = payload.slug.value_or(std::string());
            bool ok = true;
            std::exception_ptr failure;
            try {
                auto creating = calls->createProduct(std::move(payload));
                co_await std::move(creating);
            } catch (...) {
                ok = false;
                failure = std::current_exception();
            }
            if (!guard)
                co_return;  // closed: no further store, no report
            if (!ok && mayHaveLanded(failure)) {
                // Told as failed, the merchant would copy it again: look for the copy first.
                auto looking = copyLanded(calls, QString::fromStdString(target.id), slug);
                ok = co_await std::move(looking);
                if (!guard)
                    co_return;
            }
            if (ok) {
                ++m_pasted;
            } else {
                ++m_failed;
                m_failedNames << QString::fromStdString(target.name);
            }
            render();
        }
        report();
    }

    // Whether the store holds the copy of that slug (a failed look says no).
    static QCoro::Task<bool> copyLanded(ProductsCallsRef calls, QString storeId, std::string slug)
    {
        try {
            auto listing = calls->listProducts(1, products_list::kPageSize, Json(OrderedJson{{"q", slug}}), storeId);
            const ListResponse<Product> listed = co_await std::move(listing);
            co_return std::any_of(listed.data.begin(), listed.data.end(),
                                  [&slug](const Product& product) { return product.slug == slug; });
        } catch (...) {
            co_return false;
        }
    }

    void report()
    {
        const auto& t = ordersTexts(this).productsView().copyProductDialog();
        QWidget* context = parentWidget() ? parentWidget()->window() : nullptr;
        const QString name = QString::fromStdString(m_product.name);
        QString text;
        bool failure = false;
        if (m_pasted == 0) {
            text = t.failedToCopyProductToAll();
            failure = true;
        } else if (m_failed == 0) {
            text = QString(t.productCopiedToStoreSuccessfully())
                       .replace(QStringLiteral("{productName}"), name)
                       .replace(QStringLiteral("{count}"), QString::number(m_pasted));
        } else {
            text = QString(t.productCopiedToStoreSuccessfullyFailed())
                       .replace(QStringLiteral("{productName}"), name)
                       .replace(QStringLiteral("{failedCount}"), QString::number(m_failed))
                       .replace(QStringLiteral("{failedStores}"), m_failedNames.join(QStringLiteral(", ")))
                       .replace(QStringLiteral("{count}"), QString::number(m_pasted));
        }
        m_pasting = false;
        setRouteWorking(this, false);
        if (context) {
            if (failure)
                showErrorSnackBar(context, text);
            else
                showSuccessSnackBar(context, text);
        }
        if (Route* route = Route::of(this))
            route->dismiss();
    }

    Product m_product;
    ProductsCallsRef m_calls;
    std::vector<Store> m_stores;
    std::set<std::string> m_selection;
    bool m_loading = true;
    bool m_pasting = false;
    std::optional<QString> m_pasteError;
    std::optional<QString> m_loadError;
    int m_pasted = 0;
    int m_failed = 0;
    QStringList m_failedNames;
    int m_bodyMode = -1;
    std::vector<std::pair<std::string, QPointer<QCheckBox>>> m_storeBoxes;
    QVBoxLayout* m_body = nullptr;
    QVBoxLayout* m_errorSlot = nullptr;
    QLabel* m_selectedLine = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_deselectAll = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_paste = nullptr;
    SelvoAnimatedLogo* m_pasteBusy = nullptr;
};

}  // namespace

Route* showCopyProductDialog(QWidget* context, ProductsCallsRef calls, const Product& product)
{
    OverlayHost* host = OverlayHost::rootOf(context);
    if (!host)
        return nullptr;
    auto* dialog = new CopyProductDialog(product, std::move(calls));
    auto* route = new DialogRoute(Route::Options{.staysWhileWorking = true}, dialog);
    route->open(host);
    dialog->start();
    return route;
}

}  // namespace selvo::ui

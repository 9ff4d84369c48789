#include "selvo_deroruda/src/product_body/body_ai_dialog.h"

#include "selvo/actions/actions.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/core/overlay_host.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/product_editor/editor_parts.h"
#include "selvo_deroruda/src/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {
namespace {

// Suggested prompts for a product body.
const QStringList& createExamples()
{
    static const QStringList list{
        QStringLiteral("اكتب وصفًا تسويقيًا كاملًا للمنتج مع مميزاته وفوائده"),
        QStringLiteral("أضف قسمًا يوضح محتويات العلبة"),
        QStringLiteral("أنشئ جدولًا لمواصفات المنتج"),
        QStringLiteral("اكتب أسئلة شائعة قصيرة عن المنتج"),
    };
    return list;
}

const QStringList& editExamples()
{
    static const QStringList list{
        QStringLiteral("اجعل المميزات أوضح وأكثر إقناعًا"),
        QStringLiteral("أضف جدولًا للمقاسات"),
        QStringLiteral("أضف قسمًا عن العناية والضمان"),
        QStringLiteral("حسّن وضوح المحتوى وترتيبه"),
    };
    return list;
}

class BodyAiDialog final : public QWidget {
public:
    BodyAiDialog(std::optional<QString> existing, std::function<void(const QString&)> apply)
        : m_existing(std::move(existing)), m_apply(std::move(apply))
    {
        setObjectName(QStringLiteral("bodyAiDialog"));
        setAutoFillBackground(true);
        const Theme& theme = RootScope::themeOf(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 20);
        auto* title = new QLabel(this);
        title->setObjectName(QStringLiteral("bodyAiTitle"));
        QFont f = title->font();
        f.setPixelSize(20);
        f.setBold(true);
        title->setFont(f);
        column->addWidget(title);
        m_title = title;
        auto* examples = new QHBoxLayout;
        examples->setSpacing(6);
        auto* exampleColumn = new QVBoxLayout;
        for (const QString& text : editMode() ? editExamples() : createExamples()) {
            auto* chip = new QPushButton(text, this);
            chip->setProperty("variant", QStringLiteral("tonal"));
            connect(chip, &QPushButton::clicked, this, [this, text] { m_prompt->setPlainText(text); });
            exampleColumn->addWidget(chip);
        }
        examples->addLayout(exampleColumn);
        column->addLayout(examples);
        m_prompt = new QPlainTextEdit(this);
        m_prompt->setObjectName(QStringLiteral("bodyAiPrompt"));
        m_prompt->setFixedHeight(90);
        column->addWidget(m_prompt);
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("bodyAiStatus"));
        m_status->setWordWrap(true);
        m_status->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
        m_status->hide();
        column->addWidget(m_status);
        m_preview = new QPlainTextEdit(this);
        m_preview->setObjectName(QStringLiteral("bodyAiPreview"));
        m_preview->setReadOnly(true);
        m_preview->hide();
        column->addWidget(m_preview, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        m_cancel = new QPushButton(this);
        m_cancel->setProperty("variant", QStringLiteral("text"));
        buttons->addWidget(m_cancel);
        m_generate = new QPushButton(this);
        m_generate->setObjectName(QStringLiteral("bodyAiGenerate"));
        m_generate->setProperty("variant", QStringLiteral("filled"));
        buttons->addWidget(m_generate);
        m_applyButton = new QPushButton(this);
        m_applyButton->setObjectName(QStringLiteral("bodyAiApply"));
        m_applyButton->setProperty("variant", QStringLiteral("filled"));
        m_applyButton->hide();
        buttons->addWidget(m_applyButton);
        column->addLayout(buttons);
        connect(m_cancel, &QPushButton::clicked, this, [this] {
            if (Route* r = Route::of(this))
                r->dismiss();
        });
        connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
        connect(m_applyButton, &QPushButton::clicked, this, [this] { applyResult(); });
        m_applyButton->setText(QStringLiteral("تطبيق"));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        const auto& t = editorTexts(this);
        m_title->setText(t.merchantStoreProductsCreateView().productBody().createContentWithAi());
        m_cancel->setText(t.g().cancel());
        m_generate->setText(t.merchantStoreProductsCreateView().editor().generateWithAi());
        QWidget::showEvent(event);
    }

public:

    [[nodiscard]] QSize sizeHint() const override { return {640, 560}; }

private:
    [[nodiscard]] bool editMode() const { return m_existing && !m_existing->isEmpty(); }

    void showError(const QString& text)
    {
        m_status->setText(text);
        m_status->show();
    }

    QCoro::Task<> generate()
    {
        QPointer<BodyAiDialog> guard(this);
        const QString prompt = m_prompt->toPlainText().trimmed();
        if (prompt.isEmpty()) {
            showError(QStringLiteral("يرجى وصف ما تريد إنشاءه"));
            co_return;
        }
        const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
        if (!stores || !stores->state().store) {
            showError(QStringLiteral("Store not found"));
            co_return;
        }
        const QString storeId = QString::fromStdString(stores->state().store->id);
        const QString input = prompt;  // no prompt builder on the body page
        const AICodeGenerationMode mode = editMode() ? AICodeGenerationMode::edit : AICodeGenerationMode::create;
        m_generate->setEnabled(false);
        m_status->hide();
        std::optional<AICodeGenerationResponse> response;
        QString failure;
        try {
            response = co_await sv.actions.generateSimpleCode(input, GenerateSimpleCodeLanguage::markdown, mode, storeId);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        if (!guard)
            co_return;
        m_generate->setEnabled(true);
        if (!response || !response->success || !response->data) {
            if (response)
                failure = QString::fromStdString(response->error.value_or(response->message));
            showError(QStringLiteral("فشل في إنشاء المحتوى: ") + failure);
            co_return;
        }
        m_result = QString::fromStdString(*response->data);
        m_preview->setPlainText(m_result);  // shown as text, never as HTML
        m_preview->show();
        m_applyButton->show();
    }

    void applyResult()
    {
        if (m_apply)
            m_apply(m_result);
        QWidget* context = parentWidget();
        if (Route* r = Route::of(this))
            r->close(m_result);
        if (context)
            showSuccessSnackBar(context, QStringLiteral("تم تطبيق المحتوى بنجاح!"));
    }

    std::optional<QString> m_existing;
    std::function<void(const QString&)> m_apply;
    QString m_result;
    QLabel* m_title;
    QPlainTextEdit* m_prompt;
    QLabel* m_status;
    QPlainTextEdit* m_preview;
    QPushButton* m_cancel;
    QPushButton* m_generate;
    QPushButton* m_applyButton;
};

}  // namespace

void showBodyAiDialog(QWidget* context, std::optional<QString> existing, std::function<void(const QString&)> apply)
{
    auto* dialog = new BodyAiDialog(std::move(existing), std::move(apply));
    auto* route = new DialogRoute(Route::Options{}, dialog);
    route->open(OverlayHost::of(context));
}

}  // namespace selvo::ui

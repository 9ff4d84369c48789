// The landing-page image generator screen: app bar and the three layouts
// around the composer, the history and the preview.
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_gen_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_image_landing_page_gen.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_composer.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_gen_state.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_history.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_preview.h"
#include "selvo_deroruda/src/shell/stores/app_bar_actions.h"
#include "selvo_deroruda/src/kit/widgets/language/language_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::landing_images {

LandingLayout landingLayoutFor(int bodyWidth)
{
    if (bodyWidth < 500)
        return LandingLayout::mobile;
    return bodyWidth < 960 ? LandingLayout::tablet : LandingLayout::desktop;
}

namespace {


// The history's card: rounded, clipping its content.
class HistoryCard final : public QWidget {
public:
    HistoryCard(QWidget* content, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("landingHistoryCard"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4, 4, 4, 4);
        column->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& c = RootScope::themeOf(this).colors;
        p.setPen(QPen(c.outlineVariant, 1));
        p.setBrush(c.surfaceContainerLowest);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCardBorderRadius, kCardBorderRadius);
    }
};

// The body: the three parts placed by the width the body is given.
class LandingBody final : public QWidget {
public:
    LandingBody(LandingGenState* state, QWidget* parent) : QWidget(parent), m_state(state)
    {
        setObjectName(QStringLiteral("landingBody"));
        m_history = new LandingHistorySection(state, this);
        m_historyCard = new HistoryCard(m_history, this);
        m_preview = new LandingPreviewPanel(state, this);
        new QVBoxLayout(this);
        layout()->setContentsMargins(0, 0, 0, 0);
    }

    [[nodiscard]] std::optional<LandingLayout> shownLayout() const { return m_layout; }
    [[nodiscard]] LandingHistorySection* history() const { return m_history; }
    [[nodiscard]] LandingComposer* composer() const { return m_composer; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        arrange(landingLayoutFor(event->size().width()));
    }

private:
    void arrange(LandingLayout wanted)
    {
        if (m_layout == wanted)
            return;
        m_layout = wanted;
        setProperty("landingLayout", wanted == LandingLayout::mobile   ? QStringLiteral("mobile")
                                     : wanted == LandingLayout::tablet ? QStringLiteral("tablet")
                                                                       : QStringLiteral("desktop"));
        // Out of the old arrangement before it goes.
        for (QWidget* part : {static_cast<QWidget*>(m_historyCard), static_cast<QWidget*>(m_preview)})
            part->setParent(this);
        delete m_frame;  // and the composer in it: its text lives in the state's document
        m_composer =
            new LandingComposer(m_state, wanted == LandingLayout::desktop ? std::nullopt : std::optional<int>(180), this);
        m_frame = new QWidget(this);
        layout()->addWidget(m_frame);
        const auto boxed = [this](QWidget* part, QMargins margins) {
            auto* box = new QWidget(m_frame);
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(margins);
            column->addWidget(part);
            return box;
        };
        m_preview->setVisible(wanted != LandingLayout::mobile);
        switch (wanted) {
        case LandingLayout::desktop: {
            auto* row = new QHBoxLayout(m_frame);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            row->addWidget(boxed(m_composer, QMargins(12, 12, 12, 12)), 1);
            row->addWidget(boxed(m_historyCard, QMargins(6, 12, 6, 12)), 1);
            row->addWidget(boxed(m_preview, QMargins(12, 12, 12, 12)), 1);
            break;
        }
        case LandingLayout::tablet: {
            auto* row = new QHBoxLayout(m_frame);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            auto* left = new QWidget;
            auto* column = new QVBoxLayout(left);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            column->addWidget(boxed(m_composer, QMargins(12, 12, 12, 12)));
            column->addWidget(boxed(m_historyCard, QMargins(12, 0, 12, 12)), 1);
            row->addWidget(left, 1);
            row->addWidget(boxed(m_preview, QMargins(12, 12, 12, 12)), 1);
            break;
        }
        case LandingLayout::mobile: {
            auto* column = new QVBoxLayout(m_frame);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            column->addWidget(boxed(m_historyCard, QMargins(12, 12, 12, 0)), 1);
            column->addWidget(boxed(m_composer, QMargins(12, 12, 12, 12)));
            m_preview->setParent(m_frame);
            m_preview->hide();
            break;
        }
        }
        m_frame->show();
    }

    LandingGenState* m_state;
    LandingHistorySection* m_history;
    HistoryCard* m_historyCard;
    LandingPreviewPanel* m_preview;
    LandingComposer* m_composer = nullptr;
    QWidget* m_frame = nullptr;
    std::optional<LandingLayout> m_layout;
};

class ImageLandingPageGenView final : public QWidget {
public:
    ImageLandingPageGenView(LandingGenInputs inputs, LandingImageCallsRef calls, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("imageLandingPageGenView"));
        setAutoFillBackground(true);
        m_state = new LandingGenState(this, std::move(inputs), std::move(calls), this);
        settleOnceSent(askBeforeLeavingTypedWork(this), m_state, &LandingGenState::changed, &LandingGenState::isGenerating);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(buildAppBar());
        m_body = new LandingBody(m_state, this);
        column->addWidget(m_body, 1);
        m_body->history()->onTap = [this](const ImageGeneration& g) { tapGeneration(g); };
        m_body->history()->onMenu = [this](const ImageGeneration& g, QPoint at) { openMenu(g, at); };
        // The first models once the screen has been laid out.
        QMetaObject::invokeMethod(this, [state = QPointer<LandingGenState>(m_state)] {
            if (state)
                state->chooseFirstModels();
        }, Qt::QueuedConnection);
        retranslate();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            retranslate();
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        retranslate();
    }

private:
    QWidget* buildAppBar()
    {
        auto* bar = new QWidget;
        bar->setObjectName(QStringLiteral("landingAppBar"));
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(8, 6, 12, 6);
        row->setSpacing(8);
        m_back = new QToolButton;
        m_back->setObjectName(QStringLiteral("landingBack"));
        m_back->setAutoRaise(true);
        m_back->setFixedSize(40, 40);
        m_back->setIconSize(QSize(22, 22));
        connect(m_back, &QToolButton::clicked, this, [this] {
            if (Navigation* navigation = Navigation::of(this))
                navigation->go(QStringLiteral("/"));
        });
        row->addWidget(m_back);
        m_title = new QLabel;
        m_title->setObjectName(QStringLiteral("landingTitle"));
        m_title->setFont(RootScope::themeOf(this).text.titleLarge.font());
        // A long title gives way to the bar's buttons on a narrow window.
        m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_title->setMinimumWidth(1);
        m_title->installEventFilter(this);
        row->addWidget(m_title, 1);
        row->addWidget(new LangugeMenuButton);
        row->addWidget(new WalletBadge);
        row->addWidget(new ProfileIconButton);
        return bar;
    }

    void retranslate()
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        m_back->setIcon(glyphIcon(icons::rounded("arrow_back", true), c.onSurface, 22, isRightToLeft()));
        m_back->setToolTip(RootScope::translationsOf(this).app().general().back());
        elideTitle();
    }

    void elideTitle()
    {
        const QString title = generatorTexts(this).imageLandingPageGenerator();
        m_title->setText(elidedInOwnDirection(QFontMetricsF(m_title->fontMetrics()), title, std::max(40, m_title->width())));
        m_title->setToolTip(title);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_title && event->type() == QEvent::Resize)
            elideTitle();
        return QWidget::eventFilter(watched, event);
    }

    [[nodiscard]] bool wide() const { return width() > kLandingSheetUpTo; }

    void preview(const ImageGeneration& g)
    {
        const QString url = QString::fromStdString(g.generatedImageUrl.value_or(std::string()));
        if (url.isEmpty())
            return;
        if (wide())
            m_state->setSelectedPreviewUrl(url);
        else
            showLandingPreviewSheet(this, m_state, url, g.displayTitle());
    }

    void tapGeneration(const ImageGeneration& g)
    {
        if (g.isProcessing())
            return;
        m_state->setSelectedHistoryKey(landingHistoryKey(g));
        m_state->brief()->setPlainText(g.displayTitle());
        if (LandingComposer* composer = m_body->composer(); composer && composer->card()->editor()) {
            QPlainTextEdit* editor = composer->card()->editor();
            QTextCursor cursor = editor->textCursor();
            cursor.movePosition(QTextCursor::End);
            editor->setTextCursor(cursor);
        }
        preview(g);
    }

    void openMenu(const ImageGeneration& g, QPoint at)
    {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("landingHistoryMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const auto& a = generatorTexts(this).actions();
        const QString url = QString::fromStdString(g.generatedImageUrl.value_or(std::string()));
        const QString title = g.displayTitle();
        const QString id = QString::fromStdString(g.id);
        QPointer<ImageLandingPageGenView> self(this);
        const auto add = [&](const char* name, const QString& text, const char* glyph, std::function<void()> run) {
            QAction* action = menu->addAction(glyphIcon(icons::rounded(glyph), palette().color(QPalette::Text), 18), text);
            action->setObjectName(QString::fromLatin1(name));
            connect(action, &QAction::triggered, this, std::move(run));
        };
        add("landingMenu_preview", a.preview(), "visibility", [self, g] { if (self) self->preview(g); });
        add("landingMenu_edit", a.edit(), "edit", [self, id] {
            if (self)
                if (Navigation* navigation = Navigation::of(self))
                    navigation->go(imageStudioEditLocation(id));
        });
        add("landingMenu_download", a.download(), "download",
            [self, url, title] { if (self) (void)downloadLandingImage(self, url, title); });
        add("landingMenu_share", a.share(), "share", [self, url, title] { if (self) (void)shareLandingImage(self, url, title); });
        add("landingMenu_open", a.openUrl(), "open_in_new", [self, url] { if (self) launchLandingImageUrl(self, url); });
        menu->popup(at);
    }

    LandingGenState* m_state;
    LandingBody* m_body;
    QToolButton* m_back = nullptr;
    QLabel* m_title = nullptr;
};

}  // namespace

QWidget* createImageLandingPageGenView(LandingGenInputs inputs, LandingImageCallsRef calls, QWidget* parent)
{
    return new ImageLandingPageGenView(std::move(inputs), std::move(calls), parent);
}

}  // namespace selvo::ui::landing_images

#include "selvo_deroruda/src/dashboard/image_slot.h"

#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/stores/logo_field.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace selvo::ui {

ImageSlot::ImageSlot(std::optional<QString> url, QWidget* parent)
    : QWidget(parent)
    , m_url(std::move(url))
    , m_field(new LogoField(this))
    , m_remove(new QToolButton(this))
{
    setObjectName(QStringLiteral("brandingImageSlot"));
    m_field->setObjectName(QStringLiteral("brandingLogoField"));
    m_field->setUrl(m_url);
    m_remove->setObjectName(QStringLiteral("brandingRemoveLogo"));
    m_remove->setAutoRaise(true);
    m_remove->setIcon(glyphIcon(icons::rounded("delete"), RootScope::themeOf(parent).colors.error, 20));
    m_remove->setVisible(m_url.has_value() && !m_url->isEmpty());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(m_field);
    row->addWidget(m_remove, 0, Qt::AlignBottom);
    row->addStretch(1);
    connect(m_field, &LogoField::uploaded, this, &ImageSlot::reportUploaded);
    connect(m_remove, &QToolButton::clicked, this, &ImageSlot::reportRemoved);
}

void ImageSlot::reportUploaded(const QString& url)
{
    m_url = url;
    m_field->setUrl(url);
    m_remove->show();
    emit uploaded(url);
}

void ImageSlot::reportRemoved()
{
    m_url.reset();
    m_field->setUrl(std::nullopt);
    m_remove->hide();
    emit removed();
}

}  // namespace selvo::ui

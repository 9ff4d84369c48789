#include "selvo_deroruda/src/kit/core/utilities/csv_file.h"

#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QSaveFile>

#include <stdexcept>

namespace selvo::ui {

namespace {

QString csvValue(const QVariant& value)
{
    QString text = value.toString();
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

QString csvName(const QString& base)
{
    QStringList parts = base.split(u'.');
    if (parts.size() >= 2 && !parts.last().isEmpty())
        parts.removeLast();
    return parts.join(u'.') + QStringLiteral(".csv");
}

}  // namespace

QString csvText(const QList<QVariantList>& rows)
{
    QStringList lines;
    for (const QVariantList& row : rows) {
        QStringList values;
        for (const QVariant& value : row)
            values.append(csvValue(value));
        lines.append(values.join(u','));
    }
    return lines.join(QStringLiteral("\r\n"));
}

SavePathChooser fileDialogChooser(QWidget* parent)
{
    QPointer<QWidget> owner(parent ? parent->window() : nullptr);
    return [owner](QString suggestedName, QString extension) -> QCoro::Task<std::optional<QString>> {
        auto* dialog = new QFileDialog(owner.data());
        dialog->setObjectName(QStringLiteral("saveFileDialog"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setWindowModality(Qt::ApplicationModal);
        startInUsualFolder(dialog);
        dialog->selectFile(suggestedName);
        dialog->setNameFilter(extension + QStringLiteral(" (*.") + extension.toLower() + u')');
        const std::optional<QStringList> paths = co_await runFileDialog(dialog);
        if (!paths || paths->isEmpty())
            co_return std::nullopt;
        std::optional<QString> path = paths->constFirst();
        co_return path;
    };
}

QCoro::Task<std::optional<QString>> saveStringToFile(QString text, QString fileName, SavePathChooser choose,
                                                     QString extension)
{
    std::optional<QString> path = co_await choose(fileName, extension);
    if (!path)
        co_return std::nullopt;
    QSaveFile file(*path);
    // The path as the system writes it (backslashes on Windows): the merchant reads it.
    const auto cannotWrite = [&] {
        return std::runtime_error("Cannot write " + QDir::toNativeSeparators(*path).toStdString() + ": " +
                                  file.errorString().toStdString());
    };
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWrite();
    file.write(text.toUtf8());
    if (!file.commit())
        throw cannotWrite();
    co_return path;
}

QCoro::Task<std::optional<QString>> saveCsvFile(QList<QVariantList> rows, SavePathChooser choose)
{
    QString text = csvText(rows);
    QString name = csvName(QStringLiteral("shipping_rates.csv"));
    auto path = co_await saveStringToFile(std::move(text), std::move(name), std::move(choose));
    co_return path;
}

}  // namespace selvo::ui

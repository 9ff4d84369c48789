#include "selvo_deroruda/src/shell/app/handover_journal_file.h"

#include "selvo_deroruda/services/owner_only_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace selvo::ui {

std::optional<QByteArray> HandoverJournalFile::read()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void HandoverJournalFile::write(const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        throw std::runtime_error("The hand-over journal could not be written: " + m_path.toStdString());
    (void)restrictToOwner(m_path);  // as far as the system allows
}

}  // namespace selvo::ui

#pragma once

#include "selvo/delivery/handover_journal.h"

#include <QString>

namespace selvo::ui {

// The hand-over journal as one file, replaced atomically on every write.
class HandoverJournalFile final : public HandoverJournalStorage {
public:
    explicit HandoverJournalFile(QString path) : m_path(std::move(path)) {}
    std::optional<QByteArray> read() override;
    void write(const QByteArray& contents) override;

private:
    QString m_path;
};

}  // namespace selvo::ui

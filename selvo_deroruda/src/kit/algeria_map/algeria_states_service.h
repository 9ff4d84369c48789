#pragma once

#include "selvo_deroruda/src/kit/algeria_map/algeria_state_model.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace selvo::ui {

using AlgeriaStates = std::shared_ptr<const std::vector<AlgeriaStateModel>>;

// The asset key of the wilaya outlines.
inline constexpr auto kAlgeriaMapAsset = "assets/maps/dz.json";

// The bytes of an application asset: the data folder beside the program, the
// program's folder, then the source tree of a build. Throws when none is there.
[[nodiscard]] QByteArray readAppAsset(const QString& key);

// Decodes the asset text into one model per feature, in order; fails with the
// reader's error.
[[nodiscard]] std::vector<AlgeriaStateModel> decodeAlgeriaStates(const QByteArray& bytes);

// Reads the wilaya outlines once per process and keeps the list; every later
// load gives the same list (compare by identity). A failed load keeps nothing.
class AlgeriaStatesService final {
public:
    using AssetReader = std::function<QByteArray()>;

    // A service over its own reader (tests); the shared one reads the asset.
    explicit AlgeriaStatesService(AssetReader reader);
    [[nodiscard]] static AlgeriaStatesService& instance();

    // Fails with "Failed to load states data: " + the underlying error.
    QCoro::Task<AlgeriaStates> loadStates();
    [[nodiscard]] AlgeriaStates cached() const { return m_cache; }
    [[nodiscard]] int reads() const { return m_reads; }

private:
    AssetReader m_reader;
    AlgeriaStates m_cache;
    int m_reads = 0;
};

}  // namespace selvo::ui

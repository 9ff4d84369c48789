#include "selvo_deroruda/src/kit/algeria_map/algeria_states_service.h"

#include "selvo/core/parsed_json.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace selvo::ui {

QByteArray readAppAsset(const QString& key)
{
    QStringList roots;
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        roots << dir + QStringLiteral("/data") << dir;
    }
#ifdef SELVO_ASSET_SOURCE_DIR
    roots << QStringLiteral(SELVO_ASSET_SOURCE_DIR);
#endif
    for (const QString& root : roots) {
        QFile file(root + QLatin1Char('/') + key);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    throw std::runtime_error("Unable to load asset: " + key.toStdString());
}

std::vector<AlgeriaStateModel> decodeAlgeriaStates(const QByteArray& bytes)
{
    return withParsedJson(bytes, [](simdjson::dom::element root) {
        if (root.type() != simdjson::dom::element_type::OBJECT)
            throw JsonReadError("the map data is not an object");
        simdjson::dom::object top;
        simdjson::dom::array features;
        if (root.get_object().get(top) != simdjson::SUCCESS || top["features"].get_array().get(features) != simdjson::SUCCESS)
            throw JsonReadError("the map data has no list of features");
        std::vector<AlgeriaStateModel> states;
        for (simdjson::dom::element feature : features) {
            if (feature.type() != simdjson::dom::element_type::OBJECT)
                throw JsonReadError("a feature is not an object");
            states.push_back(AlgeriaStateModel::fromJson(feature));
        }
        return states;
    });
}

AlgeriaStatesService::AlgeriaStatesService(AssetReader reader) : m_reader(std::move(reader)) {}

AlgeriaStatesService& AlgeriaStatesService::instance()
{
    static AlgeriaStatesService service([] { return readAppAsset(QString::fromLatin1(kAlgeriaMapAsset)); });
    return service;
}

QCoro::Task<AlgeriaStates> AlgeriaStatesService::loadStates()
{
    if (m_cache)
        co_return AlgeriaStates(m_cache);
    try {
        ++m_reads;
        auto states = std::make_shared<const std::vector<AlgeriaStateModel>>(decodeAlgeriaStates(m_reader()));
        m_cache = states;
        co_return states;
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("Failed to load states data: ") + error.what());
    }
}

}  // namespace selvo::ui

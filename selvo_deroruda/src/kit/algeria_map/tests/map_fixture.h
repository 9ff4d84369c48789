#pragma once

#include "selvo_deroruda/src/kit/algeria_map/algeria_states_service.h"

#include <QByteArray>
#include <QString>

namespace selvo::ui::testing {

// A square wilaya of the fixture maps: a ring from (lng, lat) over `size` degrees.
inline QString squareFeature(const QString& ref, const QString& nameEn, double lng, double lat, double size)
{
    const QString ring = QStringLiteral("[[%1,%2],[%3,%2],[%3,%4],[%1,%4],[%1,%2]]")
                             .arg(lng)
                             .arg(lat)
                             .arg(lng + size)
                             .arg(lat + size);
    return QStringLiteral(R"({"type":"Feature","id":"%1","properties":{"ref":"%1","name":"%2","name:ar":"%2","name:en":"%2"},)"
                          R"("geometry":{"type":"Polygon","coordinates":[%3]}})")
        .arg(ref, nameEn, ring);
}

inline QByteArray featureCollection(const QStringList& features)
{
    return (QStringLiteral(R"({"type":"FeatureCollection","features":[)") + features.join(QLatin1Char(',')) +
            QStringLiteral("]}"))
        .toUtf8();
}

// Two 10° squares side by side: 20° of longitude by 10° of latitude.
inline QByteArray twoSquaresMap()
{
    return featureCollection({squareFeature(QStringLiteral("01"), QStringLiteral("West"), 0, 20, 10),
                              squareFeature(QStringLiteral("02"), QStringLiteral("East"), 10, 20, 10)});
}

}  // namespace selvo::ui::testing

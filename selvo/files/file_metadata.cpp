#include "selvo/files/file_metadata.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

FileMetadata FileMetadata::fromJson(simdjson::dom::element element) { return model::readModel<FileMetadata>(element); }
Json FileMetadata::toJson() const { return Json(model::writeModel(*this)); }
std::string FileMetadata::toString() const { return model::textForm(*this); }
std::size_t FileMetadata::hash() const { return model::hashModel(*this); }

}  // namespace selvo

#include "selvo/files/file_list_response.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

FileListResponse FileListResponse::fromJson(simdjson::dom::element element)
{
    return model::readModel<FileListResponse>(element);
}
Json FileListResponse::toJson() const { return Json(model::writeModel(*this)); }
std::string FileListResponse::toString() const { return model::textForm(*this); }
std::size_t FileListResponse::hash() const { return model::hashModel(*this); }

}  // namespace selvo

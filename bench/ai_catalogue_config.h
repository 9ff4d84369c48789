#pragma once

// A large remote configuration for the AI benchmarks: 3,000 catalogue rows
// (text, image and speech) and 200 configured models.

#include <string>

namespace ai_bench {

inline std::string configText()
{
    std::string models;
    for (int i = 0; i < 200; ++i) {
        const char* kind = i % 3 == 0 ? "image" : i % 3 == 1 ? "text" : "voice";
        models += (i ? "," : "") + std::string(R"({"id": "cfg-)") + std::to_string(i) + R"(", "name": "Configured )"
                  + std::to_string(i) + R"(", "description": "", "capabilities": [")" + kind
                  + R"("], "pricing": [{"input": 1, "output": 2, "unit": "tokens"}], "localCost": 3, "active": true})";
    }
    std::string rows;
    for (int i = 0; i < 3000; ++i) {
        const int id = i % 10 == 0 ? i / 10 : 1000 + i;  // a tenth share an id with a configured model
        std::string row = R"({"id": ")" + std::string(i % 10 == 0 ? "cfg-" : "row-") + std::to_string(id)
                          + R"(", "provider_slug": "google", "name": "Row )" + std::to_string(i) + '"';
        if (i % 3 == 0)
            row += R"(, "output_modalities": ["image"], "pricing": {"image_output": "0.04",
                "image_output_per_size_usd": {"1K": 0.04, "2K": 0.08}},
                "capabilities": {"image_generation": {"output_size_tiers": ["1K", "2K"]}})";
        else if (i % 3 == 1)
            row += R"(, "output_modalities": ["text"], "pricing": {"prompt": "0.000001", "completion": "0.000004"})";
        else
            row += R"(, "output_modalities": ["audio"])";
        rows += (i ? "," : "") + row + "}";
    }
    return R"({"update": {"min": 1, "whatsnew": ""}, "popups": [], "features": {}, "currencies": [],
        "languages": [], "aiModels": {"exchangeRate": 250, "models": [)"
           + models + R"(]}, "models": {"providers": [{"slug": "google", "kind": "google", "baseUrl": "https://g"}],
        "data": [)" + rows + "]}}";
}

}  // namespace ai_bench

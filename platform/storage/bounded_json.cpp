#include "platform/storage/bounded_json.h"

#include <exception>

namespace engine {

std::optional<nlohmann::json> ParseJsonBounded(std::string_view text, std::string* error,
                                               int maxDepth, bool ignoreComments) {
    bool tooDeep = false;
    // The callback sees every opening bracket with its depth; refusing there keeps the parser
    // from building the deep part at all.
    const nlohmann::json::parser_callback_t bound = [&](int depth, nlohmann::json::parse_event_t,
                                                        nlohmann::json&) {
        if (depth >= maxDepth) tooDeep = true;  // depth counts from 0
        return !tooDeep;
    };
    try {
        nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), bound,
                                                      /*allow_exceptions=*/true, ignoreComments);
        if (tooDeep) {
            if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
            return std::nullopt;
        }
        return parsed;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace engine

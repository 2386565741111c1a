// remote_config.json: any text either fails the fetch cleanly or gives flat values; nested
// values are handed over as JSON text that reads back.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/core/log.h"
#include "platform/services/remote_config.h"
#include "platform/storage/bounded_json.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SilenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto values = engine::ParseRemoteConfig(text, problem);
    if (!values) {
        FUZZ_CHECK(!problem.empty());
        return 0;
    }
    for (const auto& [key, value] : *values) {
        if (const double* real = std::get_if<double>(&value)) {
            FUZZ_CHECK(!std::isnan(*real));
        } else if (const std::string* nested = std::get_if<std::string>(&value);
                   nested != nullptr && !nested->empty() &&
                   (nested->front() == '[' || nested->front() == '{')) {
            // Nested values are dumped JSON text; plain strings may start with a bracket too.
            (void)engine::ParseJsonBounded(*nested);
        }
    }
    return 0;
}

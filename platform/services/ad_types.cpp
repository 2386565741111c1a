/*
 * Maps an ad format to a fixed lower-case string; a value outside the enumerators, which a cast
 * can produce, falls past the switch to "unknown".
 */
#include "platform/services/ad_types.h"

namespace engine {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::AppOpen:
            return "app_open";
    }
    return "unknown";
}

}  // namespace engine

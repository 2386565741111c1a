/*
 * Fills a ServiceSettings from JSON, starting from the defaults so that whatever is missing or
 * wrong keeps its default. ReadSettings parses the text and walks it with nested Section objects,
 * whose typed readers check a value before storing it. The readers go through Find, which notes
 * the key, and a Section reports the keys nobody asked for when it is destroyed. One bad value
 * costs only that setting; text that is no JSON object leaves all defaults, and
 * LoadServiceSettings then moves the file aside.
 */
#include "platform/services/service_settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/bounded_json.h"
#include "platform/storage/file_ops.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// One JSON object of the settings file. Each read names its key, so that keys nobody reads
// (usually typos) can be reported once the section is done.
class Section {
  public:
    // Keeps a reference to the object and a view of the origin, so both must outlive the section.
    Section(const Json& object, std::string path, std::string_view origin)
        : object_(object), path_(std::move(path)), origin_(origin) {}
    // The report belongs in the destructor because known_ is complete only after the last read. A
    // new setting needs a read call, or its key is warned about here.
    ~Section() {
        for (const auto& [key, value] : object_.items()) {
            if (std::find(known_.begin(), known_.end(), key) == known_.end()) {
                Log::Warning("{}: unknown setting '{}' is ignored", origin_, Name(key));
            }
        }
    }
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    // Runs `body` on the nested object, or not at all when the key is missing, which leaves the
    // whole group at its defaults. The child is destroyed on return, so its unknown keys are
    // reported before the parent's.
    template <typename Body>
    void Child(std::string_view key, Body&& body) {
        const Json* value = Find(key);
        if (value == nullptr) return;
        if (!value->is_object()) {
            Bad(key, "an object");
            return;
        }
        Section child(*value, Name(key), origin_);
        body(child);
    }

    // Both limits are allowed values, and whole numbers are accepted as well as fractions. `out`
    // is written only after the checks pass.
    void Number(std::string_view key, double& out, double low, double high) {
        const Json* value = Find(key);
        if (value == nullptr) return;
        if (!value->is_number() || value->get<double>() < low || value->get<double>() > high) {
            Bad(key, fmt::format("a number from {} to {}", low, high));
            return;
        }
        out = value->get<double>();
    }

    // The limits must fit in Int, since the final cast does not check. A number written as 5.0 is
    // refused because the parser stores it as floating point.
    template <typename Int>
    void Integer(std::string_view key, Int& out, std::int64_t low, std::int64_t high) {
        const Json* value = Find(key);
        if (value == nullptr) return;
        // An unsigned value above INT64_MAX turns negative in this conversion:
        // 18446744073709551615 reads as -1. It is refused because the lower limits in use are zero
        // or more.
        if (!value->is_number_integer() || value->get<std::int64_t>() < low ||
            value->get<std::int64_t>() > high) {
            Bad(key, fmt::format("a whole number from {} to {}", low, high));
            return;
        }
        out = static_cast<Int>(value->get<std::int64_t>());
    }

    // Kept apart from Integer so that a seed can use all 64 bits. The parser stores whole numbers
    // without a minus sign as unsigned, so 7 passes while -1 and 7.0 are refused.
    void Seed(std::string_view key, std::uint64_t& out) {
        const Json* value = Find(key);
        if (value == nullptr) return;
        if (!value->is_number_unsigned()) {
            Bad(key, "a whole number of zero or more");
            return;
        }
        out = value->get<std::uint64_t>();
    }

    void Bool(std::string_view key, bool& out) {
        const Json* value = Find(key);
        if (value == nullptr) return;
        if (!value->is_boolean()) {
            Bad(key, "true or false");
            return;
        }
        out = value->get<bool>();
    }

    // An empty string is refused like a wrong type, so a text setting cannot be blanked from the
    // file.
    void Text(std::string_view key, std::string& out) {
        const Json* value = Find(key);
        if (value == nullptr) return;
        if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
            Bad(key, "a non-empty string");
            return;
        }
        out = value->get<std::string>();
    }

    void Reward(std::string_view key, RewardRule& out) {
        const Json* value = Find(key);
        if (value == nullptr) return;
        // Another type becomes an empty text, which matches none of the words and ends in the same
        // error as a misspelt one. The comparison is case-sensitive.
        const std::string text = value->is_string() ? value->get<std::string>() : std::string();
        if (text == "on_completion") {
            out = RewardRule::OnCompletion;
        } else if (text == "always") {
            out = RewardRule::Always;
        } else if (text == "never") {
            out = RewardRule::Never;
        } else {
            Bad(key, "\"on_completion\", \"always\" or \"never\"");
        }
    }

  private:
    // Notes the key before looking it up, so a value of the wrong type is reported once by Bad and
    // not again as unknown. The pointer leads into the parsed JSON and is valid only while that
    // lives.
    const Json* Find(std::string_view key) {
        known_.emplace_back(key);
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    // Builds the dotted name used in messages: "fillRate" inside "ads" gives "ads.fillRate". At
    // the top the path is empty and the key stands alone, without a leading dot.
    std::string Name(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }
    // Only logs. The default is kept because the reader that calls this leaves `out` unwritten.
    void Bad(std::string_view key, std::string_view expected) {
        Log::Error("{}: setting '{}' must be {}; the default is kept", origin_, Name(key),
                   expected);
    }

    const Json& object_;
    std::string path_;
    std::string_view origin_;
    std::vector<std::string> known_;
};

void ReadUnits(Section& s, AdUnitIds& units) {
    s.Text("interstitial", units.interstitial);
    s.Text("rewarded", units.rewarded);
    s.Text("banner", units.banner);
}

void ReadAds(Section& s, AdSettings& ads) {
    constexpr double kLongest = 3600.0;
    s.Text("sdkKey", ads.sdkKey);
    s.Child("android", [&](Section& c) { ReadUnits(c, ads.android); });
    s.Child("ios", [&](Section& c) { ReadUnits(c, ads.ios); });
    s.Text("appOpenUnit", ads.appOpenUnit);
    s.Text("networkName", ads.networkName);
    s.Text("countryCode", ads.countryCode);
    s.Number("initSeconds", ads.initSeconds, 0.0, kLongest);
    s.Number("loadSeconds", ads.loadSeconds, 0.0, kLongest);
    // LoadOutcomes draws from [0, 1) and reports no fill when the draw reaches the rate, so 0
    // fills no drawn load and 1 fills every one.
    s.Number("fillRate", ads.fillRate, 0.0, 1.0);
    s.Integer("failFirstLoads", ads.failFirstLoads, 0, 1'000'000);
    s.Seed("seed", ads.seed);
    s.Number("showSeconds", ads.showSeconds, 0.0, kLongest);
    s.Bool("autoCloseWindowed", ads.autoCloseWindowed);
    // Nested in the file but flat in AdSettings: "ads.revenue.banner" goes to revenueBanner.
    s.Child("revenue", [&](Section& c) {
        c.Number("interstitial", ads.revenueInterstitial, 0.0, 1000.0);
        c.Number("rewarded", ads.revenueRewarded, 0.0, 1000.0);
        c.Number("banner", ads.revenueBanner, 0.0, 1000.0);
        c.Number("appOpen", ads.revenueAppOpen, 0.0, 1000.0);
    });
    s.Reward("reward", ads.reward);
    s.Text("rewardLabel", ads.rewardLabel);
    s.Integer("rewardAmount", ads.rewardAmount, 0, 1'000'000);
}

// Reads the settings from `jsonText` into `settings`; false when the text as a whole is unusable.
bool ReadSettings(std::string_view jsonText, std::string_view origin, ServiceSettings& settings) {
    std::string problem;
    // Comments are allowed in this file, so it can be annotated by hand.
    std::optional<Json> parsed =
        ParseJsonBounded(jsonText, &problem, kJsonMaxDepth, /*ignoreComments=*/true);
    if (!parsed) {
        Log::Error("{}: not valid JSON ({}); every service setting keeps its default", origin,
                   problem);
        return false;
    }
    const Json& root = *parsed;
    if (!root.is_object()) {
        Log::Error("{}: must hold a JSON object; every service setting keeps its default", origin);
        return false;
    }
    // Declared after `parsed`, so it is destroyed first and can still walk the JSON for unknown
    // keys.
    Section top(root, "", origin);
    top.Child("ads", [&](Section& s) { ReadAds(s, settings.ads); });
    top.Child("store", [&](Section& s) {
        s.Text("url", settings.store.url);
        s.Text("packageId", settings.store.packageId);
        s.Text("shareText", settings.store.shareText);
    });
    top.Child("analytics", [&](Section& s) {
        // The upper limit is 2^40 bytes. The shift starts from a 64-bit 1 because a 32-bit int
        // cannot hold the result.
        s.Integer("maxFileBytes", settings.analytics.maxFileBytes, 1024, std::int64_t{1} << 40);
        s.Integer("keepFiles", settings.analytics.keepFiles, 0, 100);
        s.Number("flushSeconds", settings.analytics.flushSeconds, 0.0, 3600.0);
        s.Bool("suppressed", settings.analytics.suppressed);
    });
    top.Child("remoteConfig", [&](Section& s) {
        s.Number("delaySeconds", settings.remoteConfig.delaySeconds, 0.0, 3600.0);
        s.Bool("fail", settings.remoteConfig.fail);
    });
    top.Child("device", [&](Section& s) {
        s.Bool("networkReachable", settings.device.networkReachable);
        s.Bool("openUrls", settings.device.openUrls);
        s.Bool("developmentBuild", settings.device.developmentBuild);
    });
    // True even when single values were refused, so a file with one wrong setting is not treated
    // as damaged.
    return true;
}

}  // namespace

ServiceSettings ParseServiceSettings(std::string_view jsonText, std::string_view origin) {
    ServiceSettings settings;
    // The result can be ignored: a failure returns before anything is stored, so `settings` still
    // holds the defaults.
    ReadSettings(jsonText, origin, settings);
    return settings;
}

// Returns usable settings in every outcome handled here. A missing file is normal and logged as
// information, an unreadable one is an error but stays in place, and one whose content is unusable
// is moved aside.
ServiceSettings LoadServiceSettings(const std::filesystem::path& path) {
    const file_ops::ReadResult read = file_ops::ReadWholeFile(path);
    if (read.status == file_ops::ReadStatus::Missing) {
        Log::Info("No {}: the services use their default settings", path.string());
        return {};
    }
    if (read.status == file_ops::ReadStatus::Failed) {
        Log::Error("Cannot read {} ({}); the services use their default settings", path.string(),
                   read.error);
        return {};
    }
    ServiceSettings settings;
    if (!ReadSettings(read.contents, path.string(), settings)) {
        // Kept for inspection, and so that the same damage is not reported on every start.
        std::string moveError;
        if (auto aside = file_ops::MoveAside(path, moveError)) {
            Log::Error("Kept the damaged {} as {}", path.string(), aside->string());
        } else {
            Log::Error("Could not move the damaged {} aside: {}", path.string(), moveError);
        }
    }
    return settings;
}

}  // namespace engine

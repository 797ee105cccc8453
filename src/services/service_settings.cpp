/*
 * Reads the settings text, parses it and copies entry after entry over a ServiceSettings that
 * starts out with its defaults. Load reads the file on each call but parses it only when the path
 * or the text differs from the last time; otherwise it returns the stored result. Problems are
 * logged during parsing, so an unchanged file reports them once.
 */
#include "services/service_settings.h"

#include <fmt/format.h>

#include <optional>

#include "platform/assets/asset_root.h"
#include "platform/assets/json_reader.h"
#include "platform/assets/template_store.h"
#include "platform/assets/text_resources.h"
#include "platform/device/log.h"

namespace {
// Settings keep their defaults where the file is wrong, with one log line per problem.
class Reader : public engine::JsonReader {
  public:
    Reader(const nlohmann::json& root, std::string file)
        : JsonReader(std::move(file), OnProblem::LogAndKeepDefault), root_(root) {}

    template <class T>
    void value(const char* section, const char* key, T& out) const {
        // A missing section leaves v null just as a missing key does, so both end in the same
        // message and out keeps its value.
        const nlohmann::json* s = find(root_, section);
        const nlohmann::json* v = s ? find(*s, key) : nullptr;
        if (v)
            read(*v, engine::JsonMember(section, key), out);
        else
            problem(section, fmt::format("missing \"{}\"", key));
    }

  private:
    const nlohmann::json& root_;
};
}  // namespace

namespace {
ServiceSettings Read(const std::string& file, const std::optional<std::string>& text) {
    ServiceSettings s;
    if (!text) {
        engine::Log::Error(
            file + ": cannot read the file; the ad and analytics services use their defaults");
        return s;
    }
    std::string error;
    auto json = engine::TemplateStore::ParseJson(*text, file, error);
    if (!json || !json->is_object()) {
        // Text such as [1] parses but is no object, so it gets its own message; a failed parse
        // logs the parser's.
        engine::Log::Error(json ? file + ": line 1, column 1: expected an object" : error);
        return s;
    }
    Reader r(*json, file);
    r.value("ads", "banner_aOS", s.banner_aOS);
    r.value("ads", "interstitial_aOS", s.interstitial_aOS);
    r.value("ads", "banner_iOS", s.banner_iOS);
    r.value("ads", "interstitial_iOS", s.interstitial_iOS);
    r.value("ads", "testDevices", s.testDevices);
    r.value("rewarded", "gameId", s.rewardedGameId);
    r.value("rewarded", "placement", s.rewardedPlacement);
    r.value("analytics", "gameKey", s.analyticsGameKey);
    r.value("analytics", "secretKey", s.analyticsSecretKey);
    return s;
}

struct LastRead {
    std::string file;
    std::optional<std::string> text;
    ServiceSettings settings;
};
}  // namespace

ServiceSettings ServiceSettings::Load() {
    const std::string file = engine::AssetRoot::Resolve(kAssetKey).string();
    std::optional<std::string> text = engine::TextResources::ReadFile(file);
    static std::optional<LastRead> last;
    // Two failed reads compare equal as well, so a file that stays unreadable is logged once,
    // while edited text or another asset root is parsed anew.
    if (!last || last->file != file || last->text != text)
        last = LastRead{file, text, Read(file, text)};
    return last->settings;
}

#include "services/service_settings.h"

#include <fmt/format.h>

#include "platform/assets/asset_root.h"
#include "platform/assets/template_store.h"
#include "platform/assets/text_resources.h"
#include "platform/device/log.h"

namespace {
class Reader {
  public:
    Reader(const nlohmann::json& root, std::string file) : root_(root), file_(std::move(file)) {}

    void text(const char* section, const char* key, std::string& out) const {
        const nlohmann::json* v = find(section, key);
        if (!v) return;
        if (v->is_string())
            out = v->get<std::string>();
        else
            problem(section, key, "expected a text");
    }

    void texts(const char* section, const char* key, std::vector<std::string>& out) const {
        const nlohmann::json* v = find(section, key);
        if (!v) return;
        bool ok = v->is_array();
        if (ok)
            for (const auto& e : *v) ok = ok && e.is_string();
        if (ok)
            out = v->get<std::vector<std::string>>();
        else
            problem(section, key, "expected a list of texts");
    }

  private:
    const nlohmann::json* find(const char* section, const char* key) const {
        auto s = root_.find(section);
        if (s == root_.end() || !s->is_object() || !s->contains(key)) {
            problem(section, key, "missing");
            return nullptr;
        }
        return &(*s)[key];
    }
    void problem(const char* section, const char* key, const char* what) const {
        engine::Log::Error(fmt::format("{}: \"{}.{}\": {}", file_, section, key, what));
    }

    const nlohmann::json& root_;
    std::string file_;
};
}  // namespace

ServiceSettings ServiceSettings::Load() {
    ServiceSettings s;
    std::string file = engine::AssetRoot::Resolve(kAssetKey).string();
    auto text = engine::TextResources::ReadFile(file);
    if (!text) {
        engine::Log::Error(
            file + ": cannot read the file; the ad and analytics services have no settings");
        return s;
    }
    std::string error;
    auto json = engine::TemplateStore::ParseJson(*text, file, error);
    if (!json || !json->is_object()) {
        engine::Log::Error(json ? file + ": line 1, column 1: expected an object" : error);
        return s;
    }
    Reader r(*json, file);
    r.text("ads", "banner_aOS", s.banner_aOS);
    r.text("ads", "interstitial_aOS", s.interstitial_aOS);
    r.text("ads", "banner_iOS", s.banner_iOS);
    r.text("ads", "interstitial_iOS", s.interstitial_iOS);
    r.texts("ads", "testDevices", s.testDevices);
    r.text("rewarded", "gameId", s.rewardedGameId);
    r.text("rewarded", "placement", s.rewardedPlacement);
    r.text("analytics", "gameKey", s.analyticsGameKey);
    r.text("analytics", "secretKey", s.analyticsSecretKey);
    return s;
}

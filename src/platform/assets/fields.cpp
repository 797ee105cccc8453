#include "platform/assets/fields.h"

#include "platform/device/log.h"

namespace engine {

void LoadContext::resolveAll() {
    for (auto& f : deferred_) f();
    deferred_.clear();
}

SceneObject* LoadContext::findPath(const std::string& path) const {
    if (roots_.empty()) return nullptr;
    if (path.empty() || path == ".") return roots_.front();
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    // A path may start at a root by name, or below the (first) root.
    for (SceneObject* r : roots_)
        if (r->name == first) return rest.empty() ? r : r->FindChild(rest);
    return roots_.front()->FindChild(path);
}

const nlohmann::json* Fields::raw(const char* key) const {
    auto it = entry_.find(key);
    return it == entry_.end() ? nullptr : &*it;
}

void Fields::error(const char* key, const std::string& message) const {
    Log::Error(fmt::format("{}: {}.{}: {}", ctx_.file(), where_, key, message));
}

void Fields::reportMissing(const LoadContext& ctx, const std::string& where,
                           const std::string& path) {
    Log::Error(fmt::format("{}: {}: no object or component at \"@{}\"", ctx.file(), where, path));
}

namespace {
template <class T, class Check>
void readScalar(const Fields& f, const nlohmann::json* v, const char* key, T& out, Check ok,
                const char* expected) {
    if (!v) return;
    if (!ok(*v)) {
        f.error(key, fmt::format("expected {}, found {}", expected, v->dump()));
        return;
    }
    out = v->get<T>();
}

template <int N, class V>
void readVector(const Fields& f, const nlohmann::json* v, const char* key, V& out) {
    if (!v) return;
    if (!v->is_array() || v->size() != N) {
        f.error(key, fmt::format("expected an array of {} numbers, found {}", N, v->dump()));
        return;
    }
    V tmp{};
    for (int i = 0; i < N; ++i) {
        if (!(*v)[i].is_number()) {
            f.error(key, fmt::format("expected an array of {} numbers, found {}", N, v->dump()));
            return;
        }
        tmp[i] = (*v)[i].get<float>();
    }
    out = tmp;
}
}  // namespace

void Fields::read(const char* key, bool& out) {
    readScalar(
        *this, raw(key), key, out, [](auto& j) { return j.is_boolean(); }, "true or false");
}
void Fields::read(const char* key, int& out) {
    readScalar(
        *this, raw(key), key, out, [](auto& j) { return j.is_number_integer(); }, "an integer");
}
void Fields::read(const char* key, float& out) {
    readScalar(
        *this, raw(key), key, out, [](auto& j) { return j.is_number(); }, "a number");
}
void Fields::read(const char* key, double& out) {
    readScalar(
        *this, raw(key), key, out, [](auto& j) { return j.is_number(); }, "a number");
}
void Fields::read(const char* key, std::string& out) {
    readScalar(
        *this, raw(key), key, out, [](auto& j) { return j.is_string(); }, "a text");
}
void Fields::read(const char* key, glm::vec2& out) {
    readVector<2>(*this, raw(key), key, out);
}
void Fields::read(const char* key, glm::vec3& out) {
    readVector<3>(*this, raw(key), key, out);
}
void Fields::read(const char* key, glm::vec4& out) {
    readVector<4>(*this, raw(key), key, out);
}

void Fields::read(const char* key, std::vector<std::string>& out) {
    const nlohmann::json* v = raw(key);
    if (!v) return;
    std::vector<std::string> tmp;
    if (v->is_array()) {
        for (const auto& e : *v) {
            if (!e.is_string()) {
                tmp.clear();
                break;
            }
            tmp.push_back(e.get<std::string>());
        }
        if (tmp.size() == v->size()) {
            out = std::move(tmp);
            return;
        }
    }
    error(key, fmt::format("expected an array of texts, found {}", v->dump()));
}

void Fields::read(const char* key, std::vector<float>& out) {
    const nlohmann::json* v = raw(key);
    if (!v) return;
    std::vector<float> tmp;
    if (v->is_array()) {
        for (const auto& e : *v) {
            if (!e.is_number()) break;
            tmp.push_back(e.get<float>());
        }
        if (tmp.size() == v->size()) {
            out = std::move(tmp);
            return;
        }
    }
    error(key, fmt::format("expected an array of numbers, found {}", v->dump()));
}

bool Fields::refPath(const char* key, std::string& path) {
    const nlohmann::json* v = raw(key);
    if (!v) return false;
    if (!v->is_string() || v->get<std::string>().empty() || v->get<std::string>()[0] != '@') {
        error(key, fmt::format("expected a reference \"@path\", found {}", v->dump()));
        return false;
    }
    path = v->get<std::string>().substr(1);
    return true;
}

void Fields::readRef(const char* key, Ref<SceneObject>& out) {
    std::string path;
    if (!refPath(key, path)) return;
    LoadContext* ctx = &ctx_;
    Ref<SceneObject>* target = &out;
    std::string where = where_ + "." + key;
    ctx_.defer([ctx, target, path, where] {
        SceneObject* o = ctx->findPath(path);
        if (!o) reportMissing(*ctx, where, path);
        *target = Ref<SceneObject>(o);
    });
}

}  // namespace engine

/*
 * Reads plain values from a component's JSON entry at once, but queues references as closures in
 * the LoadContext. resolveAll runs those closures, so it must come after the roots are added and
 * the objects they name exist. Problems are logged, not thrown.
 */
#include "platform/assets/fields.h"

namespace engine {

void LoadContext::resolveAll() {
    // A queued look-up must not call defer(): growing the vector would invalidate this loop.
    for (auto& f : deferred_) f();
    deferred_.clear();
}

SceneObject* LoadContext::findPath(const std::string& path) const {
    if (roots_.empty()) return nullptr;
    if (path.empty() || path == ".") return roots_.front();
    // "Canvas/Progress" splits into "Canvas" and "Progress". A root named Canvas is searched for
    // Progress, and its answer is final even if null; with no such root, the whole path is tried
    // below the first one.
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    // A path may start at a root by name, or below the (first) root.
    for (SceneObject* r : roots_)
        if (r->name == first) return rest.empty() ? r : r->FindChild(rest);
    return roots_.front()->FindChild(path);
}

SceneObject* LoadContext::findPath(const std::string& path, SceneObject* base) const {
    if (!base) return findPath(path);
    // With a base, root names play no part.
    return path.empty() || path == "." ? base : base->FindChild(path);
}

const nlohmann::json* Fields::raw(const char* key) const {
    auto it = entry_.find(key);
    return it == entry_.end() ? nullptr : &*it;
}

void Fields::error(const char* key, const std::string& message) const {
    reader().problem(path(key), message);
}

void Fields::reportMissing(const LoadContext& ctx, const std::string& where,
                           const std::string& path) {
    JsonReader(ctx.file(), JsonReader::OnProblem::LogAndKeepDefault)
        .problem(where, fmt::format("no object or component at \"@{}\"", path));
}

JsonReader Fields::reader() const {
    return JsonReader(ctx_.file(), JsonReader::OnProblem::LogAndKeepDefault);
}

std::string Fields::path(const char* key) const {
    return JsonMember(where_, key);
}

// Defined here because only the overloads below use it; they fix which types can be read.
template <class T>
void Fields::readValue(const char* key, T& out) {
    if (const nlohmann::json* v = raw(key)) reader().read(*v, path(key), out);
}

void Fields::read(const char* key, bool& out) {
    readValue(key, out);
}
void Fields::read(const char* key, int& out) {
    readValue(key, out);
}
void Fields::read(const char* key, float& out) {
    readValue(key, out);
}
void Fields::read(const char* key, double& out) {
    readValue(key, out);
}
void Fields::read(const char* key, std::string& out) {
    readValue(key, out);
}
void Fields::read(const char* key, glm::vec2& out) {
    readValue(key, out);
}
void Fields::read(const char* key, glm::vec3& out) {
    readValue(key, out);
}
void Fields::read(const char* key, glm::vec4& out) {
    readValue(key, out);
}
void Fields::read(const char* key, std::vector<std::string>& out) {
    readValue(key, out);
}
void Fields::read(const char* key, std::vector<float>& out) {
    readValue(key, out);
}

bool Fields::refPath(const char* key, std::string& path) {
    const nlohmann::json* v = raw(key);
    if (!v) return false;
    // The type test comes first because get<std::string>() throws on other types. "@" alone passes
    // and gives an empty path, the root.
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
    // The closure may run after this Fields is gone, so it copies the path and place and does not
    // capture `this`. The context and `out` are held by address and must stay where they are until
    // resolveAll.
    LoadContext* ctx = &ctx_;
    Ref<SceneObject>* target = &out;
    std::string where = where_ + "." + key;
    SceneObject* base = refRoot_;
    ctx_.defer([ctx, target, path, where, base] {
        SceneObject* o = ctx->findPath(path, base);
        // A failed look-up is reported and still assigns, replacing whatever `out` held with a
        // null reference.
        if (!o) reportMissing(*ctx, where, path);
        *target = Ref<SceneObject>(o);
    });
}

}  // namespace engine

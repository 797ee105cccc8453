/*
 * Holds one process-wide list of component pointers for each renderer type and hands out
 * references to them. The add and remove functions share two templates that search the list first,
 * so a pointer stands in its list at most once and removing an absent one does nothing.
 */
#include "platform/render/render_world.h"

#include <algorithm>

namespace engine {

namespace {
struct Lists {
    std::vector<MeshRenderer*> meshes;
    std::vector<SeaRenderer*> seas;
    std::vector<CharacterRenderer*> characters;
};
Lists& lists() {
    // Built on first use, so a component may register before the other statics of the program are
    // ready.
    static Lists l;
    return l;
}

template <class T>
void addOnce(std::vector<T*>& v, T* p) {
    if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
template <class T>
void remove(std::vector<T*>& v, T* p) {
    // Keeps the order: draw order and blob placement stay stable.
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}
}  // namespace

// The reference is to the live list: adding or removing a component while walking it invalidates
// the iterators.
const std::vector<MeshRenderer*>& RenderWorld::Meshes() {
    return lists().meshes;
}
const std::vector<SeaRenderer*>& RenderWorld::Seas() {
    return lists().seas;
}
const std::vector<CharacterRenderer*>& RenderWorld::Characters() {
    return lists().characters;
}

void RenderWorld::Add(MeshRenderer* m) {
    addOnce(lists().meshes, m);
}
void RenderWorld::Remove(MeshRenderer* m) {
    remove(lists().meshes, m);
}
void RenderWorld::Add(SeaRenderer* s) {
    addOnce(lists().seas, s);
}
void RenderWorld::Remove(SeaRenderer* s) {
    remove(lists().seas, s);
}
void RenderWorld::Add(CharacterRenderer* c) {
    addOnce(lists().characters, c);
}
void RenderWorld::Remove(CharacterRenderer* c) {
    remove(lists().characters, c);
}

}  // namespace engine

// The live drawable components, kept in enable order so a frame is drawn the same way twice.
// Components add themselves when enabled and leave when disabled or freed.
#pragma once

#include <vector>

namespace engine {

class MeshRenderer;
class SeaRenderer;
class CharacterRenderer;

class RenderWorld {
  public:
    static const std::vector<MeshRenderer*>& Meshes();
    static const std::vector<SeaRenderer*>& Seas();
    static const std::vector<CharacterRenderer*>& Characters();

    static void Add(MeshRenderer* m);
    static void Remove(MeshRenderer* m);
    static void Add(SeaRenderer* s);
    static void Remove(SeaRenderer* s);
    static void Add(CharacterRenderer* c);
    static void Remove(CharacterRenderer* c);
};

}  // namespace engine

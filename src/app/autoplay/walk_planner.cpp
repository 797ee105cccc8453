#include "app/autoplay/walk_planner.h"

#include <cmath>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <queue>
#include <unordered_map>
#include <vector>

#include "platform/camera/ray.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_object.h"

namespace talkisle::app {

namespace {

// The player's body: half its width; obstacles are looked for from above this height.
constexpr float kHalfWidth = 0.3f;
constexpr float kProbeHeight = 4.0f;
// The walk grid: cell size, and how far from the player a way is looked for (cells).
constexpr float kCell = 0.4f;
constexpr int kRange = 60;
// A search gives up after this many cells (the island is much smaller).
constexpr size_t kMaxExpanded = 20000;

struct Cell {
    int x = 0, z = 0;
    bool operator==(const Cell&) const = default;
};
struct CellHash {
    size_t operator()(const Cell& c) const {
        return std::hash<long long>()((long long)c.x << 32 ^ (unsigned)c.z);
    }
};

// Open ground: looking straight down there, and a body's half width around, the first solid
// thing is walkable ground.
bool OpenGround(glm::vec3 p, uint32_t groundMask, const engine::SceneObject& walker) {
    const glm::vec3 offsets[] = {{0, 0, 0},
                                 {kHalfWidth, 0, 0},
                                 {-kHalfWidth, 0, 0},
                                 {0, 0, kHalfWidth},
                                 {0, 0, -kHalfWidth}};
    for (const glm::vec3& o : offsets) {
        engine::Ray down(glm::vec3(p.x + o.x, p.y + kProbeHeight, p.z + o.z), glm::vec3(0, -1, 0));
        auto hit =
            engine::Physics::Raycast(down, 2.0f * kProbeHeight, engine::Physics::kAllLayers, false);
        // Look past the walker's own body.
        for (int i = 0; i < 4 && hit && hit.collider && &hit.collider->object() == &walker; ++i) {
            down.origin = hit.point - glm::vec3(0.0f, 0.01f, 0.0f);
            hit = engine::Physics::Raycast(down, 2.0f * kProbeHeight, engine::Physics::kAllLayers,
                                           false);
        }
        if (!hit || !hit.collider || !(groundMask & (1u << hit.collider->layer()))) return false;
    }
    return true;
}

class Grid {
  public:
    Grid(glm::vec3 origin, uint32_t groundMask, const engine::SceneObject& walker)
        : origin_(origin), groundMask_(groundMask), walker_(walker) {}

    glm::vec3 Centre(Cell c) const {
        return origin_ + glm::vec3(float(c.x) * kCell, 0.0f, float(c.z) * kCell);
    }
    Cell CellOf(glm::vec3 p) const {
        return {int(std::lround((p.x - origin_.x) / kCell)),
                int(std::lround((p.z - origin_.z) / kCell))};
    }
    bool Open(Cell c) {
        if (std::abs(c.x) > kRange || std::abs(c.z) > kRange) return false;
        auto [it, fresh] = open_.try_emplace(c, false);
        if (fresh) it->second = OpenGround(Centre(c), groundMask_, walker_);
        return it->second;
    }
    // Every cell on the straight line from a to b is open ground.
    bool Straight(glm::vec3 a, glm::vec3 b) {
        const float length = glm::length(glm::vec3(b.x - a.x, 0.0f, b.z - a.z));
        const int steps = std::max(1, int(std::ceil(length / (kCell * 0.5f))));
        for (int i = 1; i <= steps; ++i)
            if (!Open(CellOf(a + (b - a) * (float(i) / float(steps))))) return false;
        return true;
    }

  private:
    glm::vec3 origin_;
    uint32_t groundMask_;
    const engine::SceneObject& walker_;
    std::unordered_map<Cell, bool, CellHash> open_;
};

float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec3(b.x - a.x, 0.0f, b.z - a.z));
}

}  // namespace

std::optional<glm::vec3> NextWaypoint(glm::vec3 at, glm::vec3 goal, uint32_t groundMask,
                                      float reach, const engine::SceneObject& walker) {
    Grid grid(at, groundMask, walker);
    const float length = Flat(at, goal);
    if (length <= reach || grid.Straight(at, at + (goal - at) * ((length - reach) / length)))
        return goal;

    // A* over the grid, eight ways, no cutting of corners.
    struct Open {
        float f;
        Cell c;
        bool operator>(const Open& o) const { return f > o.f; }
    };
    std::priority_queue<Open, std::vector<Open>, std::greater<>> frontier;
    std::unordered_map<Cell, float, CellHash> cost;
    std::unordered_map<Cell, Cell, CellHash> cameFrom;
    // The walker stands where it stands, even where the grid's probes call it blocked.
    const Cell start{};
    cost[start] = 0.0f;
    frontier.push({Flat(at, goal), start});
    std::optional<Cell> reached;
    size_t expanded = 0;
    while (!frontier.empty() && expanded++ < kMaxExpanded) {
        const Cell c = frontier.top().c;
        frontier.pop();
        if (Flat(grid.Centre(c), goal) <= reach) {
            reached = c;
            break;
        }
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                if (!dx && !dz) continue;
                const Cell n{c.x + dx, c.z + dz};
                if (!grid.Open(n)) continue;
                if (dx && dz && (!grid.Open({c.x + dx, c.z}) || !grid.Open({c.x, c.z + dz})))
                    continue;
                const float g = cost[c] + ((dx && dz) ? 1.4142f : 1.0f) * kCell;
                auto it = cost.find(n);
                if (it != cost.end() && it->second <= g) continue;
                cost[n] = g;
                cameFrom[n] = c;
                frontier.push({g + Flat(grid.Centre(n), goal), n});
            }
    }
    if (!reached) return std::nullopt;

    std::vector<Cell> path;
    for (Cell c = *reached; !(c == start); c = cameFrom[c]) path.push_back(c);
    // path runs from the end back to the first step: the farthest point walkable straight.
    for (const Cell& c : path)
        if (grid.Straight(at, grid.Centre(c))) return grid.Centre(c);
    return path.empty() ? std::nullopt : std::optional<glm::vec3>(grid.Centre(path.back()));
}

}  // namespace talkisle::app

// Two flat faces drawn in the same plane flicker in stripes as the camera moves (the depth test
// cannot order them). No scene or template of the shipped content may hold such a pair: decals,
// discs and markers are lifted off what they lie on.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/render/MeshRenderer.h"
#include "tests/scenarios/ConsoleHarness.h"

namespace wg::test {
namespace {

// One flat face of a primitive, in world space: its outward normal along a world axis, the plane's
// offset along that axis, and its extent on the other two axes.
struct Face {
    std::string owner;
    const GameObject* switchedOff;  // nearest object switched off in the file, or null
    int axis;                       // 0 x, 1 y, 2 z
    float sign;                     // +1 or -1
    float offset;                   // world coordinate along the axis
    float lo[2], hi[2];
    bool disc;                    // a cylinder's cap: overlap is tested as circles
    std::array<Vec2, 4> corners;  // in the plane's two other axes, in order around the face
};

constexpr float kSamePlane = 0.002f;

// Objects switched off in the file are shown by code, one of a kind at a time (the weapon models
// of a pick-up); two under different switches never show together.
const GameObject* nearestSwitchedOff(const GameObject* o) {
    for (const Transform* t = &o->transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return &t->gameObject();
    return nullptr;
}

std::string pathOf(const GameObject* o) {
    std::string path = o->name();
    for (const Transform* p = o->transform().parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
    return path;
}

// The local faces of each kind: unit shapes centred on the origin.
void addFaces(const MeshRenderer& r, std::vector<Face>& out) {
    const MeshKind kind = r.meshKind();
    if (kind == MeshKind::Sphere) return;
    const Mat4& m = r.gameObject()->transform().localToWorld();
    std::vector<std::pair<Vec3, bool>> normals;  // local normal, is a disc
    if (kind == MeshKind::Box)
        for (int a = 0; a < 3; ++a)
            for (float s : {1.0f, -1.0f}) {
                Vec3 n(0);
                n[a] = s;
                normals.push_back({n, false});
            }
    if (kind == MeshKind::Cylinder)
        for (float s : {1.0f, -1.0f}) normals.push_back({Vec3(0, s, 0), true});
    if (kind == MeshKind::Plane) normals.push_back({Vec3(0, 0.0f, 0) + kVecUp, false});

    for (const auto& [n, disc] : normals) {
        // The face's four corners in world space.
        const int a = n.x != 0 ? 0 : n.y != 0 ? 1 : 2;
        const int u = (a + 1) % 3, v = (a + 2) % 3;
        const float half = kind == MeshKind::Plane ? 0 : 0.5f;
        std::vector<Vec3> corners;
        for (auto [su, sv] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
            Vec3 p(0);
            p[a] = n[a] * half;
            p[u] = su;
            p[v] = sv;
            corners.push_back(Vec3(m * Vec4(p, 1)));
        }
        const Vec3 worldNormal = glm::normalize(Vec3(glm::transpose(glm::inverse(m)) * Vec4(n, 0)));
        int axis = -1;
        for (int k = 0; k < 3; ++k)
            if (std::fabs(worldNormal[k]) > 0.9999f) axis = k;
        if (axis < 0) continue;  // a tilted face: not checked
        Face f{pathOf(r.gameObject()),
               nearestSwitchedOff(r.gameObject()),
               axis,
               worldNormal[axis] > 0 ? 1.0f : -1.0f,
               corners[0][axis],
               {},
               {},
               disc};
        const int fu = (axis + 1) % 3, fv = (axis + 2) % 3;
        f.lo[0] = f.hi[0] = corners[0][fu];
        f.lo[1] = f.hi[1] = corners[0][fv];
        for (std::size_t k = 0; k < 4; ++k) {
            const Vec3& c = corners[k];
            f.corners[k] = Vec2(c[fu], c[fv]);
            f.lo[0] = std::min(f.lo[0], c[fu]), f.hi[0] = std::max(f.hi[0], c[fu]);
            f.lo[1] = std::min(f.lo[1], c[fv]), f.hi[1] = std::max(f.hi[1], c[fv]);
        }
        out.push_back(f);
    }
}

bool overlap(const Face& a, const Face& b) {
    if (a.switchedOff && b.switchedOff && a.switchedOff != b.switchedOff) return false;
    if (a.axis != b.axis || a.sign != b.sign || std::fabs(a.offset - b.offset) > kSamePlane) return false;
    if (a.disc && b.disc) {
        const float ax = (a.lo[0] + a.hi[0]) / 2, ay = (a.lo[1] + a.hi[1]) / 2;
        const float bx = (b.lo[0] + b.hi[0]) / 2, by = (b.lo[1] + b.hi[1]) / 2;
        const float ra = (a.hi[0] - a.lo[0]) / 2, rb = (b.hi[0] - b.lo[0]) / 2;
        return std::hypot(ax - bx, ay - by) < ra + rb - 1e-3f;
    }
    // Two convex quads overlap unless some edge's normal separates them (turned faces included).
    for (const Face* f : {&a, &b})
        for (std::size_t k = 0; k < 4; ++k) {
            const Vec2 edge = f->corners[(k + 1) % 4] - f->corners[k];
            const Vec2 axis(-edge.y, edge.x);
            if (glm::length(axis) < 1e-6f) continue;
            float aMin = 1e30f, aMax = -1e30f, bMin = 1e30f, bMax = -1e30f;
            for (const Vec2& c : a.corners)
                aMin = std::min(aMin, glm::dot(c, axis)), aMax = std::max(aMax, glm::dot(c, axis));
            for (const Vec2& c : b.corners)
                bMin = std::min(bMin, glm::dot(c, axis)), bMax = std::max(bMax, glm::dot(c, axis));
            if (std::min(aMax, bMax) - std::max(aMin, bMin) <= 1e-3f * glm::length(axis)) return false;
        }
    return true;
}

std::vector<std::string> coplanarPairs(const Scene& scene) {
    std::vector<Face> faces;
    for (const GameObject* o : scene.objects())
        for (const MeshRenderer* r : o->getComponents<MeshRenderer>()) addFaces(*r, faces);
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < faces.size(); ++i)
        for (std::size_t j = i + 1; j < faces.size(); ++j)
            if (faces[i].owner != faces[j].owner && overlap(faces[i], faces[j]))
                pairs.push_back(faces[i].owner + " and " + faces[j].owner);
    return pairs;
}

TEST(CoplanarSurfaces, NoneInAnyShippedScene) {
    ConsoleHarness run;
    // Every scene a player can reach: the levels, the menus, the shop, the cinematics, the horde, the showcase.
    for (const std::string& name : run.content().sceneNames()) {
        if (!run.send({{"cmd", "load"}, {"scene", name}}).value("ok", false)) continue;  // validated elsewhere
        for (const std::string& pair : coplanarPairs(run.scene())) ADD_FAILURE() << name << ": " << pair;
    }
}

TEST(CoplanarSurfaces, NoneInAnyShippedTemplate) {
    ConsoleHarness run;
    std::vector<ContentError> errors;
    for (const std::string& name : run.content().templateNames()) {
        const auto tpl = run.content().loadTemplate(name, errors);
        if (!tpl) continue;
        Scene scene;
        scene.instantiate(tpl.get(), {0, 0, 0}, Quat(1, 0, 0, 0));
        for (const std::string& pair : coplanarPairs(scene)) ADD_FAILURE() << name << ": " << pair;
    }
}

}  // namespace
}  // namespace wg::test

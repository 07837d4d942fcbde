/*
 * Draws a frame with OpenGL: the scene seen by the main camera, then the UI over it. init creates
 * the shaders, buffers and textures, and must succeed before render draws. Each frame, render
 * stores the camera's state in members, collect sorts visible components into instance lists per
 * batch, uploadFrameInstances packs these into one buffer described by ranges, and the draw passes
 * replay them. A batch number is the mesh kind times four, plus 2 when transparent and 1 when
 * unlit. UI elements become vertices in a UiGeometry instead.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/BlockModel.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlApi.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Shadow.h"
#include "engine/render/Sky.h"
#include "engine/render/shader_sources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/TextLabel.h"

namespace wg {

namespace {

Vec4 toVec4(const Color& c) { return Vec4(c.r, c.g, c.b, c.a); }
Color mul(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// After the box's own indices, for each octant of view directions (bit 0: +x, bit 1: +y, bit 2: +z)
// the indices of the three faces whose outward normals point into it. The box's faces are groups of
// six indices, each group's third index being the corner that carries the face's normal.
void appendFacingIndices(MeshData& box) {
    const std::vector<std::uint32_t> faces = box.indices;
    for (int octant = 0; octant < 8; ++octant) {
        // The normals lie along the axes, so each dot product is 1 or -1 and 0.5 separates them.
        // Octant 5 (binary 101) points to +x, -y, +z and gets those three faces.
        const Vec3 toward(octant & 1 ? 1 : -1, octant & 2 ? 1 : -1, octant & 4 ? 1 : -1);
        for (std::size_t f = 0; f + 6 <= faces.size(); f += 6)
            if (glm::dot(box.normals[faces[f + 2]], toward) > 0.5f)
                box.indices.insert(box.indices.end(), faces.begin() + static_cast<long>(f),
                                   faces.begin() + static_cast<long>(f + 6));
    }
}

// The first enabled one in creation order, matched exactly as the components drawn are.
template <class T>
T* firstLive(const Scene& scene) {
    // The exact type match makes the static_cast valid and passes over classes derived from T.
    // Callers must expect null.
    for (Component* c : scene.drawnComponents())
        if (c->isExactly<T>() && c->isActiveAndEnabled() && c->gameObject()->activeInHierarchy())
            return static_cast<T*>(c);
    return nullptr;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // init can fail only before it creates the first of these objects, so while ready_ is false
    // there are none to delete.
    if (!ready_) return;
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteTextures(1, &fontTexture_);
    glDeleteTextures(1, &spriteTexture_);
}

// Needs a current OpenGL context. The first shader that fails to build ends it with ready_ still
// false, and render then returns without drawing.
bool Renderer::init(std::string& error) {
    const std::string flat = shaders::kFlatColour, blended = shaders::kBlendedColour;
    if (!meshShader_.build("mesh", (blended + shaders::kMeshVertex).c_str(), (blended + shaders::kMeshFragment).c_str(),
                           error))
        return false;
    if (!boxShader_.build("box", (flat + shaders::kMeshVertex).c_str(), (flat + shaders::kMeshFragment).c_str(), error))
        return false;
    if (!blobShader_.build("shadow", shaders::kBlobVertex, shaders::kBlobFragment, error)) return false;
    if (!skyShader_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!uiShader_.build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;

    glGenBuffers(1, &instanceVbo_);
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
        // Boxes are most of what is drawn: 8 corners each instead of 24, with a flat colour per face.
        const bool box = k == static_cast<int>(MeshKind::Box);
        MeshData data = box ? MeshBuilder::cornerBox() : MeshBuilder::build(static_cast<MeshKind>(k));
        // Counted before the per-octant copies are appended, so that drawing indexCount indices
        // gives the box once and not its faces several times over.
        const int ownIndices = static_cast<int>(data.indices.size());
        if (box) appendFacingIndices(data);
        std::vector<float> interleaved;
        for (std::size_t i = 0; i < data.positions.size(); ++i)
            for (const Vec3* v : {&data.positions[i], &data.normals[i]})
                interleaved.insert(interleaved.end(), {v->x, v->y, v->z});
        GpuMesh& m = meshes_[k];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = ownIndices;
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // Attributes 2 to 5 take the four columns of the instance's matrix and 6 its colour; a
        // divisor of 1 advances them per instance instead of per vertex. Their pointers are set by
        // bindInstanceAttributes before each draw, as the offset changes with the range.
        for (int a = 2; a <= 6; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    // The sky triangle has no vertex attributes, but a core profile context still needs a vertex
    // array bound to draw.
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, mode)));
    glBindVertexArray(0);

    const Font& font = Font::defaultFont();
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font.loaded())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Gets its filters here but no pixels: uploadTextures allocates and fills it when the atlas is
    // dirty.
    glGenTextures(1, &spriteTexture_);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ready_ = true;
    return true;
}

// Drops the instance if it misses the view frustum, otherwise files it under its batch. In a batch
// that culls back faces, batches_ and octants_ must grow together, since addFacingRanges takes
// octants[i] as the octant of list[i].
void Renderer::addInstance(int batch, const Mat4& model, const Vec4& color) {
    if (!frustum_.intersectsUnitMesh(model)) {
        building_.culled += 1;
        return;
    }
    // This close, the near plane can cut into the mesh or the camera can be inside it, and the
    // inner sides of its faces come into view. Such a box is drawn with both sides.
    const bool aroundCamera =
        glm::length(Vec3(model[3]) - cameraPosition_) < Frustum::unitMeshRadius(model) + nearClip_;
    const bool culled = cullsBackFaces(batch);
    // A negative determinant means the matrix mirrors the mesh, which reverses the winding of its
    // triangles, so culling would remove the faces that should be seen.
    const bool twoSided = culled && (aroundCamera || glm::determinant(glm::mat3(model)) < 0);
    (twoSided ? twoSided_ : batches_)[batch].push_back({model, color});
    if (culled && !twoSided) octants_[batch].push_back(static_cast<std::uint8_t>(facingOctant(model)));
}

// Face +x of the unit box is seen only from where x > 0.5 in the box's own frame, so the sign of the
// camera's position there picks each axis's face. The rows of the inverse are the cross products of
// the columns over the determinant, which is positive here (mirrored boxes are drawn two-sided).
int Renderer::facingOctant(const Mat4& model) const {
    const Vec3 a0(model[0]), a1(model[1]), a2(model[2]);
    // d runs from the box's centre to the camera. With unit axes and d = (3, -2, 5) the three
    // tests give 1, 0 and 4, so the octant is 5: the +x, -y and +z faces. Only signs matter, so
    // the division by the positive determinant is left out.
    const Vec3 d = cameraPosition_ - Vec3(model[3]);
    return (glm::dot(glm::cross(a1, a2), d) > 0 ? 1 : 0) | (glm::dot(glm::cross(a2, a0), d) > 0 ? 2 : 0) |
           (glm::dot(glm::cross(a0, a1), d) > 0 ? 4 : 0);
}

void Renderer::addFacingRanges(int batch, const std::vector<Instance>& list) {
    const std::vector<std::uint8_t>& octants = octants_[batch];
    // A counting sort by octant. After the two loops start[o] is where octant o begins and start[o
    // + 1] where it ends: octants {5, 0, 5} give start[0] = 0, start[1] to start[5] = 1 and
    // start[6] to start[8] = 3, hence a range of one instance for octant 0 and of two for octant
    // 5.
    std::size_t start[9] = {};
    for (std::uint8_t o : octants) ++start[o + 1];
    for (int o = 0; o < 8; ++o) start[o + 1] += start[o];
    const std::size_t base = drawList_.size();
    for (int o = 0; o < 8; ++o)
        if (start[o + 1] > start[o]) ranges_.push_back({batch, base + start[o], start[o + 1] - start[o], true, o});
    drawList_.resize(base + list.size());
    std::size_t next[8];
    std::copy(start, start + 8, next);
    // next holds the free slot of each octant. In the example the instances land at base + 1, base
    // + 0 and base + 2, so those of one octant keep their order.
    for (std::size_t i = 0; i < list.size(); ++i) drawList_[base + next[octants[i]]++] = list[i];
}

// Only the closed, opaque box: its hidden faces cost the software rasteriser as much as the seen
// ones. Transparent boxes show their far side, and planes are seen from both sides.
bool Renderer::cullsBackFaces(int batch) { return batch / 4 == static_cast<int>(MeshKind::Box) && (batch & 2) == 0; }

// Reads frustum_, cameraPosition_ and the camera's axes, so render sets them first. Types are
// matched exactly, which the static_casts depend on; a component of a derived class is passed
// over.
void Renderer::collect(Scene& scene, const Camera* camera) {
    for (auto& b : batches_) b.clear();
    for (auto& b : twoSided_) b.clear();
    for (auto& b : octants_) b.clear();
    shadows_.clear();
    worldText_.clear();
    worldTextOnTop_.clear();
    const Font& font = Font::defaultFont();
    for (Component* c : scene.drawnComponents()) {
        if (!c->isActiveAndEnabled()) continue;
        GameObject* o = c->gameObject();
        if (!o->activeInHierarchy()) continue;
        if (c->isExactly<MeshRenderer>()) {
            auto* r = static_cast<MeshRenderer*>(c);
            const Color col = r->finalColor();
            addInstance(batchIndex(r->meshKind(), r->unlit(), col.a < 0.999f), o->transform().localToWorld(),
                        toVec4(col));
        } else if (c->isExactly<BlockModel>()) {
            auto* bm = static_cast<BlockModel*>(c);
            const Model* model = bm->model.get();
            if (!model) continue;
            const Mat4& rootWorld = o->transform().localToWorld();
            const float distance = glm::length(Vec3(rootWorld[3]) - cameraPosition_);
            // Detail is reduced in two separate ways: the figure may switch to its far model,
            // which comes with its own pivots because the parts index into them, and beyond
            // lodDistance the parts marked detail are left out. A lodDistance of 0 turns the
            // second off.
            const bool farFigure = bm->showsFarModelAt(distance);
            const Model* shown = farFigure ? bm->farModel.get() : model;
            const auto& pivots = farFigure ? bm->farPivots() : bm->pivots();
            const bool far = bm->lodDistance > 0 && distance > bm->lodDistance;
            for (const Model::Part& part : shown->parts) {
                if (far && part.detail) continue;
                GameObject* pivot = part.pivot >= 0 && part.pivot < static_cast<int>(pivots.size())
                                        ? pivots[part.pivot].get()
                                        : nullptr;
                // Only a negative index hangs a part from the root. If the pivot is out of range,
                // null or inactive the part is not drawn, so switching off a pivot's object hides
                // its parts.
                if (part.pivot >= 0 && (!pivot || !pivot->activeInHierarchy())) continue;
                Mat4 m = pivot ? pivot->transform().localToWorld() : rootWorld;
                // Each step multiplies on the right, so a vertex is scaled first, then rotated
                // about the part's centre, then moved; size therefore does not stretch the offset.
                // With offset y 0.3 and size y 0.6 an unrotated box's top, at 0.5 in its own
                // frame, lands at 0.5 * 0.6 + 0.3 = 0.6 in the pivot's frame.
                m = glm::translate(m, part.offset);
                if (part.rotation != Vec3(0)) m *= glm::mat4_cast(quatFromEulerDegrees(part.rotation));
                m = glm::scale(m, part.size);
                const Color col = mul(part.color, bm->color);
                addInstance(batchIndex(part.mesh, false, col.a < 0.999f), m, toVec4(col));
            }
        } else if (c->isExactly<ParticleBurst>()) {
            auto* p = static_cast<ParticleBurst*>(c);
            const float life = std::max(p->lifetime, 1e-3f);
            for (const auto& particle : p->particles()) {
                // Shrinks linearly with age: size 0.12 and lifetime 0.6 leave 0.06 at age 0.3. The
                // batch chosen below is the opaque one, whatever the colour's alpha.
                const float s = p->size * (1 - particle.age / life);
                Mat4 m = glm::scale(glm::translate(Mat4(1), particle.position), Vec3(s));
                addInstance(batchIndex(MeshKind::Box, true, false), m, toVec4(p->color));
            }
        } else if (c->isExactly<Shadow>()) {
            auto* s = static_cast<Shadow*>(c);
            // The small lift keeps the blob from sharing its depth with ground at the object's
            // position, which would flicker. The object's rotation is not applied, so the blob
            // stays level.
            const Vec3 pos = o->transform().position() + Vec3(0, 0.02f, 0);
            const Vec3 scale = o->transform().lossyScale();
            Mat4 m =
                glm::scale(glm::translate(Mat4(1), pos), Vec3(s->radius * 2 * scale.x, 1, s->radius * 2 * scale.z));
            if (frustum_.intersectsUnitMesh(m))
                shadows_.push_back({m, Vec4(0, 0, 0, s->opacity)});
            else
                building_.culled += 1;
        } else if (c->isExactly<TextLabel>() && camera && !o->getComponent<RectTransform>()) {
            auto* t = static_cast<TextLabel*>(c);
            const Transform& tr = o->transform();
            const Vec3 right = t->faceCamera ? cameraRight_ : tr.right();
            const Vec3 up = t->faceCamera ? cameraUp_ : tr.up();
            const float scale = t->worldScale * tr.lossyScale().x;
            (t->alwaysOnTop ? worldTextOnTop_ : worldText_)
                .worldText(font, t->text, tr.position(), right, up, t->fontSize, scale, t->alignment, t->color);
        }
    }
}

// After the opaque meshes, on the far plane: the sky's shader, the dearest per pixel, runs only where
// nothing stands in front of it (in a level, the strip above the horizon) instead of on every pixel.
void Renderer::drawSky(const Sky* sky, const Mat4& viewProj) {
    if (!sky) return;
    glEnable(GL_DEPTH_TEST);
    // The depth buffer was cleared to the far plane's value, so the test must let equal depths
    // through or the sky would show nowhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    skyShader_.use();
    skyShader_.set("uInvViewProj", glm::inverse(viewProj));
    skyShader_.set("uTop", Vec3(sky->topColor.r, sky->topColor.g, sky->topColor.b));
    skyShader_.set("uHorizon", Vec3(sky->horizonColor.r, sky->horizonColor.g, sky->horizonColor.b));
    skyShader_.set("uGround", Vec3(sky->groundColor.r, sky->groundColor.g, sky->groundColor.b));
    skyShader_.set("uExposure", std::max(sky->exposure, 0.0f));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    building_.drawCalls += 1;
    building_.triangles += 1;
}

void Renderer::uploadInstances(const std::vector<Instance>& items) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const std::size_t bytes = items.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphaning lets the driver hand out fresh storage instead of waiting for the last frame.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), items.data());
}

// The vertex array to be drawn must already be bound, because it stores these pointers. Moving
// them is how a draw starts in the middle of the buffer: for a range whose first instance is 10,
// at 80 bytes each, the matrix columns start at 800, 816, 832 and 848 and the colour at 864.
void Renderer::bindInstanceAttributes(std::size_t byteOffset) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = sizeof(Instance);
    for (int col = 0; col < 4; ++col)
        glVertexAttribPointer(2 + col, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + col * sizeof(Vec4)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(byteOffset + sizeof(Mat4)));
}

// Lays out the frame as opaque ranges, then shadows, then transparent ranges, so one upload serves
// the instanced passes. Shadows get no Range; drawShadows finds them by shadowsFirst_ and the size
// of shadows_.
void Renderer::uploadFrameInstances() {
    std::vector<Instance>& all = drawList_;
    all.clear();
    ranges_.clear();
    auto addPass = [&](bool transparent) {
        for (int b = 0; b < kBatchCount; ++b) {
            if (((b & 2) != 0) != transparent) continue;
            for (const bool twoSided : {false, true}) {
                const std::vector<Instance>& list = (twoSided ? twoSided_ : batches_)[b];
                if (list.empty()) continue;
                // Sorting by octant halves the indices per box, 18 in place of 36, but can turn
                // one draw call into eight, so short lists are drawn whole.
                if (!twoSided && cullsBackFaces(b) && list.size() >= kSplitFacingInstances) {
                    addFacingRanges(b, list);
                    continue;
                }
                ranges_.push_back({b, all.size(), list.size(), cullsBackFaces(b) && !twoSided});
                all.insert(all.end(), list.begin(), list.end());
            }
        }
    };
    addPass(false);
    shadowsFirst_ = all.size();
    all.insert(all.end(), shadows_.begin(), shadows_.end());
    addPass(true);
    if (!all.empty()) uploadInstances(all);
}

void Renderer::drawMeshes(const DirectionalLight* light, const Mat4& viewProj, bool transparent) {
    const bool any = std::any_of(ranges_.begin(), ranges_.end(),
                                 [&](const Range& r) { return ((r.batch & 2) != 0) == transparent; });
    if (!any) return;

    const Vec3 dir = light ? glm::normalize(light->transform().forward()) : glm::normalize(Vec3(-0.3f, -1, 0.4f));
    const Color lc = light ? light->color : Color::white();
    const float li = light ? light->intensity : 0.8f;
    const Color amb = light ? light->ambientColor : Color{0.4f, 0.4f, 0.45f, 1};

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Transparent meshes are hidden by opaque ones in front of them but write no depth, so they do
    // not block what is drawn later behind them.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    for (const Shader* shader : {&meshShader_, &boxShader_}) {
        shader->use();
        shader->set("uViewProj", viewProj);
        shader->set("uLightDir", dir);
        shader->set("uLightColor", Vec3(lc.r, lc.g, lc.b) * li);
        shader->set("uAmbient", Vec3(amb.r, amb.g, amb.b));
    }
    const Shader* current = &boxShader_;
    for (const Range& r : ranges_) {
        if (((r.batch & 2) != 0) != transparent) continue;
        const GpuMesh& mesh = meshes_[r.batch / 4];
        const Shader* shader = r.batch / 4 == static_cast<int>(MeshKind::Box) ? &boxShader_ : &meshShader_;
        if (shader != current) shader->use();
        current = shader;
        glBindVertexArray(mesh.vao);
        bindInstanceAttributes(r.first * sizeof(Instance));
        shader->set("uUnlit", (r.batch & 1) ? 1.0f : 0.0f);
        if (r.cull) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // A mirroring view reverses the winding on screen, so the other direction has to count
            // as front.
            glFrontFace(viewMirrors_ ? GL_CW : GL_CCW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        const int indices = r.faces >= 0 ? kFacingIndices : mesh.indexCount;
        // The index buffer holds the box's own 36 indices followed by 18 for each octant; octant 2
        // thus starts at index 72, byte 288.
        const std::size_t firstIndex = r.faces >= 0 ? kBoxIndices + kFacingIndices * r.faces : 0;
        glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)),
                                static_cast<GLsizei>(r.count));
        building_.drawCalls += 1;
        building_.triangles += static_cast<long>(indices / 3) * static_cast<long>(r.count);
        building_.instances += static_cast<int>(r.count);
    }
    // The sky, shadow and UI passes rely on culling being off, as they do not set it themselves.
    glDisable(GL_CULL_FACE);
}

void Renderer::drawShadows(const Mat4& viewProj) {
    if (shadows_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    blobShader_.use();
    blobShader_.set("uViewProj", viewProj);
    const GpuMesh& plane = meshes_[static_cast<int>(MeshKind::Plane)];
    glBindVertexArray(plane.vao);
    bindInstanceAttributes(shadowsFirst_ * sizeof(Instance));
    glDrawElementsInstanced(GL_TRIANGLES, plane.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(shadows_.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    building_.drawCalls += 1;
    building_.triangles += static_cast<long>(shadows_.size()) * 2;
}

// Runs just before a draw, once the geometry has its texture coordinates, so atlas changes made up
// to then reach the texture.
void Renderer::uploadTextures() {
    if (!atlas_.dirty()) return;
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SpriteAtlas::kSize, SpriteAtlas::kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlas_.pixels().data());
    atlas_.markClean();
}

void Renderer::drawUiGeometry(UiGeometry& geometry, const Mat4& matrix) {
    if (geometry.vertices.empty()) return;
    uploadTextures();
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    const std::size_t bytes = geometry.vertices.size() * sizeof(UiVertex);
    if (bytes > uiCapacity_) uiCapacity_ = std::max(bytes, uiCapacity_ * 2);
    // World text, on-top text and the UI share this buffer within one frame, so each gets fresh
    // storage while earlier draws may still be reading theirs.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), geometry.vertices.data());
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending onto an opaque target leaves it opaque: 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    uiShader_.use();
    uiShader_.set("uMatrix", matrix);
    uiShader_.set("uFont", 0);
    uiShader_.set("uSprites", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    glActiveTexture(GL_TEXTURE0);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(geometry.vertices.size()));
    building_.drawCalls += 1;
    building_.triangles += geometry.triangleCount();
}

void Renderer::drawWorldText(const Mat4& viewProj) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    drawUiGeometry(worldText_, viewProj);
    glDisable(GL_DEPTH_TEST);
    drawUiGeometry(worldTextOnTop_, viewProj);
}

namespace {

// Gives the largest rectangle with the sprite's proportions that fits inside r, on the same
// centre. For a 200 by 100 rectangle and a square sprite, 2 is more than 1, so the width drops to
// 100.
UiRect fitAspect(const UiRect& r, const Sprite& s) {
    const Vec2 size = r.size();
    const float want = static_cast<float>(s.width) / static_cast<float>(std::max(s.height, 1));
    Vec2 fit = size;
    if (size.x / std::max(size.y, 1e-3f) > want)
        fit.x = size.y * want;
    else
        fit.y = size.x / want;
    const Vec2 c = r.center();
    return UiRect{c - fit * 0.5f, c + fit * 0.5f};
}

void addSliced(UiGeometry& ui, const Image& image, const UiRect& r, Vec4 uv, Color c, float canvasScale) {
    const Sprite& s = *image.sprite.asset;
    // du and dv are the texture coordinates covered by one sprite pixel. The border is needed in
    // two units: if 32 sprite pixels span 0.125, a border of 8 is 0.03125 in the texture, and 16
    // screen pixels at sliceScale 1 and canvasScale 2.
    const float du = (uv.z - uv.x) / static_cast<float>(std::max(s.width, 1));
    const float dv = (uv.w - uv.y) / static_cast<float>(std::max(s.height, 1));
    const Vec4 px(static_cast<float>(s.border[0]), static_cast<float>(s.border[1]), static_cast<float>(s.border[2]),
                  static_cast<float>(s.border[3]));
    ui.nineSlice(r, uv, Vec4(px.x * du, px.y * dv, px.z * du, px.w * dv), px * (image.sliceScale * canvasScale), c, 2);
}

void addImage(UiGeometry& ui, SpriteAtlas& atlas, const Image& image, UiRect r, float canvasScale) {
    const Color c = image.effectiveColor();
    if (c.a <= 0) {
        ++ui.skipped;
        return;
    }
    const bool textured = image.sprite.asset != nullptr;
    Vec4 uv = atlas.uv(image.sprite.asset);
    const float mode = textured ? 2.0f : 0.0f;
    if (image.type == ImageType::Sliced && textured && image.sprite.asset->sliced())
        return addSliced(ui, image, r, uv, c, canvasScale);
    if (textured && image.preserveAspect) r = fitAspect(r, *image.sprite.asset);
    if (image.type != ImageType::Filled) return ui.quad(r, uv, c, mode);
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            // Rectangle and texture coordinates are cut by the same fraction, so the image is
            // cropped and not squeezed: at fill 0.25, x from 100 to 300 becomes 100 to 150.
            r.max.x = r.min.x + r.size().x * fill;
            uv.z = uv.x + (uv.z - uv.x) * fill;
            if (fill > 0) ui.quad(r, uv, c, mode);
            break;
        case FillMethod::Vertical:
            // y grows downward, so keeping max.y fills from the bottom up: at fill 0.3, y from 0
            // to 100 becomes 70 to 100.
            r.min.y = r.max.y - r.size().y * fill;
            uv.y = uv.w - (uv.w - uv.y) * fill;
            if (fill > 0) ui.quad(r, uv, c, mode);
            break;
        case FillMethod::Radial360:
            ui.radial(r, uv, c, mode, fill, image.fillClockwise);
            break;
    }
}

}  // namespace

// Must agree with the rectangle addImage draws into, since buildUi uses it as a cover: if it were
// larger, elements showing beside the image would be left out.
UiRect Renderer::imageRect(const Image& image, const UiRect& r) {
    const bool textured = image.sprite.asset != nullptr;
    const bool sliced = image.type == ImageType::Sliced && textured && image.sprite.asset->sliced();
    return textured && image.preserveAspect && !sliced ? fitAspect(r, *image.sprite.asset) : r;
}

// Whether the image paints every pixel of `imageRect` over whatever is under it.
bool Renderer::paintsOver(const Image& image) {
    // Filled images are ruled out even when full. An image without a sprite is a solid quad, so
    // there the colour's alpha alone decides.
    if (image.effectiveColor().a < 1 || image.type == ImageType::Filled) return false;
    return !image.sprite.asset || atlas_.opaque(image.sprite.asset);
}

void Renderer::buildUi(Scene& scene, int width, int height) {
    const Font& font = Font::defaultFont();
    // What is drawn, in order; then, from the last back, which opaque rectangles lie over each
    // element, so that one under an opaque panel (or off the screen, or transparent) costs nothing.
    struct Item {
        Component* component;
        UiRect rect;
        float scale;
        std::size_t coversAfter;  // how many of `covers` (collected from the last element back) lie over it
    };
    std::vector<Item> items;
    for (RectTransform* rt : Canvas::drawOrder(scene)) {
        GameObject* o = rt->gameObject();
        Canvas* canvas = rt->canvas();
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        const UiRect r = rt->screenRect();
        for (Component* c : o->components())
            if (c->isActiveAndEnabled()) items.push_back({c, r, scale, 0});
    }
    std::vector<UiRect>& covers = ui_.culling.covers;
    covers.clear();
    for (std::size_t i = items.size(); i-- > 0;) {
        Item& item = items[i];
        // Recorded before the image's own rectangle is added, so it does not cover itself. As
        // covers grows from the last element back, its first coversAfter entries are the ones
        // drawn later: for A, B and C, all images that paint over, the counts are 2, 1 and 0.
        item.coversAfter = covers.size();
        if (auto* image = dynamic_cast<Image*>(item.component); image && paintsOver(*image))
            covers.push_back(imageRect(*image, item.rect));
    }
    ui_.culling.screen = UiRect{Vec2(0), Vec2(static_cast<float>(width), static_cast<float>(height))};
    for (const Item& item : items) {
        ui_.culling.coverCount = item.coversAfter;
        if (auto* image = dynamic_cast<Image*>(item.component)) {
            addImage(ui_, atlas_, *image, item.rect, item.scale);
        } else if (auto* bar = dynamic_cast<Scrollbar*>(item.component)) {
            Color hc = bar->handleColor;
            if (!bar->interactable) hc.a *= 0.5f;
            if (hc.a > 0) ui_.quad(bar->handleScreenRect(), atlas_.uv(nullptr), hc, 0);
        } else if (auto* text = dynamic_cast<Text*>(item.component)) {
            const Color tc = text->effectiveColor();
            if (tc.a > 0)
                ui_.text(font, text->text, item.rect, text->fontSize * item.scale, text->alignment, text->wrap, tc);
            else
                ++ui_.skipped;
        }
    }
    ui_.culling.coverCount = 0;  // the overlay is drawn over everything
}

void Renderer::buildOverlay(int width, int height) {
    const Font& font = Font::defaultFont();
    const Vec4 white = atlas_.uv(nullptr);
    for (const GuiLabel& l : Gui::take())
        ui_.text(font, l.text, l.rect, l.fontSize, TextAnchor::UpperLeft, true, l.color);
    if (!overlayVisible) return;
    char line[160];
    // These are the figures of the last finished frame; building_ is still being filled while this
    // text is made.
    std::snprintf(line, sizeof line, "draw calls %d   triangles %ld   instances %d   cpu %.2f ms   %dx%d",
                  stats_.drawCalls, stats_.triangles, stats_.instances, static_cast<double>(stats_.cpuMilliseconds),
                  width, height);
    const UiRect box{Vec2(8, 8), Vec2(std::min(900.0f, static_cast<float>(width) - 8), 40)};
    ui_.quad(box, white, Color{0, 0, 0, 0.6f}, 0);
    ui_.text(font, line, UiRect{box.min + Vec2(10, 4), box.max}, 22, TextAnchor::MiddleLeft, false,
             Color{0.6f, 1, 0.6f, 1});
}

void Renderer::render(Scene& scene, int width, int height) {
    const auto t0 = std::chrono::steady_clock::now();
    // Counts gather in building_ and reach stats_ only at the end, so the early return below
    // leaves the last full frame's figures in place.
    building_ = FrameStats{};
    if (!ready_ || width <= 0 || height <= 0) return;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor test and the write masks, so they are reset first; otherwise old
    // colour or depth could survive the clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);

    Camera* camera = Camera::main(scene);
    const Color bg = camera ? camera->backgroundColor : Color{0.1f, 0.1f, 0.12f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        const Mat4 viewProj = camera->viewProjection(width, height);
        cameraRight_ = camera->transform().right();
        cameraUp_ = camera->transform().up();
        cameraPosition_ = camera->transform().position();
        nearClip_ = camera->nearClipPlane;
        frustum_ = Frustum::fromViewProjection(viewProj);
        viewMirrors_ = glm::determinant(glm::mat3(camera->viewMatrix())) < 0;
        collect(scene, camera);
        uploadFrameInstances();
        const DirectionalLight* light = firstLive<DirectionalLight>(scene);
        // The order matters: opaque meshes fill the depth buffer, the sky takes the pixels they
        // left, and shadows, transparent meshes and text then blend over the result.
        drawMeshes(light, viewProj, false);
        drawSky(firstLive<Sky>(scene), viewProj);
        drawShadows(viewProj);
        drawMeshes(light, viewProj, true);
        drawWorldText(viewProj);
    }

    scene.runGui();
    ui_.clear();
    ui_.skipped = 0;
    buildUi(scene, width, height);
    buildOverlay(width, height);
    building_.uiCulled = ui_.skipped;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Maps pixels with the origin at the top left and y downward, matching the UI's rectangles.
    drawUiGeometry(ui_, glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f));

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // Covers the time spent here building and issuing commands; the GPU may finish drawing them
    // later.
    building_.cpuMilliseconds = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
    stats_ = building_;
}

}  // namespace wg

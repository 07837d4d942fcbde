// Renderer: draws a scene with GL 3.3 core (GLES 3.0 compatible) into the current framebuffer:
// instanced meshes and blocky models (one draw call per mesh shape and material kind), particles,
// the sky where none of them stands, blob shadows, see-through meshes, world text, then every canvas
// and the overlay labels in one UI draw.
// Needs a current GL context for its whole life; every pass sets the GL state it relies on.
// Draws the engine's own component types (MeshRenderer, BlockModel, ParticleBurst, Shadow, TextLabel
// in the world, matched exactly, not their subclasses; any Image, Text or Scrollbar under a canvas).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshKind.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/UiGeometry.h"

namespace wg {

class Camera;
class DirectionalLight;
class Image;
class Scene;
class Sky;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles shaders and uploads meshes and the font; false with a reason on failure.
    bool init(std::string& error);
    // Draws one frame at the given framebuffer size; runs the scene's onGui for overlay labels.
    void render(Scene& scene, int width, int height);

    const FrameStats& stats() const { return stats_; }
    bool overlayVisible = false;  // F3: draw calls, triangles, frame time
    void toggleOverlay() { overlayVisible = !overlayVisible; }

    struct Instance {
        Mat4 model;
        Vec4 color;
    };

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    // Batches by (mesh shape, unlit, transparent): the whole key space is small and fixed.
    static constexpr int kBatchCount = static_cast<int>(MeshKind::Count) * 4;
    static int batchIndex(MeshKind kind, bool unlit, bool transparent) {
        return static_cast<int>(kind) * 4 + (unlit ? 1 : 0) + (transparent ? 2 : 0);
    }

    void collect(Scene& scene, const Camera* camera);
    // Queues one instance unless the camera cannot see it.
    void addInstance(int batch, const Mat4& model, const Vec4& color);
    static bool cullsBackFaces(int batch);
    // Which three faces of a unit box the camera can see (bit 0: +x, bit 1: +y, bit 2: +z).
    int facingOctant(const Mat4& model) const;
    // A face-culled batch's instances sorted by the faces they turn to the camera, one range each.
    void addFacingRanges(int batch, const std::vector<Instance>& list);
    void drawSky(const Sky* sky, const Mat4& viewProj);
    // The frame's meshes, shadows and see-through meshes in one buffer, uploaded once.
    void uploadFrameInstances();
    void drawMeshes(const DirectionalLight* light, const Mat4& viewProj, bool transparent);
    void drawShadows(const Mat4& viewProj);
    void drawWorldText(const Mat4& viewProj);
    void buildUi(Scene& scene, int width, int height);
    static UiRect imageRect(const Image& image, const UiRect& r);
    bool paintsOver(const Image& image);
    void buildOverlay(int width, int height);
    void drawUiGeometry(UiGeometry& geometry, const Mat4& matrix);
    void uploadInstances(const std::vector<Instance>& items);
    void bindInstanceAttributes(std::size_t byteOffset);
    void uploadTextures();

    Shader meshShader_, boxShader_, blobShader_, skyShader_, uiShader_;
    GpuMesh meshes_[static_cast<int>(MeshKind::Count)];
    unsigned instanceVbo_ = 0, emptyVao_ = 0, uiVao_ = 0, uiVbo_ = 0;
    unsigned fontTexture_ = 0, spriteTexture_ = 0;
    std::size_t instanceCapacity_ = 0, uiCapacity_ = 0;

    std::vector<Instance> batches_[kBatchCount];
    struct Range {
        int batch;
        std::size_t first, count;
        bool cull;       // its hidden faces are skipped
        int faces = -1;  // a box drawn with only the faces turned to this octant; -1: every face
    };
    // A box shows at most three faces; drawing only those spares the rasteriser the three it would
    // cull. Each octant costs a draw call, so only batches this large are split.
    static constexpr std::size_t kSplitFacingInstances = 64;
    static constexpr int kBoxIndices = 36, kFacingIndices = 18;
    std::vector<std::uint8_t> octants_[kBatchCount];  // beside batches_ for face-culled batches
    std::vector<Instance> drawList_;  // the frame's batches back to back, kept to spare a reallocation a frame
    std::vector<Range> ranges_;
    std::size_t shadowsFirst_ = 0;  // where the shadows start in drawList_
    // The instances of face-culled batches that must show both sides of their faces, drawn apart so
    // that one does not cost the whole batch its culling: an instance with a mirroring scale turns its
    // faces inside out, and one round the camera is seen from inside.
    std::vector<Instance> twoSided_[kBatchCount];
    Frustum frustum_;
    bool viewMirrors_ = false;  // a left-handed world seen through GL turns front faces clockwise
    std::vector<Instance> shadows_;
    UiGeometry worldText_, worldTextOnTop_, ui_;

    Vec3 cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0}, cameraPosition_{0};
    float nearClip_ = 0;
    SpriteAtlas atlas_;
    FrameStats stats_, building_;
    bool ready_ = false;
};

}  // namespace wg

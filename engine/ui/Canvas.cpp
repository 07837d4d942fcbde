#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace wg {

WG_REGISTER(Canvas) {
    type.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortOrder", &Canvas::sortOrder)
        .drawn();
}

float Canvas::scaleFactor(int screenWidth, int screenHeight) const {
    const float rw = referenceResolution.x > 0 ? referenceResolution.x : 1920.0f;
    const float rh = referenceResolution.y > 0 ? referenceResolution.y : 1080.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending in log space keeps the scale halfway between the two fits for any aspect.
    const float fitWidth = static_cast<float>(screenWidth) / rw;
    const float logW = std::log2(fitWidth);
    const float logH = std::log2(static_cast<float>(screenHeight) / rh);
    // On a screen narrower than the reference (a 4:3 tablet) the blend would leave fewer units across
    // than the layout was made for, and panels anchored to either side would run into each other.
    return std::min(std::exp2(logW + (logH - logW) * match), fitWidth);
}

float Canvas::scaleFactor() const { return scaleFactor(Screen::width(), Screen::height()); }

UiRect Canvas::area() const {
    const float s = scaleFactor();
    return UiRect{Vec2(0), Vec2(Screen::width(), Screen::height()) / s};
}

Vec2 Canvas::canvasToScreen(Vec2 p) const {
    const float s = scaleFactor();
    return Vec2(p.x * s, static_cast<float>(Screen::height()) - p.y * s);
}

Vec2 Canvas::screenToCanvas(Vec2 p) const {
    const float s = scaleFactor();
    return Vec2(p.x / s, (static_cast<float>(Screen::height()) - p.y) / s);
}

UiRect Canvas::canvasToScreen(const UiRect& r) const {
    const Vec2 a = canvasToScreen(r.min), b = canvasToScreen(r.max);
    return UiRect{glm::min(a, b), glm::max(a, b)};
}

namespace {

void collect(GameObject* object, std::vector<RectTransform*>& out) {
    if (!object->activeInHierarchy()) return;
    if (auto* rt = object->getComponent<RectTransform>()) out.push_back(rt);
    for (GameObject* child : object->transform().children()) collect(child, out);
}

}  // namespace

std::vector<RectTransform*> Canvas::drawOrder(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (Component* listed : scene.drawnComponents()) {
        if (!listed->isExactly<Canvas>()) continue;
        GameObject* o = listed->gameObject();
        if (!o->activeInHierarchy()) continue;
        // An object's first canvas is the one that counts.
        Canvas* c = o->getComponent<Canvas>();
        if (c != listed) continue;
        // A canvas nested in another canvas is drawn as part of its parent's tree.
        if (c->enabled()) {
            Transform* p = o->transform().parent();
            if (!p || !p->gameObject().getComponentInParent<Canvas>()) canvases.push_back(c);
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<RectTransform*> out;
    for (Canvas* c : canvases) collect(c->gameObject(), out);
    return out;
}

}  // namespace wg

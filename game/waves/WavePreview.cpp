/*
 * Shows the coming wave's enemies in a row of slots while the start button can be pressed. Each
 * frame update() asks offered(), and only when a new offer begins or the wave number changes does
 * it fetch a forecast and refill the slots. shownWave_ remembers which wave the slots hold, and
 * hasKinds_ whether there was anything to show. Portraits are read from the enemy templates' data,
 * so no enemy has to be created.
 */
#include "game/waves/WavePreview.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyHp.h"
#include "game/waves/EnemySpawnSystem.h"
#include "game/waves/WaveForecast.h"

namespace {

constexpr float kSlotGap = 12;

wg::GameObject* childNamed(wg::GameObject& parent, std::string_view name) {
    for (wg::GameObject* c : parent.transform().children())
        if (c->name() == name) return c;
    return nullptr;
}

// Looks for iconEnemy on the root's own EnemyHp first, then follows nested templates inwards;
// child objects are not searched.
std::shared_ptr<wg::Sprite> iconIn(const wg::ObjectDesc& desc) {
    for (const wg::ComponentDesc& c : desc.components) {
        if (c.type != &wg::TypeRegistry::of<EnemyHp>()) continue;
        for (const auto& [field, value] : c.fields) {
            if (field->name != "iconEnemy") continue;
            const auto* asset = value.as<wg::AssetRefValue>();
            if (asset) return std::dynamic_pointer_cast<wg::Sprite>(asset->asset);
        }
    }
    // What this node sets wins over the template it is an instance of.
    if (desc.nested)
        if (auto icon = iconIn(desc.nested->root)) return icon;
    return nullptr;
}

}  // namespace

std::shared_ptr<wg::Sprite> WavePreview::portraitOf(const wg::Template* kind) {
    return kind ? iconIn(kind->root) : nullptr;
}

// A button reference that is not set does not block the offer, but a missing director does.
bool WavePreview::offered() const {
    if (!ess || ess->currentWaveCounter >= EnemySpawnSystem::kWaveCount) return false;
    const bool buttonShown = !ess->startWaveBtnGo || ess->startWaveBtnGo->activeInHierarchy();
    const bool buttonReady = !ess->startWaveBtn || ess->startWaveBtn->interactable;
    return buttonShown && buttonReady;
}

void WavePreview::update() {
    bool visible = offered();
    if (!visible) {
        // Forgetting the wave forces a fresh forecast at the next offer, when the doors'
        // alternation may stand elsewhere.
        shownWave_ = -1;
    } else if (shownWave_ != ess->currentWaveCounter) {
        shownWave_ = ess->currentWaveCounter;
        const std::vector<WaveForecastEntry> entries = WaveForecast::of(*ess, shownWave_);
        hasKinds_ = !entries.empty();
        show(entries);
    }
    // A wave with nothing to forecast (the horde sends its own) shows no empty strip.
    visible = visible && hasKinds_;
    if (strip && strip->activeSelf() != visible) strip->setActive(visible);
}

// Kinds beyond the number of slots are left out. Three used slots 100 wide sit at x -112, 0 and
// 112.
void WavePreview::show(const std::vector<WaveForecastEntry>& entries) {
    const std::size_t shown = std::min(entries.size(), slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        wg::GameObject* slot = slots[i].get();
        if (!slot) continue;
        const bool used = i < shown;
        slot->setActive(used);
        // Past this point shown is at least 1, so the unsigned shown - 1 used for centring cannot
        // wrap.
        if (!used) continue;
        // The used slots stay centred in the strip, however many kinds the wave has.
        if (auto* rect = slot->getComponent<wg::RectTransform>())
            rect->anchoredPosition.x =
                (static_cast<float>(i) - static_cast<float>(shown - 1) / 2) * (rect->sizeDelta.x + kSlotGap);
        const WaveForecastEntry& e = entries[i];
        if (wg::GameObject* icon = childNamed(*slot, "Icon"))
            if (auto* image = icon->getComponent<wg::Image>()) image->sprite.asset = portraitOf(e.kind.get());
        if (wg::GameObject* count = childNamed(*slot, "Count"))
            if (auto* text = count->getComponent<wg::Text>()) text->text = "\u00d7" + std::to_string(e.count);
        // Set both ways, because a slot that held a boss may be reused for an ordinary kind.
        if (wg::GameObject* boss = childNamed(*slot, "Boss")) boss->setActive(e.boss);
    }
}

WG_REGISTER(WavePreview) {
    type.field("ess", &WavePreview::ess).field("strip", &WavePreview::strip).field("slots", &WavePreview::slots);
}

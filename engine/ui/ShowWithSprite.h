// ShowWithSprite: keeps an object shown only while an Image shows a real picture — not nothing,
// not the "empty" sprite. A slot's discard cross, say, appears only on a filled slot, whatever
// code fills and empties it.
#pragma once

#include "engine/core/Asset.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace wg {

class Image;

class ShowWithSprite : public Component {
public:
    Ref<Image> image;              // watched
    AssetRef<Sprite> emptySprite;  // counts as showing nothing
    Ref<GameObject> target;        // shown or hidden; must not be this object or hold it

    void lateUpdate() override;
    void start() override { lateUpdate(); }
};

}  // namespace wg

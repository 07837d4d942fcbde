// ShopHello: the shopkeeper's greeting, in the game language, when the shop opens.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/scene/Component.h"

class ShopHello : public wg::Component {
public:
    wg::AssetRef<wg::AudioClip> aclipEng;
    wg::AssetRef<wg::AudioClip> aclipRus;
    wg::Ref<wg::AudioSource> aSource;

    void start() override;
};

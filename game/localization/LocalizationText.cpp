#include "game/localization/LocalizationText.h"

#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizedString.h"

void LocalizationText::start() {
    // Only the plain label: a TextLabel is a Text too, but belongs to LocalizationTMPtext.
    for (wg::Component* c : gameObject()->components()) {
        if (typeid(*c) != typeid(wg::Text)) continue;
        auto* label = static_cast<wg::Text*>(c);
        label->text = localized(rusVers, engVers, label->text);
        return;
    }
}

WG_REGISTER(LocalizationText) {
    type.field("rusVers", &LocalizationText::rusVers).field("engVers", &LocalizationText::engVers);
}

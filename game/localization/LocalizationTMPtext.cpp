/*
 * Writes rusVers or engVers into the TextLabel on its own object once, at start; a later language
 * change does not rewrite it.
 */
#include "game/localization/LocalizationTMPtext.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "game/localization/LocalizedString.h"

void LocalizationTMPtext::start() {
    if (auto* label = getComponent<wg::TextLabel>()) label->text = localized(rusVers, engVers, label->text);
}

WG_REGISTER(LocalizationTMPtext) {
    type.field("rusVers", &LocalizationTMPtext::rusVers).field("engVers", &LocalizationTMPtext::engVers);
}

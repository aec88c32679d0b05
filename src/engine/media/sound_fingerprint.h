// sound_fingerprint.h — what tells one sound description from another, for
// the media cache's clip keys (a rendered clip is found again by it).
#pragma once

#include <string>

#include "engine/media/synth.h"

namespace df {

// Every field of the description, hashed: equal for equal descriptions.
std::string SoundFingerprint(const SoundDesc& desc);

}  // namespace df

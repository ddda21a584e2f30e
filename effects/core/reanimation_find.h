#pragma once

#include <cstdint>

struct Reanimation;

// The first animation the attachment lists that is in its pool and not dead; null for a stale id
// or when there is none.
Reanimation* FirstLiveAttachedReanimation(uint32_t attachmentId);

// The animation itself when it is of the type, else the first found under its tracks in track
// order, through the first live animation attached to each track; null when there is none.
Reanimation* FindReanimOfType(Reanimation& reanim, int32_t type);

#pragma once

#include <cstdint>

struct Reanimation;
struct ReanimDefinition;

// The first track named "_ground" (ignoring case), as TrackIndexByName finds it; -1 without one,
// where nothing is logged. Every walking zombie asks for it twice an update: for a definition of the
// table it is found once, when the definition is loaded.
int32_t GroundTrack(const Reanimation& reanim);

// The answer kept for a loaded definition of the table; kGroundTrackUnknown for any other (one a
// caller made itself), whose tracks are then searched by name.
constexpr int32_t kGroundTrackUnknown = -2;
int32_t GroundTrackOf(const ReanimDefinition* definition);

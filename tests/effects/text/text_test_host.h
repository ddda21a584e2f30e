#pragma once

#include "effects/core/effects_host.h"
#include "framework/files/property_maps.h"

namespace TextTest
{

// Installs itself as the effects host with string properties of its own for its lifetime, so that
// each test starts from an empty text table.
class StringHost : public EffectsHost
{
public:
    StringHost() { SetEffectsHost(this); }
    ~StringHost() override { SetEffectsHost(nullptr); }
    StringHost(const StringHost&) = delete;
    StringHost& operator=(const StringHost&) = delete;

    Tavo::PropertyMaps& GetStringProperties() override { return mStrings; }

    Tavo::PropertyMaps mStrings;
};

} // namespace TextTest

#pragma once

#include "framework/resources/resource_manager.h"

// The game's resource manager: the framework's, under the game's own type.
class KermResourceManager : public Tavo::ResourceManager
{
public:
    using Tavo::ResourceManager::ResourceManager;
};

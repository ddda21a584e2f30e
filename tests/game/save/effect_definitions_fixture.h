#pragma once

// Boards whose effects can be saved and loaded: a resource folder holding every animation (one of
// five tracks, the rest empty) and a particle definition of two emitters, read through the program's
// own definition readers. A saved game refuses a live effect without a definition, so the saved-game
// tests need them.

#include <gtest/gtest.h>

#include "effects/core/effect_system.h"
#include "effects/definitions/particle_definitions.h"
#include "effects/definitions/reanim_definitions.h"
#include "tests/support/board_fixture.h"
#include "tests/support/effect_fixtures.h"
#include "tests/support/scoped_state.h"
#include "tests/support/temp_folder.h"

namespace TestSupport
{

class EffectDefinitionsFixture : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        InitReanimDefinitions();
        ASSERT_TRUE(WriteEffectDefinitionFiles(resources.Path()));
        ASSERT_TRUE(LoadTwoEmitterDefinition());
    }

    void TearDown() override
    {
        BoardFixture::TearDown();
        // The effects go before the definitions their records point into.
        if (app.mEffectSystem)
            app.mEffectSystem->FreeAll();
        FreeParticleDefinition(g_particleDefinitions[kTwoEmitterParticle]);
        FreeReanimDefinitions();
    }

    EffectSystem& Effects() { return *app.mEffectSystem; }

    TempFolder resources;
    ScopedResourceFolder resourceFolder{resources.Path() + "/"};
    ScopedPakInterface pak;
};

} // namespace TestSupport

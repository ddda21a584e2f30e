#pragma once

#include <cstdint>

class Board;
class EffectSystem;

// The saved game's effect sections (8 to 13) keep the application's effect system: the pool
// headers of the emitters and particles, then the particle systems (each with its emitters and
// their particles inside its record), the reanimations with their track states, the trails and
// the attachments, each pool with its slot ids and serial so that every id a saved record holds
// names the same effect after a load. The section routines are declared with the others in
// saved_game_format.h; this is what the loaders need around them.
//
// Effect sections load into empty pools only: the application's effect system outlives boards,
// and a load must neither run over effects in use nor leave its own behind when it is rejected.

// The effect system of the board's application; null without one.
EffectSystem* SavedGameEffects(const Board& board);

// A slot machine level's board makes its machine as it is built, but effects load only into empty
// pools: without this the level could never be resumed, in either format. The saved game brings
// the machine it had. Only on a board fresh from its construction, where the machine is the one
// animation; anything else is left alone.
void DropMachineMadeWithTheBoard(Board& board);

// The effect pools as a load found them, taken before its first section.
struct EffectPoolsBeforeLoad
{
    // Every effect pool and both list-node pools held nothing: effect sections may load.
    bool mEmpty = false;
    // The next serial of each pool (particle systems, emitters, particles, reanimations, trails,
    // attachments): a rejected load goes on from them, so no id handed out before matches an effect
    // made after.
    uint32_t mSerials[6] = {};
};
EffectPoolsBeforeLoad NoteEffectPoolsBeforeLoad(EffectSystem& effects);
EffectPoolsBeforeLoad NoteEffectPoolsBeforeLoad(const Board& board);

// Empties every effect pool raw (without running the release code that would follow loaded ids)
// and sets its serial back to the one noted before the load.
void EmptyEffectPoolsRaw(EffectSystem& effects, const EffectPoolsBeforeLoad& before);

// After a rejected load that found the effect pools empty: returns each track-state array and list
// node the load took to its block pool, then empties every effect pool raw and sets its serial back
// (EmptyEffectPoolsRaw). Nothing when the pools were not empty, since then no effect section ran.
void DiscardLoadedEffects(const Board& board, const EffectPoolsBeforeLoad& before);

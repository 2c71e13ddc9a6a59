// RunGeneration: one whole generation run, from the wait cursor to the
// closing message, as a press of the main dialog's button starts it.

#ifndef OSTRELLE_UI_GENERATION_RUN_H_
#define OSTRELLE_UI_GENERATION_RUN_H_

#include <cstdint>

namespace ostrelle {

// How many names a run writes: set once by each run from its count prompt,
// never reset, 0 at start. Program-wide, so a run that a nested run
// interrupted writes as many names as the nested run's prompt gave.
extern int16_t NameCount;

// Loads both name lists from the current directory, asks for the count and
// for a file until one is chosen, writes the names and reports the outcome.
// Returns when the run is over; the prompts' message loops keep serving the
// thread's other windows meanwhile, so further runs may nest inside.
void RunGeneration();

}  // namespace ostrelle

#endif  // OSTRELLE_UI_GENERATION_RUN_H_

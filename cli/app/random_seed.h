// The seed of a run without --seed.

#ifndef OSTRELLE_CLI_APP_RANDOM_SEED_H_
#define OSTRELLE_CLI_APP_RANDOM_SEED_H_



namespace ostrelle {

// The seed of a run without --seed. It comes from the system's randomness,
// so that runs started together differ (the time of day changes only every
// few milliseconds at single precision). Only a seed whose text reads back
// as itself is taken, so that --show-seed can always replay the run.
float RandomSeed();

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_RANDOM_SEED_H_

// The background tune of the music screens, "snd_noteSound": played once,
// not looping, whatever the sound and music switches say.
#pragma once

namespace tt::game {

class App;

// Sets backgroundMusic and plays the tune at priority 0.
void startBackgroundMusic(App& app);
// Clears backgroundMusic and stops every voice of the tune.
void stopBackgroundMusic(App& app);
// The tune's length in seconds; 0 when it is not registered.
double backgroundMusicSeconds(const App& app);

}  // namespace tt::game

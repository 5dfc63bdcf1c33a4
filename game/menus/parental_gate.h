// The arithmetic gate in front of the grown-ups' screens.
#pragma once

namespace tt {
class Entity;
}

namespace tt::game {

class App;

// Opens the gate over the current screen for `caller`; a correct answer
// runs custom handler `handler` of the caller, a wrong one or closing the
// gate leaves everything as it was.
void open_parental_gate(App& app, Entity& caller, int handler);

}  // namespace tt::game

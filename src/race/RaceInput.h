#pragma once

// What the player does to the boat during one step of the race: the actions held, and sailing
// ahead toggled on without a key held. Keys and pads are turned into this value by the game; a
// pilot may make it itself. The step reads nothing else from the player.

struct RaceInput {
  bool accelerate = false;
  bool brake = false;
  bool turnLeft = false;
  bool turnRight = false;
  // Sailing ahead, toggled on: the boat accelerates as though accelerate were held.
  bool sailAhead = false;

  bool accelerating() const { return accelerate || sailAhead; }
};

// One step of a run as it was sailed: the actions held and the step's length, all it takes to
// sail the step again exactly.
struct RecordedStep {
  RaceInput input;
  float seconds = 0.0f;
};

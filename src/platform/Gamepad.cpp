// Turning a gamepad's sticks, triggers and buttons into the keys they stand for.
#include "platform/Gamepad.h"

PadHeld padHeld(const GLFWgamepadstate& state) {
  const float stickX = state.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
  const float stickY = state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];  // up is negative
  PadHeld held;
  // A trigger rests at -1, so a threshold of 0 means pressed past halfway; a trigger and a stick
  // pushed against it can hold accelerate and brake at once.
  held.accelerate = state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] > PadTriggerThreshold ||
                    stickY < -PadStickThreshold;
  held.brake = state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] > PadTriggerThreshold ||
               stickY > PadStickThreshold;
  held.turnLeft = stickX < -PadStickThreshold ||
                  state.buttons[GLFW_GAMEPAD_BUTTON_DPAD_LEFT] == GLFW_PRESS;
  held.turnRight = stickX > PadStickThreshold ||
                   state.buttons[GLFW_GAMEPAD_BUTTON_DPAD_RIGHT] == GLFW_PRESS;
  return held;
}

PadPressed GamepadButtons::pressedSince(const GLFWgamepadstate& state) {
  const auto wentDown = [&](int button) {
    // A button counts only on the frame it goes from released to pressed; previous starts all
    // released, so a button already held at the first call counts.
    return state.buttons[button] == GLFW_PRESS && previous[button] != GLFW_PRESS;
  };
  PadPressed pressed;
  pressed.enter = wentDown(GLFW_GAMEPAD_BUTTON_A);
  pressed.restart = wentDown(GLFW_GAMEPAD_BUTTON_B);
  pressed.pause = wentDown(GLFW_GAMEPAD_BUTTON_START);
  pressed.up = wentDown(GLFW_GAMEPAD_BUTTON_DPAD_UP);
  pressed.down = wentDown(GLFW_GAMEPAD_BUTTON_DPAD_DOWN);
  pressed.ghost = wentDown(GLFW_GAMEPAD_BUTTON_Y);
  // Every button is remembered, not only the six read above, ready for the next frame's
  // comparison.
  for (int button = 0; button <= GLFW_GAMEPAD_BUTTON_LAST; ++button) {
    previous[button] = state.buttons[button];
  }
  return pressed;
}

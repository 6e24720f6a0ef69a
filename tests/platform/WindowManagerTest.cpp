// The window manager hands every event unchanged to its one receiver and drops events
// when there is none, so input never reaches a stale or second owner.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "platform/WindowManager.h"

namespace {

// Records every event it receives as one line of text.
class EventRecorder final : public EventCallbacks {
 public:
  // Each event becomes one line of its numbers in order; std::to_string prints a double with six
  // decimals, hence "-0.500000".
  void keyCallback(GLFWwindow*, int key, int scancode, int action, int mods) override {
    events.push_back("key " + std::to_string(key) + " " + std::to_string(scancode) + " " +
                     std::to_string(action) + " " + std::to_string(mods));
  }
  void mouseCallback(GLFWwindow*, int button, int action, int mods) override {
    events.push_back("mouse " + std::to_string(button) + " " + std::to_string(action) + " " +
                     std::to_string(mods));
  }
  void resizeCallback(GLFWwindow*, int width, int height) override {
    events.push_back("resize " + std::to_string(width) + " " + std::to_string(height));
  }
  void scrollCallback(GLFWwindow*, double deltaX, double deltaY) override {
    events.push_back("scroll " + std::to_string(deltaX) + " " + std::to_string(deltaY));
  }
  void cursorCallback(GLFWwindow*, double xpos, double ypos) override {
    events.push_back("cursor " + std::to_string(xpos) + " " + std::to_string(ypos));
  }

  std::vector<std::string> events;
};

// The static callbacks are called with a null window, so delivery depends on the registered
// instance and its receiver, not on the window pointer.
void sendOneOfEach() {
  WindowManager::key_callback(nullptr, GLFW_KEY_W, 17, GLFW_REPEAT, GLFW_MOD_SHIFT);
  WindowManager::mouse_callback(nullptr, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
  WindowManager::resize_callback(nullptr, 2160, 1620);
  WindowManager::scroll_callback(nullptr, -0.5, 2.0);
  WindowManager::cursor_callback(nullptr, 1234.25, -20.5);
}

}  // namespace

TEST(WindowManager, ForwardsEveryEventUnchangedToTheReceiver) {
  WindowManager manager;
  EventRecorder recorder;
  manager.setEventCallbacks(&recorder);
  sendOneOfEach();
  // GLFW_KEY_W is 87, GLFW_REPEAT 2 and GLFW_MOD_SHIFT 1; the right mouse button and GLFW_PRESS
  // are both 1.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{
                                 "key 87 17 2 1",
                                 "mouse 1 1 0",
                                 "resize 2160 1620",
                                 "scroll -0.500000 2.000000",
                                 "cursor 1234.250000 -20.500000",
                             }));
}

TEST(WindowManager, DropsEventsWithoutAReceiverOrAfterTheInstanceIsGone) {
  // The recorder outlives the manager, so after the block it is still there to show that nothing
  // arrived.
  EventRecorder recorder;
  {
    WindowManager manager;
    // These are sent before any receiver is set and must be dropped; leaving the block then clears
    // the instance, so the second batch is dropped too.
    sendOneOfEach();
    manager.setEventCallbacks(&recorder);
  }
  EXPECT_EQ(WindowManager::getInstance(), nullptr);
  sendOneOfEach();
  EXPECT_TRUE(recorder.events.empty());
}

TEST(WindowManager, OnlyTheFirstInstanceReceivesEvents) {
  WindowManager first;
  EventRecorder firstRecorder;
  first.setEventCallbacks(&firstRecorder);

  // CaptureStderr collects what the second constructor writes to standard error until stop()
  // returns it.
  CaptureStderr capturedStderr;
  WindowManager second;
  EXPECT_EQ(capturedStderr.stop(),
            "One instance of WindowManager has already been created, event callbacks of new "
            "instance will not work.\n");
  EventRecorder secondRecorder;
  second.setEventCallbacks(&secondRecorder);

  // Only the first instance's receiver gets the event, even though the second set its own receiver
  // after it.
  WindowManager::resize_callback(nullptr, 640, 480);
  EXPECT_EQ(firstRecorder.events, (std::vector<std::string>{"resize 640 480"}));
  EXPECT_TRUE(secondRecorder.events.empty());
  EXPECT_EQ(WindowManager::getInstance(), &first);
}

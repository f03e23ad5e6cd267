#pragma once

#include <cstdint>
#include <initializer_list>

// Real key presses through the XTEST extension, on a connection of the test's own: the server
// treats them as a keyboard's, so grabs, focus and the keyboard map all apply.
namespace xtest {

// False when there is no X display or no XTEST extension.
bool Available();
bool PressKey(uint8_t keycode);
bool ReleaseKey(uint8_t keycode);
// Presses the keys in order and releases them in reverse (a chord such as Ctrl, Alt, A).
bool TapChord(std::initializer_list<uint8_t> keycodes);
// The modifier and lock state of the keyboard as the server holds it (X mask bits).
uint16_t ModifierState();

} // namespace xtest

#pragma once

class QWidget;

// Fails the running test where a shown control of the container sticks out of it or covers
// another, or where a caption does not fit its label, button, check box or group box; group
// boxes are checked the same way inside.
void CheckControlsFit(QWidget* container);

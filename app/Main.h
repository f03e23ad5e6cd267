#pragma once

// Start-up: single instance, settings, font smoothing, the ring window. Returns the exit code.
int Main(int argc, char** argv);

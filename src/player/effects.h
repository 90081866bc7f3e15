// Effects: short animations over the field, and the bursts that start them.
#pragma once

// Starts burst kind 0..5 centred at a world point.
void spawnBurst(int kind, int x, int y);
// Starts one effect of a kind for a number of frames at a world point.
void spawnEffect(int kind, int frames, double x, double y, double scale, double angle);

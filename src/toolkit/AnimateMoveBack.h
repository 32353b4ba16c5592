// A move-and-back animation. It never animates. No component of the system creates one; it keeps the
// same fields as the two-phase animation and does nothing.
#pragma once

#include "toolkit/Animate2Phase.h"

class AnimateMoveBack : public Animate2Phase {};

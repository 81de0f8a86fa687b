// The machine the platform runs on.
#pragma once

// The platform reaches the machine (its clock, locale, profile, drives,
// message boxes, bell and assistive technology) through the real host from
// now on. main installs it before anything else asks the platform.
void PlatformUseMachine();

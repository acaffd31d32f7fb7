#pragma once
// Every stand-in back to its fresh state: a test fixture calls this between cases so no
// service carries state (signed in, a video on screen, loaded texts) into the next one.
namespace platform {

void ResetAll();

}  // namespace platform

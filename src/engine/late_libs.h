#pragma once
// The sound mixer and the PNG writer are loaded when first needed, not linked: with their codec
// libraries they are about a third of the libraries the game would map before its window opens.
// The drawing and TrueType libraries likewise (engine/late_cairo.h, engine/late_ttf.h).
#include <SDL_image.h>
#include <SDL_mixer.h>

namespace eng::late {

struct MixerApi {
  decltype(&::Mix_OpenAudioDevice) OpenAudioDevice;
  decltype(&::Mix_AllocateChannels) AllocateChannels;
  decltype(&::Mix_ReserveChannels) ReserveChannels;
  decltype(&::Mix_QuerySpec) QuerySpec;
  decltype(&::Mix_HaltChannel) HaltChannel;
  decltype(&::Mix_CloseAudio) CloseAudio;
  decltype(&::Mix_FreeChunk) FreeChunk;
  decltype(&::Mix_LoadWAV) LoadWAV;
  decltype(&::Mix_Volume) Volume;
  decltype(&::Mix_PlayChannel) PlayChannel;
  decltype(&::Mix_Playing) Playing;
  decltype(&::Mix_Paused) Paused;
  decltype(&::Mix_Pause) Pause;
  decltype(&::Mix_Resume) Resume;
};

// Null, with one log line, when the library or one of its functions is missing.
const MixerApi* Mixer();

struct ImageApi {
  decltype(&::IMG_Init) Init;
  decltype(&::IMG_SavePNG) SavePNG;
};

// Null, with one log line, when the library is missing; IMG_Init(PNG) has run on the first call.
const ImageApi* Image();

}  // namespace eng::late

#pragma once
// A panel whose music controls follow the music volume bar (the legacy pause panel implements it).
class MusicOnOffTarget {
 public:
  virtual ~MusicOnOffTarget() = default;
  virtual void SetMusicOnOff(bool on) = 0;
};

// Tests of the sound output on SDL's disk driver: the samples of a wave,
// as sox reads them, reach the driver's file unchanged and in one piece, in
// several sample formats, and SIGINT is left to the program; what is not a
// wave plays nothing.
#include "platform/audio_output.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "disk_audio_driver.h"
#include "temp_folder.h"

namespace {

struct WaveCase {
  const char* sox_format;  // sox options of the output file
  const char* label;
};

TEST(WaveOutput, SamplesReachTheDriverByteForByteInTheWavesOwnFormat) {
  if (!sox_present()) GTEST_SKIP() << "sox is not installed";
  const WaveCase cases[] = {
      {"-r 22050 -c 1 -b 16 -e signed-integer", "mono 16-bit 22050 Hz"},
      {"-r 11025 -c 2 -b 8 -e unsigned-integer", "stereo 8-bit 11025 Hz"},
      {"-r 44100 -c 1 -b 32 -e floating-point", "mono float 44100 Hz"},
      {"-r 8000 -c 2 -b 32 -e signed-integer", "stereo 32-bit 8000 Hz"},
  };
  for (const WaveCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string wave = folder / "in.wav";
    ASSERT_EQ(std::system(("sox -n " + std::string(c.sox_format) + " " + wave +
                           " synth 0.12 sine 300:900 gain -3").c_str()),
              0);
    const std::string raw = command_output("sox " + wave + " -t raw -");
    ASSERT_GT(raw.size(), 1000u);
    const std::string image = TempFolder::read(wave);
    {
      DiskAudioDriver driver(folder / "out.raw");
      EXPECT_EQ(play_wave_image(image.data(), image.size(), kWaveSynchronous), 1);
      struct sigaction interrupt {};
      sigaction(SIGINT, nullptr, &interrupt);
      EXPECT_EQ(interrupt.sa_handler, SIG_DFL);  // the program's own handling is not taken over
    }
    const std::string written = TempFolder::read(folder / "out.raw");
    EXPECT_NE(written.find(raw), std::string::npos) << written.size() << " bytes written";
  }
}

TEST(WaveOutput, NothingPlaysForAnEmptyImageOrOneThatIsNoWave) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  {
    DiskAudioDriver driver(folder / "out.raw");
    EXPECT_EQ(play_wave_image(nullptr, 0, kWaveAsynchronous), 0);
    const std::string text = "RIFF but not a wave at all";
    EXPECT_EQ(play_wave_image(text.data(), text.size(), kWaveSynchronous), -1);
    stop_wave_output();
  }
  EXPECT_EQ(folder.entries(), std::vector<std::string>{});  // no device was opened
}

}  // namespace

// Tests of the sound effects: where a wave file is looked for, when the
// files are read (only with "SOUND" on, once per process), and that the
// project's own waves reach SDL's disk driver as sox reads them (also from
// the definition-file commands), while a wave that was not found plays
// nothing.
#include "app/sound_effect_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/command_table.h"
#include "app/definition_file_commands.h"
#include "app_test_support.h"
#include "host/panel_sounds.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "host/sound_effects.h"
#include "platform/disk_audio_driver.h"
#include "recording_definition_readers.h"

namespace {

class SoundEffectsTest : public ShellRecordsTest {
 protected:
  void SetUp() override {
    ShellRecordsTest::SetUp();
    free_sound_effects();
    g_file_names.program_folder = folder_ / "prog/";
  }
  void TearDown() override {
    free_sound_effects();
    install_sound_services(nullptr);
    install_sound_file_player(nullptr);
    ShellRecordsTest::TearDown();
  }
  static std::string shipped_wave_folder() { return app_test_source_folder() + "/../../data/"; }
};

TEST_F(SoundEffectsTest, WaveFilesAreLookedForInTheFourPlacesInOrder) {
  struct Case {
    const char* places;  // which of the four places hold the file: c (cwd/wav), n (name), p (prog/wav), q (prog)
    const char* taken;
  };
  const Case cases[] = {
      {"cnpq", "cwd/wav"}, {"npq", "name"}, {"pq", "prog/wav"}, {"q", "prog"}, {"cq", "cwd/wav"}, {"", ""},
  };
  const char* const paths[4] = {"wav/pi.wav", "pi.wav", "prog/wav/pi.wav", "prog/pi.wav"};
  const char* const contents[4] = {"cwd/wav", "name", "prog/wav", "prog"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.places);
    for (const char* path : paths) std::filesystem::remove(folder_ / path);
    for (int i = 0; i < 4; ++i)
      if (std::string(c.places).find("cnpq"[i]) != std::string::npos) folder_.write(paths[i], contents[i]);
    std::string block = "old";
    EXPECT_EQ(load_wav_file(&block, "pi.wav"), c.taken[0] ? 1 : 0);
    EXPECT_EQ(block, c.taken);
  }
}

TEST_F(SoundEffectsTest, FilesAreReadOnlyWithSoundOnAndOncePerProcess) {
  folder_.write("wav/toolchg.wav", "first");
  folder_.write("prog/wav/pokin.wav", "alarm");
  g_define_settings.sound = 0;
  load_sound_effects();
  EXPECT_EQ(g_sound_effects.loaded, 0);
  EXPECT_EQ(g_sound_effects.blocks[kSoundToolChange], "");

  dispatch_command(32794, 0);  // on: the files are read
  EXPECT_EQ(g_define_settings.sound, 1);
  EXPECT_EQ(g_sound_effects.loaded, 1);
  EXPECT_EQ(g_sound_effects.blocks[kSoundToolChange], "first");
  EXPECT_EQ(g_sound_effects.blocks[kSoundAlarm], "alarm");
  EXPECT_EQ(g_sound_effects.blocks[kSoundPick], "");

  folder_.write("wav/toolchg.wav", "second");
  dispatch_command(32794, 0);  // off: the blocks stay
  EXPECT_EQ(g_define_settings.sound, 0);
  dispatch_command(32794, 0);  // on again: nothing is read
  EXPECT_EQ(g_sound_effects.blocks[kSoundToolChange], "first");
}

TEST_F(SoundEffectsTest, TheShippedWavesPlayAsSoxReadsThemAndAMissingOnePlaysNothing) {
  if (!sox_present()) GTEST_SKIP() << "sox is not installed";
  g_define_settings.sound = 1;
  g_file_names.program_folder = shipped_wave_folder();
  load_sound_effects();
  for (int i = 0; i < kSoundEffectCount; ++i) EXPECT_FALSE(g_sound_effects.blocks[i].empty()) << kSoundEffectFiles[i];
  const std::string raw = command_output("sox " + shipped_wave_folder() + "wav/pi.wav -t raw -");
  ASSERT_GT(raw.size(), 1000u);
  {
    DiskAudioDriver driver(folder_ / "out.raw");
    play_wave_sound("pi.wav", 1);
  }
  EXPECT_NE(TempFolder::read(folder_ / "out.raw").find(raw), std::string::npos);

  // Through the view's seam, asynchronously: the sound is still complete
  // once it has had its time.
  install_sound_effect_players();
  {
    DiskAudioDriver driver(folder_ / "seam.raw");
    play_sound_effect("pi.wav");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  EXPECT_NE(TempFolder::read(folder_ / "seam.raw").find(raw), std::string::npos);

  free_sound_effects();
  g_file_names.program_folder = folder_ / "prog/";
  load_sound_effects();
  {
    DiskAudioDriver driver(folder_ / "missing.raw");
    play_wave_sound("pi.wav", 1);
    play_sound_file("toolchg.wav");
    play_named_system_sound(kErrorSoundName);
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing.raw"));  // no device was opened
}

TEST_F(SoundEffectsTest, TheDefinitionCommandsPlayTheirSounds) {
  if (!sox_present()) GTEST_SKIP() << "sox is not installed";
  install_definition_file_readers(&kRecordingReaders);
  g_define_settings.sound = 1;
  g_file_names.program_folder = shipped_wave_folder();
  load_sound_effects();
  const struct {
    int32_t command;
    const char* sound;
  } cases[] = {{32781, "toolchg.wav"}, {32782, "workset.wav"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string raw = command_output("sox " + shipped_wave_folder() + "wav/" + c.sound + " -t raw -");
    ASSERT_GT(raw.size(), 1000u);
    {
      DiskAudioDriver driver(folder_ / "out.raw");
      g_preset_file_request = 1;
      ASSERT_EQ(dispatch_command(c.command, 0), kCommandHandled);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_NE(TempFolder::read(folder_ / "out.raw").find(raw), std::string::npos);
  }
  install_definition_file_readers(nullptr);
}

}  // namespace

// Tests of the settings file format: lookups without regard to case and
// blanks with the first match winning, and writes that keep every other line
// byte for byte while later lookups still find every section.
#include <gtest/gtest.h>

#include <string>

#include "app/profile_file.h"

namespace {

std::string text_of(const ProfileFile& profile) {
  std::string text;
  for (const std::string& line : profile.lines) text += line;
  return text;
}

std::string value_of(const ProfileFile& profile, const char* section, const char* key) {
  std::string value = "(none)";
  find_profile_value(profile, section, key, &value);
  return value;
}

const char kFile[] =
    "; comment\r\n"
    "[Define]\r\n"
    " PITCH = 0.5 \r\n"
    "name=\"quoted\"\r\n"
    "[b]=not a key\r\n"
    "\r\n"
    "  [ VIEW ]  \r\n"
    "pitch=2\r\n"
    "[define]\r\n"
    "pitch=9\r\n"
    "last=1";

TEST(ProfileFileTest, LookupsFindTheFirstMatchingSectionAndKey) {
  ProfileFile profile;
  ASSERT_EQ(parse_profile_text(&profile, kFile), 1);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"DEFINE", "pitch", "0.5"},    // case and blanks ignored, first section wins
      {"define", "NAME", "quoted"},  // one pair of quotes removed
      {"define", "last", "(none)"},  // only the first "define" section is read
      {"View", "PITCH", "2"},        // a header with blanks inside and around the brackets
      {"b", "pitch", "(none)"},      // "[b]=..." is a header, not a key line
      {"missing", "pitch", "(none)"},
  };
  for (const Case& c : cases) EXPECT_EQ(value_of(profile, c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST(ProfileFileTest, WritesChangeOnlyTheirLinesAndLaterSectionsAreStillFound) {
  ProfileFile profile;
  ASSERT_EQ(parse_profile_text(&profile, kFile), 1);
  ASSERT_EQ(set_profile_value(&profile, "define", "pitch", "0.25"), 1);  // in place
  ASSERT_EQ(set_profile_value(&profile, "Define", "new", "7"), 1);       // inserted after the last key
  ASSERT_EQ(set_profile_value(&profile, "extra", "a", "b"), 1);          // a new section at the end
  ASSERT_EQ(set_profile_value(&profile, "view", "zoom", "3"), 1);        // inserted in a later section
  EXPECT_EQ(text_of(profile),
            "; comment\r\n"
            "[Define]\r\n"
            " PITCH =0.25\r\n"
            "name=\"quoted\"\r\n"
            "new=7\r\n"
            "[b]=not a key\r\n"
            "\r\n"
            "  [ VIEW ]  \r\n"
            "pitch=2\r\n"
            "zoom=3\r\n"
            "[define]\r\n"
            "pitch=9\r\n"
            "last=1\r\n"
            "[extra]\r\n"
            "a=b\r\n");
  EXPECT_EQ(value_of(profile, "view", "pitch"), "2");
  EXPECT_EQ(value_of(profile, "view", "zoom"), "3");
  EXPECT_EQ(value_of(profile, "extra", "a"), "b");
  EXPECT_EQ(value_of(profile, "define", "new"), "7");
  EXPECT_EQ(value_of(profile, "b", "zoom"), "(none)");
  // A profile read again from its own bytes finds the same values.
  ProfileFile again;
  ASSERT_EQ(parse_profile_text(&again, text_of(profile)), 1);
  EXPECT_EQ(value_of(again, "view", "zoom"), "3");
  EXPECT_EQ(value_of(again, "extra", "a"), "b");
}

// Every write keeps the lookups as a fresh read of the written bytes gives
// them: keys added to early, repeated and new sections, a key that makes a
// header of its line, and writes over keys already there.
TEST(ProfileFileTest, LookupsAfterWritesMatchAFreshRead) {
  ProfileFile profile;
  ASSERT_EQ(parse_profile_text(&profile, "top=0\n[A]\nx=1\n; note\n[B]\n[a]\nx=2\ny=3\n[C]\nz=4"), 1);
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } writes[] = {
      {"a", "new", "5"}, {"b", "q", "6"}, {"c", "z", "7"},   {"A", "X", "8"},
      {"B", "[D", "9"},  {"d", "k", "10"}, {"E", "e", "11"}, {"a", "y", "12"}, {"D=9", "m", "13"},
  };
  const char* const sections[] = {"a", "b", "c", "d", "e", "[D", "D=9"};
  const char* const keys[] = {"top", "x", "y", "z", "new", "q", "k", "e", "[D", "m"};
  for (const auto& w : writes) {
    ASSERT_EQ(set_profile_value(&profile, w.section, w.key, w.value), 1);
    ProfileFile fresh;
    ASSERT_EQ(parse_profile_text(&fresh, text_of(profile)), 1);
    for (const char* section : sections)
      for (const char* key : keys)
        EXPECT_EQ(value_of(profile, section, key), value_of(fresh, section, key))
            << "after " << w.section << "/" << w.key << ": " << section << "/" << key;
  }
  EXPECT_EQ(value_of(profile, "a", "y"), "12");  // added to the first [A], not the [a] that has it
  EXPECT_EQ(value_of(profile, "A", "x"), "8");
  EXPECT_EQ(value_of(profile, "d", "k"), "10");
  EXPECT_EQ(value_of(profile, "D=9", "m"), "13");  // "[D=9" became a header
}

}  // namespace

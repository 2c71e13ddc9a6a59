// The public API as a program uses it: lists from a folder or a set, names
// one at a time and in blocks, files and sinks, seeds, and each error.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "ostrelle/ostrelle.h"
#include "tests/first_difference.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

// Lists of a few names, with bytes of Windows-1252 (0xC5, Å) and of UTF-8
// (Ö) in them.
class LibraryTest : public ::testing::Test {
 protected:
  // Two men's first names, one woman's and three surnames make 2 x 3 = 6 full names for men and 3
  // x 3 = 9 for any sex. The tests with unique names rest on these numbers, so a name added here
  // changes them.
  LibraryTest() {
    lists_.Write("LASTNAMES.TXT",
                 "SMITH          1.006  1.006      1\r\n"
                 "\xC5STR\xD6M        0.810  1.816      2\r\n"
                 "J\xC3\x96NSSON        0.699  2.515      3\r\n");
    lists_.Write("FIRSTNAMES.TXT",
                 "JAMES          3.318  3.318      1\r\n"
                 "JOHN           3.271  6.589      2\r\n");
    lists_.Write("FEMALEFIRSTNAMES.TXT", "MARY           2.629  2.629      1\r\n");
  }

  // Options with only the count and seed set; the rest keep their defaults, which draw men's
  // names.
  Options Seeded(int64_t count, float seed) {
    Options options;
    options.count = count;
    options.seed = seed;
    return options;
  }

  // Each call writes to the same path and reads it back at once, so the next call may replace the
  // file. What WriteNames throws passes through to the test.
  std::string FileOf(const Options& options, WriteOptions how) {
    const std::string path = outputs_.PathOf("names");
    WriteNames(Lists::FromFolder(lists_.path()), options, how, path);
    return ReadWholeFile(path);
  }
  std::string FileOf(const Options& options, WriteOptions::Format format) {
    WriteOptions how;
    how.format = format;
    return FileOf(options, how);
  }

  // NextBlock appends to `names` and returns how many it added, so the vector is not cleared
  // between rounds and 0 ends the loop.
  std::vector<std::string> AllNames(const Options& options, size_t block) {
    Generator generator(Lists::FromFolder(lists_.path()), options);
    std::vector<std::string> names;
    while (generator.NextBlock(block, names) > 0) {
    }
    return names;
  }

  ScratchFolder lists_;
  ScratchFolder outputs_;
};

// The lines of a txt file, without their line ends.
std::vector<std::string> LinesOf(const std::string& txt, const std::string& line_end) {
  // Every line must have its line end, the last one too, since `at` moves on from where find
  // stopped. "a\r\nb\r\n" has ends at 1 and 4, so `at` goes 0, 3, 6 and stops at the size. An
  // empty text gives no lines.
  std::vector<std::string> lines;
  for (size_t at = 0; at < txt.size();) {
    const size_t end = txt.find(line_end, at);
    lines.push_back(txt.substr(at, end - at));
    at = end + line_end.size();
  }
  return lines;
}

// The txt file is the reference: the same options drawn in blocks and one by one must give its
// lines in the same order.
TEST_F(LibraryTest, NamesAreTheTxtFilesLinesInUtf8WhateverTheBlocks) {
  struct Case {
    int64_t count;
    Options::Sex sex;
    bool unique;
    Options::Case name_case;
  };
  // The unique cases ask for every full name the lists can give, 6 for men and 9 for any sex, so
  // the draw must go on to the very last one left.
  const Case cases[] = {{200, Options::Sex::kMale, false, Options::Case::kAsIs},
                        {300, Options::Sex::kAny, false, Options::Case::kTitle},
                        {6, Options::Sex::kMale, true, Options::Case::kUpper},
                        {9, Options::Sex::kAny, true, Options::Case::kAsIs}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " names, unique " << c.unique);
    Options options = Seeded(c.count, 2.5f);
    options.sex = c.sex;
    options.unique = c.unique;
    options.name_case = c.name_case;
    const std::vector<std::string> expected =
        LinesOf(FileOf(options, WriteOptions::Format::kTxt), "\n");
    ASSERT_EQ(expected.size(), static_cast<size_t>(c.count));
    // Blocks of one, blocks of 7 that divide none of the counts (200 leaves 4 over, 300 leaves 6),
    // and blocks larger than any of the runs.
    for (size_t block : {size_t{1}, size_t{7}, size_t{1000}}) {
      EXPECT_EQ(AllNames(options, block), expected) << "blocks of " << block;
    }
    // A new generator is needed, as each one goes through its run only once.
    Generator one_at_a_time(Lists::FromFolder(lists_.path()), options);
    std::vector<std::string> names;
    while (std::optional<std::string> name = one_at_a_time.Next()) names.push_back(*name);
    EXPECT_EQ(names, expected);
  }
}

// The same run is written twice, once with the defaults and once as Windows-1252 with CR LF. The
// second file's lines are then converted by hand and must equal the first's.
TEST_F(LibraryTest, TextIsUtf8WithTheSystemsLineEndsUnlessAskedOtherwise) {
  Options options = Seeded(400, 5);
  options.name_case = Options::Case::kTitle;
  WriteOptions how;
  EXPECT_EQ(how.line_end, WriteOptions::LineEnd::kLf);
  EXPECT_EQ(how.encoding, WriteOptions::Encoding::kUtf8);
  const std::string utf8 = FileOf(options, how);
  how.encoding = WriteOptions::Encoding::kWindows1252;
  how.line_end = WriteOptions::LineEnd::kCrLf;
  const std::string own_bytes = FileOf(options, how);
  const std::vector<std::string> names = LinesOf(utf8, "\n");
  const std::vector<std::string> lines = LinesOf(own_bytes, "\r\n");
  ASSERT_EQ(names.size(), 400u);
  ASSERT_EQ(lines.size(), 400u);
  bool converted = false;
  for (size_t i = 0; i < names.size(); ++i) {
    // The fixture's only Windows-1252 bytes are Å and Ö of "Åström"; its
    // UTF-8 Ö stays.
    std::string expected = lines[i];
    // Title case can leave either letter in upper or lower case, so both forms are listed.
    // "\xC5str\xF6m" becomes "\xC3\x85str\xC3\xB6m". The order of the pairs does not matter,
    // because no replacement holds a byte that another pair looks for.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\xC5", "\xC3\x85"},
                                   {"\xE5", "\xC3\xA5"}, {"\xD6", "\xC3\x96"},
                                   {"\xF6", "\xC3\xB6"}}) {
      // Going on from at + 2 steps over the two bytes just put in.
      for (size_t at = expected.find(from); at != std::string::npos; at = expected.find(from, at + 2)) {
        if (at > 0 && expected[at - 1] == '\xC3') continue;  // part of the UTF-8 Ö
        expected.replace(at, 1, to);
        converted = true;
      }
    }
    EXPECT_EQ(names[i], expected) << "name " << i;
  }
  // Without this the loop could pass on a run that never drew the one surname that needs
  // converting.
  EXPECT_TRUE(converted) << "no name of the run held a Windows-1252 letter";
  EXPECT_EQ(AllNames(options, 100), names);
  // `how` still asks for Windows-1252 and CR LF. Splitting at "\n" works with either line end, and
  // what is looked for below is plain ASCII.
  how.format = WriteOptions::Format::kJsonl;
  const std::vector<std::string> records = LinesOf(FileOf(options, how), "\n");
  ASSERT_EQ(records.size(), 400u);
  EXPECT_EQ(records[0].front(), '{');
  EXPECT_NE(records[0].find("\"last\": \""), std::string::npos) << records[0];
}

// All three ways of drawing share one count: 10 less 4 leaves 6, and asking for 0 takes nothing. A
// block of 100 then gets just the 6 left. After that each way tells the end in its own form: 0,
// nullopt or an empty view.
TEST_F(LibraryTest, TheGeneratorCountsDownAndEnds) {
  Generator generator(Lists::FromFolder(lists_.path()), Seeded(10, 1));
  EXPECT_EQ(generator.remaining(), 10);
  const std::string_view four = generator.NextText(4);
  EXPECT_EQ(std::count(four.begin(), four.end(), '\n'), 4);
  EXPECT_EQ(generator.remaining(), 6);
  EXPECT_TRUE(generator.NextText(0).empty());
  EXPECT_EQ(generator.remaining(), 6);
  std::vector<std::string> names;
  EXPECT_EQ(generator.NextBlock(100, names), 6u);
  EXPECT_EQ(generator.remaining(), 0);
  EXPECT_EQ(generator.NextBlock(100, names), 0u);
  EXPECT_EQ(generator.Next(), std::nullopt);
  EXPECT_TRUE(generator.NextText(5).empty());
}

TEST_F(LibraryTest, TextEndsEachNameInALineEnd) {
  Generator generator(Lists::FromFolder(lists_.path()), Seeded(3, 1));
  // The view is copied into a string, so the text no longer depends on the generator.
  const std::string text(generator.NextText(3));
  const std::vector<std::string> expected = AllNames(Seeded(3, 1), 3);
  EXPECT_EQ(text, expected[0] + "\n" + expected[1] + "\n" + expected[2] + "\n");
}

// Each part comes from a generator of its own with the same seed and count. Joined in order they
// must give the whole run, with no name lost or repeated where two parts meet.
TEST_F(LibraryTest, PartsJoinedAreTheWholeRun) {
  const std::vector<std::string> whole = AllNames(Seeded(1001, 3), 50);
  std::vector<std::string> joined;
  for (int64_t part = 1; part <= 3; ++part) {
    Options options = Seeded(1001, 3);
    options.part = part;
    options.parts = 3;
    const std::vector<std::string> names = AllNames(options, 64);
    // The sizes fit cuts at 1001 * k / 3 rounded down, that is 333, 667 and 1001, so the parts
    // hold 333, 334 and 334 names.
    EXPECT_EQ(names.size(), part == 1 ? 333u : part == 2 ? 334u : 334u);
    joined.insert(joined.end(), names.begin(), names.end());
  }
  EXPECT_EQ(joined, whole);
}

// The seed the generator reports must be enough to draw the same names again. A seed that was
// given is reported unchanged.
TEST_F(LibraryTest, ARunWithoutASeedTellsTheOneItTook) {
  Options options;
  options.count = 50;
  Generator generator(Lists::FromFolder(lists_.path()), options);
  std::vector<std::string> names;
  generator.NextBlock(50, names);
  EXPECT_EQ(names, AllNames(Seeded(50, generator.seed()), 50));
  EXPECT_EQ(Generator(Lists::FromFolder(lists_.path()), Seeded(5, 0.75f)).seed(), 0.75f);
}

TEST_F(LibraryTest, FilesAreTheSameThroughASink) {
  // Joins the pieces in the order they arrive, so the test does not depend on how the output is
  // split among calls.
  struct Collect : Sink {
    std::string bytes;
    void Write(const char* data, size_t size) override { bytes.append(data, size); }
  };
  for (WriteOptions::Format format :
       {WriteOptions::Format::kTxt, WriteOptions::Format::kCsv, WriteOptions::Format::kJson}) {
    // At 10 bytes or more a name this is at least 3 MB of output, a long run rather than a single
    // short write.
    Options options = Seeded(300000, 4);
    options.sex = Options::Sex::kAny;
    Collect sink;
    WriteOptions how;
    how.format = format;
    WriteNames(Lists::FromFolder(lists_.path()), options, how, sink);
    EXPECT_EQ(FirstDifference(sink.bytes, FileOf(options, format)), "");
  }
  // rfind with position 0 looks only at the start, so this asks whether the text begins with the
  // header.
  EXPECT_EQ(FileOf(Seeded(2, 1), WriteOptions::Format::kCsv).rfind("first,last\n", 0), 0u);
  EXPECT_EQ(FileOf(Seeded(1, 1), WriteOptions::Format::kJson).front(), '[');
}

// The sink's own exception type must come out, and a single call shows that nothing more was
// written to it after the throw, though a million names were asked for.
TEST_F(LibraryTest, WhatASinkThrowsStopsTheRunAndComesOut) {
  struct Refusing : Sink {
    int calls = 0;
    void Write(const char*, size_t) override {
      ++calls;
      throw std::out_of_range("no room");
    }
  };
  Refusing sink;
  EXPECT_THROW(WriteNames(Lists::FromFolder(lists_.path()), Seeded(1000000, 1), WriteOptions{},
                          sink),
               std::out_of_range);
  EXPECT_EQ(sink.calls, 1);
}

// The folder is filled step by step, so that each stage meets one problem: first no files at all,
// then a list that is there but empty, then lists that serve women only.
TEST_F(LibraryTest, ListProblemsNameTheFileAndFolder) {
  ScratchFolder empty;
  try {
    Lists::FromFolder(empty.path());
    FAIL() << "no ListError";
  } catch (const ListError& error) {
    EXPECT_EQ(error.file(), "LASTNAMES.TXT");
    EXPECT_EQ(error.folder(), empty.path());
    // Only the start is compared; the reason after the colon is left open.
    EXPECT_EQ(std::string(error.what()).rfind("cannot read the name list LASTNAMES.TXT in folder '" +
                                                  empty.path() + "': ",
                                              0),
              0u)
        << error.what();
  }
  // A good surname list is needed first, so that the empty first-name list is the problem
  // reported.
  empty.Write("LASTNAMES.TXT", "SMITH          1.006  1.006      1\r\n");
  empty.Write("FIRSTNAMES.TXT", "");
  try {
    Lists::FromFolder(empty.path(), Options::Sex::kMale);
    FAIL() << "no ListError";
  } catch (const ListError& error) {
    EXPECT_EQ(std::string(error.what()),
              "the name list FIRSTNAMES.TXT in folder '" + empty.path() + "' holds no names");
  }
  // Women's names need no men's list.
  empty.Write("FEMALEFIRSTNAMES.TXT", "MARY           2.629  2.629      1\r\n");
  // FIRSTNAMES.TXT is still empty here, and loading it threw above. That this load succeeds shows
  // the men's list is not required, but the lists then cannot serve kAny, which draws from both.
  const Lists women = Lists::FromFolder(empty.path(), Options::Sex::kFemale);
  EXPECT_TRUE(women.Serves(Options::Sex::kFemale));
  EXPECT_FALSE(women.Serves(Options::Sex::kMale));
  EXPECT_FALSE(women.Serves(Options::Sex::kAny));
  EXPECT_EQ(women.folder(), empty.path());
  Options men = Seeded(3, 1);
  // Lists loaded for one sex are refused when the generator is made, before any name is drawn.
  EXPECT_THROW(Generator(women, men), ArgumentError);
  men.sex = Options::Sex::kFemale;
  EXPECT_EQ(AllNames(men, 3).size(), 3u);
}

TEST_F(LibraryTest, OptionsNoRunCanHaveAreArgumentErrors) {
  struct Case {
    Options options;
    const char* message;
  };
  // Starts from options that work and changes only what the case is about, so the error can come
  // from nothing else.
  const auto with = [&](const std::function<void(Options&)>& change) {
    Options options = Seeded(3, 1);
    change(options);
    return options;
  };
  // The bounds are tried just outside the range: 0 and kMaxCount + 1 for the count, and for the
  // part 0 and one past `parts`. In the last case 2 x 3 = 6 full names cannot fill 7 unique ones.
  const Case cases[] = {
      {with([](Options& o) { o.count = 0; }), "count must be from 1 to 9007199254740992, not 0"},
      {with([](Options& o) { o.count = Options::kMaxCount + 1; }),
       "count must be from 1 to 9007199254740992, not 9007199254740993"},
      {with([](Options& o) { o.part = 0; o.parts = 2; }), "part 0 of 2 names no part of the run"},
      {with([](Options& o) { o.part = 3; o.parts = 2; }), "part 3 of 2 names no part of the run"},
      {with([](Options& o) { o.part = 1; o.parts = 0; }), "part 1 of 0 names no part of the run"},
      {with([](Options& o) { o.part = 1; o.parts = Options::kMaxCount + 1; }),
       "part 1 of 9007199254740993 names no part of the run"},
      {with([](Options& o) { o.part = 1; o.parts = 2; o.seed.reset(); }), "part needs a seed"},
      {with([](Options& o) { o.parts = 2; o.unique = true; }), "part cannot be used with unique"},
      {with([](Options& o) { o.seed = std::numeric_limits<float>::infinity(); }),
       "the seed must be a finite number"},
      {with([](Options& o) { o.count = 7; o.unique = true; }),
       "unique: the lists can give 6 different full names (2 first names x 3 surnames), fewer "
       "than the 7 asked for"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      Generator(Lists::FromFolder(lists_.path()), c.options);
      FAIL() << "no ArgumentError";
    } catch (const ArgumentError& error) {
      // The message must start with the text given; more may follow it.
      EXPECT_EQ(std::string(error.what()).find(c.message), 0u) << error.what();
    }
    // Writing a file must refuse the same options with the same kind of error as the generator
    // does.
    EXPECT_THROW(FileOf(c.options, WriteOptions::Format::kTxt), ArgumentError);
  }
  // The edges of what a run may have.
  Options edge = Seeded(6, 1);
  // Six unique names are all there are, one fewer than the case refused above.
  edge.unique = true;
  EXPECT_EQ(AllNames(edge, 10).size(), 6u);
  edge = Seeded(2, 1);
  edge.part = 2;
  edge.parts = 2;
  EXPECT_EQ(AllNames(edge, 10).size(), 1u);
  // The longest run cut into as many parts as it has names leaves one name in a part. Only the
  // generator is made, and nothing is drawn.
  edge = Seeded(Options::kMaxCount, 1);
  edge.parts = Options::kMaxCount;
  EXPECT_EQ(Generator(Lists::FromFolder(lists_.path()), edge).remaining(), 1);
  EXPECT_EQ(AllNames(Seeded(1, 1), 10).size(), 1u);
}

// Options that cannot be met must be refused before the file is touched. A run that works must
// leave nothing of the former bytes.
TEST_F(LibraryTest, AFileIsReplacedWholeAndKeptWhenTheRunCannotBe) {
  const std::string path = outputs_.Write("names", "former bytes\r\n");
  Options too_many = Seeded(7, 1);
  too_many.unique = true;
  EXPECT_THROW(WriteNames(Lists::FromFolder(lists_.path()), too_many, WriteOptions{}, path),
               ArgumentError);
  EXPECT_EQ(ReadWholeFile(path), "former bytes\r\n");
  // FileOf writes to the same name in the same folder. The size must be exactly two names and two
  // line ends, so none of the former 14 bytes can remain.
  EXPECT_EQ(FileOf(Seeded(2, 1), WriteOptions::Format::kTxt).size(),
            AllNames(Seeded(2, 1), 2)[0].size() + AllNames(Seeded(2, 1), 2)[1].size() + 2);
  try {
    // The folder in this path does not exist, so the file cannot be created, which has a message
    // of its own, apart from a write that fails later.
    WriteNames(Lists::FromFolder(lists_.path()), Seeded(2, 1), WriteOptions{},
               outputs_.PathOf("no folder/names"));
    FAIL() << "no WriteError";
  } catch (const WriteError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("could not create '" + outputs_.PathOf("no folder/names") + "': ", 0), 0u)
        << error.what();
  }
}

// On Linux /dev/full can be opened, but writes to it fail as on a full disk. This reaches the
// error for an incomplete file and not the one for a file that could not be created.
TEST_F(LibraryTest, AFileThatTakesNotEveryByteIsAWriteError) {
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  try {
    WriteNames(Lists::FromFolder(lists_.path()), Seeded(100000, 1), WriteOptions{}, "/dev/full");
    FAIL() << "no WriteError";
  } catch (const WriteError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("could not write all names to '/dev/full': ", 0), 0u)
        << error.what();
  }
}

// The output path is one of the lists the run was loaded from. The write must be refused before
// the file is opened for writing, so its bytes are compared with those read beforehand.
TEST_F(LibraryTest, NamesAreNeverWrittenOverAList) {
  const std::string list = lists_.PathOf("FIRSTNAMES.TXT");
  const std::string before = ReadWholeFile(list);
  try {
    WriteNames(Lists::FromFolder(lists_.path()), Seeded(2, 1), WriteOptions{}, list);
    FAIL() << "no WriteError";
  } catch (const WriteError& error) {
    EXPECT_EQ(std::string(error.what()), "will not write the names over the name list " +
                                              std::string("FIRSTNAMES.TXT in folder '") +
                                              lists_.path() + "': " + list + " is that file");
  }
  EXPECT_EQ(ReadWholeFile(list), before);
}

TEST(LibrarySeedsTest, SeedsReadBackAndNewOnesDiffer) {
  EXPECT_EQ(ParseSeed("0.1"), 0.1f);
  // The float nearest 0.1 is about 0.10000000149, yet "0.1" is enough to read the same float back.
  EXPECT_EQ(ShortestSeedText(0.1f), "0.1");
  EXPECT_EQ(ShortestSeedText(-2.5f), "-2.5");
  EXPECT_THROW(ParseSeed("x"), ArgumentError);
  // This is a number, but far beyond the largest float, about 3.4e38.
  EXPECT_THROW(ParseSeed("1e99"), ArgumentError);
  EXPECT_THROW(ShortestSeedText(std::numeric_limits<float>::infinity()), ArgumentError);
  // 2 to the power 127 is a finite float, yet it is refused as well, so not every finite float has
  // a seed text.
  EXPECT_THROW(ShortestSeedText(0x1p127f), ArgumentError);
  std::vector<float> seeds;
  for (int i = 0; i < 8; ++i) seeds.push_back(NewSeed());
  for (float seed : seeds) EXPECT_EQ(ParseSeed(ShortestSeedText(seed)), seed);
  std::sort(seeds.begin(), seeds.end());
  // std::unique drops only neighbours that are equal, hence the sort. At least 7 of the 8 seeds
  // must differ, which leaves room for one chance repeat.
  EXPECT_GT(std::unique(seeds.begin(), seeds.end()) - seeds.begin(), 6);
}

TEST(LibraryVersionTest, IsTheBuildsVersion) {
  // Compares the characters, not the pointers.
  EXPECT_STREQ(LibraryVersion(), OSTRELLE_VERSION_STRING);
}

// Only the start of the message is fixed here, so the test does not depend on which sets exist.
TEST(LibrarySetsTest, AnUnknownSetNamesTheSetsThereAre) {
  try {
    Lists::FromSet("no such set");
    FAIL() << "no ArgumentError";
  } catch (const ArgumentError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("no name set 'no such set'", 0), 0u)
        << error.what();
  }
}

}  // namespace
}  // namespace ostrelle

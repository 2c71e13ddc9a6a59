/*
 * Pins what happens to the bytes of a name on the way to the output: casing alone, casing joined
 * with conversion to UTF-8, and the choice whether to convert at all. The tests are tables of
 * literal byte strings, written as hex escapes outside ASCII. A NameSpelling ties the later tests
 * together: SpellingFor makes it from the case, the format and the encoding, SpellingForTables may
 * clear its utf8 flag after looking at the lists, and SpelledName applies it to a name.
 */
#include "cli/shaping/name_case.h"
#include "cli/shaping/name_spelling.h"

#include <gtest/gtest.h>

#include <string>
#include <array>
#include <vector>

#include "tests/test_lists.h"

namespace ostrelle {
namespace {

// Title case splits a name into parts at spaces, hyphens and apostrophes, and makes the first
// letter of each part a capital and the rest small. Mc at the start of any part also lifts the
// letter after it, so O'MCDONALD gives O'McDonald and SMITH-MCKAY gives Smith-McKay. Mac gets no
// such treatment: MACDONALD gives Macdonald.
TEST(NameCaseTest, CapitalsOfEachCase) {
  struct Case {
    const char* name;
    NameCase name_case;
    const char* written;
  };
  // Separators are kept as they stand, even doubled, leading or trailing ones, so casing an ASCII
  // name changes letters only and never its length.
  const Case cases[] = {
      {"JAMES", NameCase::kTitle, "James"},
      {"smith", NameCase::kTitle, "Smith"},
      {"MCDONALD", NameCase::kTitle, "McDonald"},
      {"mcdonald", NameCase::kTitle, "McDonald"},
      {"MC", NameCase::kTitle, "Mc"},          // no letter after the prefix
      {"MCA", NameCase::kTitle, "McA"},
      {"MCZEE", NameCase::kTitle, "McZee"},
      {"mcadoo", NameCase::kTitle, "McAdoo"},  // the ends of the ASCII letters after the prefix
      {"mczee", NameCase::kTitle, "McZee"},
      {"MACDONALD", NameCase::kTitle, "Macdonald"},
      {"SMITH-JONES", NameCase::kTitle, "Smith-Jones"},
      {"SMITH-MCKAY", NameCase::kTitle, "Smith-McKay"},
      {"DE LA CRUZ", NameCase::kTitle, "De La Cruz"},
      {"JEAN--PAUL", NameCase::kTitle, "Jean--Paul"},
      {"O'BRIEN", NameCase::kTitle, "O'Brien"},
      {"D'ANGELO", NameCase::kTitle, "D'Angelo"},
      {"O'MCDONALD", NameCase::kTitle, "O'McDonald"},
      {"'ABE", NameCase::kTitle, "'Abe"},
      {"ABE'", NameCase::kTitle, "Abe'"},
      {"", NameCase::kTitle, ""},
      {"james mcdonald", NameCase::kUpper, "JAMES MCDONALD"},
      {"o'brien", NameCase::kUpper, "O'BRIEN"},
      {"de la cruz", NameCase::kUpper, "DE LA CRUZ"},
      {"McDonald", NameCase::kAsIs, "McDonald"},
      {"mIxEd", NameCase::kAsIs, "mIxEd"},
      {"m\xFCller", NameCase::kAsIs, "m\xFCller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CasedName(c.name, c.name_case), c.written);
  }
}

// A name that is valid UTF-8 has only its ASCII letters changed, while in any other name the
// Windows-1252 letters change too. The accented letter of a UTF-8 name still counts as a letter:
// C3 89 MILE becomes C3 89 mile, with a small m, because E acute already is the first letter.
TEST(NameCaseTest, Windows1252LettersChangeCaseAndUtf8NamesKeepTheirText) {
  struct Case {
    const char* what;
    const char* name;
    const char* title;
    const char* upper;
  };
  // Most accented capitals lie 0x20 below their small letters, so C0 pairs with E0 and DE with FE;
  // D7 and F7 sit inside those ranges and must stay. The carons and OE lie 0x10 apart, 8A with 9A,
  // and Y diaeresis pairs 9F with FF. Some literals are split in two because a hex escape takes in
  // every hex digit after it: without the split, the E after DF would become part of the escape.
  const Case cases[] = {
      {"E acute", "JOS\xC9", "Jos\xE9", "JOS\xC9"},
      {"U diaeresis", "M\xDCLLER", "M\xFCller", "M\xDCLLER"},
      {"small letters", "m\xFCller", "M\xFCller", "M\xDCLLER"},
      {"a capital first letter", "\xC9MILE", "\xC9mile", "\xC9MILE"},
      {"a small first letter", "\xE9mile", "\xC9mile", "\xC9MILE"},
      {"S caron", "\x8A\x8A", "\x8A\x9A", "\x8A\x8A"},
      {"s caron", "\x9A\x9A", "\x8A\x9A", "\x8A\x8A"},
      {"OE", "\x8C\x8C", "\x8C\x9C", "\x8C\x8C"},
      {"oe", "\x9C\x9C", "\x8C\x9C", "\x8C\x8C"},
      {"Z caron", "\x8E\x8E", "\x8E\x9E", "\x8E\x8E"},
      {"z caron", "\x9E\x9E", "\x8E\x9E", "\x8E\x8E"},
      {"Y diaeresis", "\x9F\x9F", "\x9F\xFF", "\x9F\x9F"},
      {"y diaeresis", "\xFF\xFF", "\x9F\xFF", "\x9F\x9F"},
      {"the ends of the ranges", "\xC0\xDE\xC0\xDE", "\xC0\xFE\xE0\xFE", "\xC0\xDE\xC0\xDE"},
      {"the ends of the ranges, small", "\xE0\xFE\xE0\xFE", "\xC0\xFE\xE0\xFE",
       "\xC0\xDE\xC0\xDE"},
      {"times and divide are no letters", "A\xD7\xF7", "A\xD7\xF7", "A\xD7\xF7"},
      {"sharp s has no capital", "STRA\xDF" "E", "Stra\xDF" "e", "STRA\xDF" "E"},
      {"but is a part's first letter", "\xDF" "ABE", "\xDF" "abe", "\xDF" "ABE"},
      {"no letters: mu, ordinals, marks", "A\xB5\xAA\xBA\xBF", "A\xB5\xAA\xBA\xBF",
       "A\xB5\xAA\xBA\xBF"},
      {"after an apostrophe", "D'\xC9ON", "D'\xC9on", "D'\xC9ON"},
      {"UTF-8 capital E acute kept", "\xC3\x89MILE", "\xC3\x89mile", "\xC3\x89MILE"},
      {"UTF-8 small letters kept", "m\xC3\xBCller", "M\xC3\xBCller", "M\xC3\xBCLLER"},
      {"UTF-8 Cyrillic kept", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD",
       "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"},
      {"UTF-8 with ASCII", "jos\xC3\xA9 o'brien", "Jos\xC3\xA9 O'Brien", "JOS\xC3\xA9 O'BRIEN"},
      {"an undefined byte stays", "A\x81" "B", "A\x81" "b", "A\x81" "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases start from the same original bytes, so neither result depends on the other.
    EXPECT_EQ(CasedName(c.name, NameCase::kTitle), c.title);
    EXPECT_EQ(CasedName(c.name, NameCase::kUpper), c.upper);
  }
}

// Title case capitalises the first letter of each part, and only a name
// written in one case.
TEST(NameCaseTest, TitleCaseFindsPartsAndLettersAndKeepsMixedCase) {
  // Whether a name is of mixed case is judged over its letters, accented ones included. M FC LLER
  // has one small letter among capitals and is kept, while O'BRIEN-SMITH 2 counts as one case,
  // since the marks and the digit are no letters.
  struct Case {
    const char* what;
    const char* name;
    const char* title;
  };
  // A mark in front of a name must not use up the capital: A0 C5 SA gives A0 C5 sa, where C5 is
  // the first letter. Marks are tried both as single Windows-1252 bytes and as UTF-8 sequences,
  // because a byte means something else inside a sequence: 92 alone is a quote that starts a new
  // part, but in C3 92 it is half of a letter, so the DA after it becomes small.
  const Case cases[] = {
      {"the right single quote splits like '", "O\x92" "BRIEN", "O\x92" "Brien"},
      {"as does its UTF-8", "O\xE2\x80\x99" "BRIEN", "O\xE2\x80\x99" "Brien"},
      {"0x92 inside a UTF-8 sequence splits nothing", "\xC3\x92" "DA", "\xC3\x92" "da"},
      {"a no-break space is no letter", "\xA0\xC5SA", "\xA0\xC5sa"},
      {"a no-break space splits like a space", "JEAN\xA0PAUL", "Jean\xA0Paul"},
      {"as does its UTF-8", "\xC2\xA0\xC3\x85SA", "\xC2\xA0\xC3\x85sa"},
      {"guillemets are no letters", "\xABJEAN\xBB", "\xABJean\xBB"},
      {"nor are theirs in UTF-8", "\xC2\xAB" "JEAN\xC2\xBB", "\xC2\xAB" "Jean\xC2\xBB"},
      {"nor general punctuation, from its first", "\xE2\x80\x80" "JAMES", "\xE2\x80\x80" "James"},
      {"to its last", "\xE2\x81\xAF" "JAMES", "\xE2\x81\xAF" "James"},
      {"a letter beyond Latin-1 is a first letter", "\xC4\x80" "BE", "\xC4\x80" "be"},
      {"nor a byte order mark", "\xEF\xBB\xBFJAMES", "\xEF\xBB\xBFJames"},
      {"nor the euro sign", "\x80JAMES", "\x80James"},
      {"mixed case is kept", "MacDonald", "MacDonald"},
      {"however it mixes", "mcDONALD", "mcDONALD"},
      {"Windows-1252 letters count", "M\xFCLLER", "M\xFCLLER"},
      {"UTF-8 Latin-1 letters count", "\xC3\xA9MILE", "\xC3\xA9MILE"},
      {"one case with no-letters is one case", "O'BRIEN-SMITH 2", "O'Brien-Smith 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CasedName(c.name, NameCase::kTitle), c.title);
  }
}

// How to read the bytes has to be settled on the name as given, before casing alters them. E3
// opens a three-byte sequence that E3 9A does not complete, so the pair is read as two
// Windows-1252 letters and each is cased and converted by itself.
TEST(NameCaseTest, AsUtf8EachCharacterIsReadOnceBeforeItIsCased) {
  struct Case {
    const char* what;
    const char* name;
    NameCase name_case;
    const char* utf8;
  };
  // The last row shows that conversion does not hang on casing: with kAsIs the byte C9 keeps its
  // case and still becomes C3 89.
  const Case cases[] = {
      {"E acute in title case", "JOS\xC9", NameCase::kTitle, "Jos\xC3\xA9"},
      {"U diaeresis in upper case", "m\xFCller", NameCase::kUpper, "M\xC3\x9CLLER"},
      // In Windows-1252 a-tilde and s-caron; upper case makes the bytes C3 8A,
      // which a second reading would take for the UTF-8 of E circumflex.
      {"bytes that casing turns into UTF-8", "\xE3\x9A", NameCase::kUpper, "\xC3\x83\xC5\xA0"},
      {"UTF-8 kept", "\xC3\x89MILE", NameCase::kTitle, "\xC3\x89mile"},
      {"as is", "JOS\xC9", NameCase::kAsIs, "JOS\xC3\x89"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CasedNameAsUtf8(c.name, c.name_case), c.utf8);
  }
}

TEST(NameSpellingTest, JsonSpellingCasesEachCharacterAsItWasRead) {
  // a-tilde and s-caron in Windows-1252, which upper case makes the UTF-8
  // bytes of E circumflex: each must stay a character of its own.
  EXPECT_EQ(SpelledName("\xE3\x9A", SpellingFor(NameCase::kUpper, OutputFormat::kJson, TextEncoding::kWindows1252)),
            "\xC3\x83\xC5\xA0");
  // CSV in Windows-1252 keeps one byte for each letter, so here C3 8A is the wanted result: two
  // capitals in that encoding.
  EXPECT_EQ(SpelledName("\xE3\x9A", SpellingFor(NameCase::kUpper, OutputFormat::kCsv, TextEncoding::kWindows1252)),
            "\xC3\x8A");
  // The byte C9 is made small first, giving E9, and that is written as C3 A9.
  EXPECT_EQ(SpelledName("JOS\xC9", SpellingFor(NameCase::kTitle, OutputFormat::kJson, TextEncoding::kWindows1252)),
            "Jos\xC3\xA9");
}

// txt and csv are written in the encoding asked for; JSON's are UTF-8
// whatever it says.
TEST(NameSpellingTest, TheEncodingAndTheFormatSayWhetherNamesAreWrittenAsUtf8) {
  struct Case {
    OutputFormat format;
    TextEncoding encoding;
    bool utf8;
  };
  // The rows of JSON and JSON lines with kWindows1252 are the telling ones, since there the format
  // overrules the encoding.
  const Case cases[] = {
      {OutputFormat::kTxt, TextEncoding::kUtf8, true},
      {OutputFormat::kCsv, TextEncoding::kUtf8, true},
      {OutputFormat::kTxt, TextEncoding::kWindows1252, false},
      {OutputFormat::kCsv, TextEncoding::kWindows1252, false},
      {OutputFormat::kJson, TextEncoding::kWindows1252, true},
      {OutputFormat::kJsonl, TextEncoding::kWindows1252, true},
      {OutputFormat::kJsonl, TextEncoding::kUtf8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.format)) + " " +
                 std::to_string(static_cast<int>(c.encoding)));
    const NameSpelling spelling = SpellingFor(NameCase::kTitle, c.format, c.encoding);
    EXPECT_EQ(spelling.utf8, c.utf8);
    // The case has to pass through untouched whatever becomes of the flag.
    EXPECT_EQ(spelling.name_case, NameCase::kTitle);
  }
}

// A run whose lists are UTF-8 already (ASCII among them) copies their
// bytes: converting them would change none. One list with another byte
// keeps the conversion for all.
TEST(NameSpellingTest, ListsThatAreUtf8AlreadyAreNotConverted) {
  // The cases below hold only the addresses of these tables, so the tables must be declared first
  // and outlive them.
  const NameTable ascii = TableOf({{"SMITH", 2}, {"O'BRIEN", 1}});
  const NameTable utf8 = TableOf({{"Jos\xC3\xA9", 1}, {"\xC3\x85SA", 1}});
  // The one byte that is not UTF-8 is the last name's, past slots of others.
  const NameTable windows_1252 = TableOf({{"SMITH", 3}, {"M\xDCLLER", 1}});
  struct Case {
    const char* what;
    NameSpelling spelling;
    std::array<const NameTable*, 3> tables;  // null: a table the run does not read
    bool utf8;
  };
  const NameSpelling utf8_title = {NameCase::kTitle, true};
  // The Windows-1252 list stands last in one row and first in another, so a check that looked at
  // only one end of the tables would fail. A null in front must not end the search either. In the
  // last row the flag is false to begin with and stays false, even though that list is not UTF-8.
  const Case cases[] = {
      {"ASCII lists", utf8_title, {&ascii, &ascii, nullptr}, false},
      {"UTF-8 and ASCII lists, a table left out", utf8_title, {nullptr, &utf8, &ascii}, false},
      {"a Windows-1252 list last", utf8_title, {&ascii, &utf8, &windows_1252}, true},
      {"a Windows-1252 list first", utf8_title, {&windows_1252, &ascii, nullptr}, true},
      {"no conversion asked for", {NameCase::kUpper, false}, {&windows_1252, nullptr, nullptr},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NameSpelling spelling =
        SpellingForTables(c.spelling, {c.tables[0], c.tables[1], c.tables[2]});
    EXPECT_EQ(spelling.utf8, c.utf8);
    EXPECT_EQ(spelling.name_case, c.spelling.name_case);
  }
}

}  // namespace
}  // namespace ostrelle

/*
 * Pins down what a SlotText is: the static_asserts settle while compiling which types can become
 * one and which calls accept one, and the tests read slots of small tables to see that they behave
 * as their text. The two halves depend on each other, since the copy in fixed steps reads a set
 * number of bytes whatever the name's length. Loosening a constructor or a parameter type
 * therefore stops the build before a test runs.
 */
#include "core/slot_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/growing_buffer.h"
#include "core/name_writer.h"
#include "core/output_buffer.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

// Only a table makes a slot text: no ordinary text becomes one, so none can
// reach the copy in fixed steps, which would read past its end.
static_assert(!std::is_constructible_v<SlotText, std::string_view>);
static_assert(!std::is_constructible_v<SlotText, const char*>);
static_assert(!std::is_constructible_v<SlotText, const std::string&>);
// A pointer with a length says nothing about how many bytes can be read behind the text, so it is
// refused as well.
static_assert(!std::is_constructible_v<SlotText, const char*, size_t>);
static_assert(!std::is_convertible_v<std::string_view, SlotText>);
// Where an ordinary text is wanted, a slot text reads as one.
static_assert(std::is_convertible_v<SlotText, std::string_view>);
// This implies a destructor that does nothing, so a slot text cannot own its text. One taken from
// a table must not be used after the table is gone.
static_assert(std::is_trivially_copyable_v<SlotText>);

// The call that must work is checked beside those that must not: it shows that the other arguments
// are right, so the refusals below are due to the texts. LineEnd is spelled out because a function
// pointer carries no default arguments.
static_assert(
    std::is_invocable_v<decltype(&PutSlotTextLine), char*, SlotText, SlotText, LineEnd>);
static_assert(!std::is_invocable_v<decltype(&PutSlotTextLine), char*, std::string_view,
                                   std::string_view, LineEnd>);
static_assert(
    !std::is_invocable_v<decltype(&PutSlotTextLine), char*, const char*, const char*, LineEnd>);

// Whether AppendSlotTextLine takes two `Text` names for a `Buffer`.
template <typename Buffer, typename Text, typename = void>
struct AppendsSlotTextLine : std::false_type {};
// Chosen when the call in decltype compiles, for void_t is then void and matches the default third
// parameter. When it does not compile, this form drops out without an error and the false_type
// above remains. The call is never carried out.
template <typename Buffer, typename Text>
struct AppendsSlotTextLine<Buffer, Text,
                           std::void_t<decltype(AppendSlotTextLine(std::declval<Buffer&>(),
                                                                   std::declval<Text>(),
                                                                   std::declval<Text>()))>>
    : std::true_type {};
// These two must hold for the refusals after them to mean anything: a misspelt call would make the
// trait false for every text.
static_assert(AppendsSlotTextLine<GrowingBuffer, SlotText>::value);
static_assert(AppendsSlotTextLine<OutputBuffer, SlotText>::value);
static_assert(!AppendsSlotTextLine<GrowingBuffer, std::string_view>::value);
static_assert(!AppendsSlotTextLine<OutputBuffer, std::string_view>::value);
static_assert(!AppendsSlotTextLine<GrowingBuffer, std::string>::value);
static_assert(!AppendsSlotTextLine<GrowingBuffer, const char*>::value);

TEST(SlotTextTest, ASlotTextIsTheTextOfItsSlot) {
  const NameTable table = TableOf({{"ANN", 2}, {"MAXIMILIANUSXX", 1}}, 4);
  struct Case {
    int32_t slot;
    std::string_view text;
  };
  // "ANN" takes two slots, 1 and 2, the long name takes slot 3, and slot 4 is left unfilled and
  // reads as empty.
  const Case cases[] = {{1, "ANN"}, {2, "ANN"}, {3, "MAXIMILIANUSXX"}, {4, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    const SlotText text = table.SlotText(c.slot);
    EXPECT_EQ(text.view(), c.text);
    EXPECT_EQ(std::string_view(text), c.text);
    EXPECT_EQ(text.size(), c.text.size());
    EXPECT_EQ(text.empty(), c.text.empty());
  }
  // One shared copy of a name, not one per slot.
  EXPECT_EQ(table.SlotText(1).data(), table.SlotText(2).data());
}

// A default slot text stands for an unfilled slot until a draw gives a line
// its names: it is empty, and may be copied in fixed steps as a table's are.
TEST(SlotTextTest, TheDefaultIsTheEmptyTextReadableForAWholeCopy) {
  const SlotText empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.size(), 0u);
  // An ASSERT, because the memcpy below must not be given a null pointer.
  ASSERT_NE(empty.data(), nullptr);
  char copied[SlotText::kCopyLength];
  // Filled with 'x' first, so that the zeros found afterwards can only have come from the copy.
  std::memset(copied, 'x', sizeof copied);
  std::memcpy(copied, empty.data(), SlotText::kCopyLength);
  EXPECT_EQ(std::string(copied, sizeof copied), std::string(SlotText::kCopyLength, '\0'));

  // The line itself is 3 bytes, but the copies may write up to kSlotTextLineOverrun bytes behind
  // it, and the array has to hold those too.
  char line[8 + kSlotTextLineOverrun] = {};
  EXPECT_EQ(PutSlotTextLine(line, empty, empty), line + 3);
  EXPECT_EQ(std::string(line, 3), " \r\n");
}

TEST(SlotTextTest, ComparesAsItsText) {
  // "ANN" is a prefix of "ANNE", so a comparison that left out the length would call them equal.
  // The second "ANN" makes one that looked at addresses alone fail.
  const NameTable table = TableOf({{"ANN", 1}, {"ANNE", 1}, {"ANN", 1}}, 4);
  const SlotText ann = table.SlotText(1);
  const SlotText anne = table.SlotText(2);
  const SlotText ann_again = table.SlotText(3);  // the same text, stored again
  const SlotText unfilled = table.SlotText(4);
  struct Case {
    const char* what;
    bool equal;
    bool expected;
  };
  // Both operators appear with the slot text on either side and on both sides, as each form may
  // pick a different overload. The results are worked out here, and the loop merely names the row
  // that is wrong.
  const Case cases[] = {
      {"slot text == the same ordinary text", ann == std::string_view("ANN"), true},
      {"ordinary text == the same slot text", std::string("ANN") == ann, true},
      {"slot text == a longer text", ann == "ANNE", false},
      {"slot text == a shorter text", anne == "ANN", false},
      {"a slot text == itself", ann == ann, true},
      {"slot texts of the same name", ann == ann_again, true},
      {"slot texts of different names", ann == anne, false},
      {"an unfilled slot == the empty text", unfilled == "", true},
      {"an unfilled slot == the default", unfilled == SlotText(), true},
      {"!= of the same text", ann != "ANN", false},
      {"!= of different texts", ann != "BOB", true},
      {"ordinary != slot text", std::string_view("BOB") != ann, true},
      {"ordinary != the same slot text", std::string_view("ANN") != ann, false},
      {"!= of slot texts of the same name", ann != ann_again, false},
      {"!= of slot texts of different names", ann != anne, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.equal, c.expected);
  }
}

TEST(SlotTextTest, StreamsAsItsText) {
  const NameTable table = TableOf({{"ANN", 1}}, 2);
  std::ostringstream out;
  // The marks around the texts show that an unfilled slot adds nothing and that no zero bytes from
  // behind a name are streamed.
  out << '[' << table.SlotText(1) << '|' << table.SlotText(2) << ']';
  EXPECT_EQ(out.str(), "[ANN|]");
}

}  // namespace
}  // namespace ostrelle
